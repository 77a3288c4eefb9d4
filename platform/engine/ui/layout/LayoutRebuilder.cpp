#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"

#include <vector>

namespace Engine {

namespace {

bool IsLive(const Component* component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(component);
    return component->IsAlive() && (behaviour == nullptr || behaviour->isActiveAndEnabled());
}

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

bool HasLayoutGroup(RectTransform* rect) {
    return !LiveComponents<ILayoutGroup>(rect).empty();
}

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
    Calculate(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(layoutRoot, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(layoutRoot, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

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
