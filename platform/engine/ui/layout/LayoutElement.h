#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

// Overrides the sizes a layout group sees for its object (a negative value leaves a size to the
// other components), or takes the object out of its parent's layout altogether.
class LayoutElement final : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_COMPONENT("LayoutElement")

public:
    void Reflect(Fields& fields) override;

    bool ignoreLayout() const override { return _ignoreLayout; }
    void set_ignoreLayout(bool value) {
        _ignoreLayout = value;
        SetDirty();
    }
    float minWidth() const override { return _minWidth; }
    void  set_minWidth(float value) {
         _minWidth = value;
         SetDirty();
    }
    float minHeight() const override { return _minHeight; }
    void  set_minHeight(float value) {
         _minHeight = value;
         SetDirty();
    }
    float preferredWidth() const override { return _preferredWidth; }
    void  set_preferredWidth(float value) {
         _preferredWidth = value;
         SetDirty();
    }
    float preferredHeight() const override { return _preferredHeight; }
    void  set_preferredHeight(float value) {
         _preferredHeight = value;
         SetDirty();
    }
    float flexibleWidth() const override { return _flexibleWidth; }
    void  set_flexibleWidth(float value) {
         _flexibleWidth = value;
         SetDirty();
    }
    float flexibleHeight() const override { return _flexibleHeight; }
    void  set_flexibleHeight(float value) {
         _flexibleHeight = value;
         SetDirty();
    }
    int  layoutPriority() const override { return _layoutPriority; }
    void set_layoutPriority(int value) {
        _layoutPriority = value;
        SetDirty();
    }

private:
    // A layout property changed: the layout it belongs to is rebuilt in the next pass.
    void  SetDirty() const { LayoutRebuilder::MarkLayoutForRebuild(this); }
    bool  _ignoreLayout = false;
    float _minWidth = -1;
    float _minHeight = -1;
    float _preferredWidth = -1;
    float _preferredHeight = -1;
    float _flexibleWidth = -1;
    float _flexibleHeight = -1;
    int   _layoutPriority = 1;
};

}  // namespace Engine
