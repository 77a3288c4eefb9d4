#pragma once

#include "ui_template/utils/NestedScrollRect.h"

namespace Lirra::Utils {

// A scroll view inside a swipe page (a vertical list) that hands the drags it cannot scroll
// itself to the swipe view above it.
class ScrollRectNested final : public NestedScrollRect {
    ENGINE_COMPONENT("ScrollRectNested")

public:
    // Finds the swipe view above it.
    void Start() override;
};

}  // namespace Lirra::Utils
