#pragma once

#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Children one below the other, top to bottom, `spacing` apart.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT("VerticalLayoutGroup")

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine
