#pragma once

namespace Engine {

// What the layout system asks of an element: its minimum, preferred and flexible sizes per axis
// (a negative value means "no opinion"), computed bottom-up before the controllers place
// anything. The component with the highest priority that has an opinion wins; among equal
// priorities the largest value wins.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void  CalculateLayoutInputHorizontal() {}
    virtual void  CalculateLayoutInputVertical() {}
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int   layoutPriority() const = 0;
};

// Places RectTransforms, top-down: first along the horizontal axis, then along the vertical one.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its children (a layout group).
class ILayoutGroup : public ILayoutController {};

// A controller of its own RectTransform (a size fitter); it runs before the groups on its object.
class ILayoutSelfController : public ILayoutController {};

// An element that can ask its parent's layout to leave it alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace Engine
