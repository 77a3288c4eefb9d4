#pragma once

#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Children side by side, left to right, `spacing` apart.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT("HorizontalLayoutGroup")

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine
