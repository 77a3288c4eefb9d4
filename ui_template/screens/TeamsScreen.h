#pragma once

#include "ui_template/ui/BaseScreen.h"

namespace Lirra::UI::Template {

// A placeholder screen of the template: visible from its initialisation, it takes touches only
// while shown; hiding it leaves it visible.
class TeamsScreen final : public BaseScreen {
    ENGINE_COMPONENT("TeamsScreen")

public:
    std::string        Name() const override { return "TeamsScreen"; }
    void               Initialize() override;
    Engine::Task<void> Show(IViewData* data) override;
    Engine::Task<void> Hide() override;
};

}  // namespace Lirra::UI::Template
