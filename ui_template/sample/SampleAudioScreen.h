#pragma once

#include "ui_template/ui/BaseScreen.h"

#include <string>

namespace Lirra::UI::Sample {

// A screen inside the settings screen's navigator.
class SampleAudioScreen final : public BaseScreen {
    ENGINE_COMPONENT("SampleAudioScreen")

public:
    std::string Name() const override { return "SampleAudioScreen"; }
};

}  // namespace Lirra::UI::Sample
