#pragma once

#include "ui_template/ui/BaseScreen.h"

#include <string>

namespace Lirra::UI::Sample {

// The sample menu's third page: a vertical list of rows that scrolls on its own axis while a
// sideways drag in it swipes the pages. Like the menu's other pages it stays drawn beside them
// and only takes touches while shown.
class SampleListScreen final : public BaseScreen {
    ENGINE_COMPONENT("SampleListScreen")

public:
    std::string        Name() const override { return "SampleListScreen"; }
    void               Initialize() override;
    Engine::Task<void> Show(IViewData* data) override;
    Engine::Task<void> Hide() override;
};

}  // namespace Lirra::UI::Sample
