#pragma once

#include "ui_template/ui/BaseScreen.h"

#include <string>

namespace Lirra::UI::Sample {

// The sample's second root screen; its own navigator holds the audio and account screens.
class SampleSettingsScreen final : public BaseScreen {
    ENGINE_COMPONENT("SampleSettingsScreen")

public:
    std::string Name() const override { return "SampleSettingsScreen"; }
};

}  // namespace Lirra::UI::Sample
