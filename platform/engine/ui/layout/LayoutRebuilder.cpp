/*
 * Runs a layout rebuild over a subtree and keeps the marks that say which roots need one.
 * ForceRebuildLayoutImmediate drives Calculate and Control alternately, once per axis, both
 * walking RectTransform children recursively and seeing live, enabled components only. The marking
 * functions climb to the layout root with LayoutRootOf, set _layoutDirty there and raise a shared
 * counter; TakeMark later reads and clears that flag. Marking does no layout itself, so a burst of
 * changes under one root costs one flag.
 */
#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"

#include <vector>

namespace Engine {

namespace {

// A component that is not a Behaviour has no enabled state to ask, so being alive is enough for
// it.
bool IsLive(const Component* component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(component);
    return component->IsAlive() && (behaviour == nullptr || behaviour->isActiveAndEnabled());
}

// The result holds plain pointers taken before any callback runs: a component added by a callback
// is not called for this object in the same walk.
template <class Interface>
std::vector<Interface*> LiveComponents(RectTransform* rect) {
    std::vector<Interface*> found;
    for (const auto& component : rect->gameObject()->components()) {
        if (auto* typed = dynamic_cast<Interface*>(component.get());
            typed != nullptr && IsLive(component.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

// Looked up for every mark, so it allocates nothing.
bool HasLayoutGroup(RectTransform* rect) {
    for (const auto& component : rect->gameObject()->components()) {
        if (dynamic_cast<const ILayoutGroup*>(component.get()) != nullptr && IsLive(component.get())) {
            return true;
        }
    }
    return false;
}

// Rises once per MarkLayoutForRebuild call that passes its guards, however many rectangles
// MarkBelow then flags, so only a change in it means something, not its size.
uint64_t g_marks = 0;

std::vector<RectTransform*> RectChildren(RectTransform* rect) {
    std::vector<RectTransform*> children;
    for (Transform* child : rect->transform()->children()) {
        if (auto* childRect = child->gameObject()->GetComponent<RectTransform>()) {
            children.push_back(childRect);
        }
    }
    return children;
}

// Sizes are computed children first: a parent's size depends on its children's.
template <class Action>
void Calculate(RectTransform* rect, const Action& action) {
    const std::vector<ILayoutElement*> elements = LiveComponents<ILayoutElement>(rect);
    // A group that is not itself an element still lets the walk go down, because its children's
    // sizes are needed to place them.
    if (elements.empty() && !HasLayoutGroup(rect)) {
        return;  // nothing here lays out, and a controller further down is its own root
    }
    for (RectTransform* child : RectChildren(rect)) {
        Calculate(child, action);
    }
    for (ILayoutElement* element : elements) {
        action(*element);
    }
}

// Placement is parents first: a child's place depends on its parent's size. Controllers of their
// own rectangle run before the groups on the same object.
template <class Action>
void Control(RectTransform* rect, const Action& action) {
    const std::vector<ILayoutController*> controllers = LiveComponents<ILayoutController>(rect);
    // Stricter than Calculate: an object with elements but no controller is measured, yet nothing
    // below it is placed from here.
    if (controllers.empty()) {
        return;
    }
    for (ILayoutController* controller : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(controller) != nullptr) {
            action(*controller);
        }
    }
    for (ILayoutController* controller : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(controller) == nullptr) {
            action(*controller);
        }
    }
    for (RectTransform* child : RectChildren(rect)) {
        Control(child, action);
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (layoutRoot == nullptr || !layoutRoot->IsAlive()) {
        return;
    }
    // The order of the four walks matters. Widths are final before any height is computed, so an
    // element whose height depends on its width reads the new width and not the one from the
    // previous layout.
    Calculate(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(layoutRoot, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(layoutRoot, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr || !rect->IsAlive() || rect->gameObject() == nullptr) {
        return;
    }
    ++g_marks;
    LayoutRootOf(rect)->_layoutDirty = true;
}

void LayoutRebuilder::MarkLayoutForRebuild(const Component* owner) {
    if (owner != nullptr && owner->IsAlive() && owner->gameObject() != nullptr) {
        MarkLayoutForRebuild(owner->gameObject()->GetComponent<RectTransform>());
    }
}

void LayoutRebuilder::MarkGeometryChanged(RectTransform* rect) {
    if (rect == nullptr || !rect->IsAlive() || rect->gameObject() == nullptr) {
        return;
    }
    MarkLayoutForRebuild(rect);
    MarkBelow(rect);
}

// Flags each rectangle below without looking for its root, since any of them may be one. It leaves
// the counter alone, which is enough because MarkGeometryChanged has already raised it.
void LayoutRebuilder::MarkBelow(RectTransform* rect) {
    for (Transform* child : rect->transform()->children()) {
        if (auto* childRect = child->gameObject()->GetComponent<RectTransform>()) {
            childRect->_layoutDirty = true;
            MarkBelow(childRect);
        }
    }
}

uint64_t LayoutRebuilder::Marks() {
    return g_marks;
}

// Reading and clearing go together, so a second call without a new mark in between returns false.
// The root must not be null.
bool LayoutRebuilder::TakeMark(RectTransform* root) {
    const bool marked = root->_layoutDirty;
    root->_layoutDirty = false;
    return marked;
}

// Climbs while the direct parent has a live group. With A and B both carrying groups and C inside
// B inside A, C gives A; if B's group is disabled, C is its own root, although A still has one.
RectTransform* LayoutRebuilder::LayoutRootOf(RectTransform* rect) {
    RectTransform* root = rect;
    while (root != nullptr) {
        const Transform* parent = root->transform()->parent();
        RectTransform*   parentRect =
            parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (parentRect == nullptr || !HasLayoutGroup(parentRect)) {
            break;
        }
        root = parentRect;
    }
    return root;
}

}  // namespace Engine
