#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

// Sizes its own RectTransform to its minimum or preferred layout size (a scroll view's content
// that grows with its rows, a label that grows with its text).
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController {
    ENGINE_COMPONENT("ContentSizeFitter")

public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    FitMode horizontalFit() const { return _horizontalFit; }
    void    set_horizontalFit(FitMode value) {
           _horizontalFit = value;
           SetDirty();
    }
    FitMode verticalFit() const { return _verticalFit; }
    void    set_verticalFit(FitMode value) {
           _verticalFit = value;
           SetDirty();
    }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    // A layout property changed: the layout it belongs to is rebuilt in the next pass.
    void SetDirty() const { LayoutRebuilder::MarkLayoutForRebuild(this); }
    void Fit(int axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine
