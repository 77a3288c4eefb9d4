#pragma once

#include "ui_template/ui/BaseScreen.h"

#include <string>

namespace Lirra::UI::Template {

// A page of the main menu: it stays drawn beside the other pages, and only takes touches while
// it is shown.
class ChallengesScreen : public BaseScreen {
    ENGINE_COMPONENT("ChallengesScreen")

public:
    std::string Name() const override { return "ChallengesScreen"; }
    // The base's initialisation, then drawn.
    void               Initialize() override;
    Engine::Task<void> Show(IViewData* data) override;
    Engine::Task<void> Hide() override;
};

}  // namespace Lirra::UI::Template
