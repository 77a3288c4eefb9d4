#pragma once

#include "ui_template/ui/BaseScreen.h"

#include <string>

namespace Lirra::UI::Sample {

// The sample's first screen, on the root navigator, with the controls that reach the others and open the
// message box.
class SampleHomeScreen final : public BaseScreen {
    ENGINE_COMPONENT("SampleHomeScreen")

public:
    std::string Name() const override { return "SampleHomeScreen"; }
};

}  // namespace Lirra::UI::Sample
