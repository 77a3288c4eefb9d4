#pragma once

#include "ui_template/ui/BaseScreen.h"

#include <string>

namespace Lirra::UI::Sample {

// A screen inside the settings screen's navigator, two levels down; it opens the change-name and loading
// popups.
class SampleAccountScreen final : public BaseScreen {
    ENGINE_COMPONENT("SampleAccountScreen")

public:
    std::string Name() const override { return "SampleAccountScreen"; }
};

}  // namespace Lirra::UI::Sample
