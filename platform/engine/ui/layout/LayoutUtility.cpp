/*
 * Answers what size an object asks for by polling the layout elements on it. The three size
 * getters pick a width or height reader by axis and hand it to GetLayoutProperty, which holds the
 * selection rule. Nothing is cached, so answers are as fresh as the elements' last calculation.
 */
#include "platform/engine/ui/layout/LayoutUtility.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutInterfaces.h"

#include <algorithm>
#include <limits>

namespace Engine {

// A null rect gives 0, not defaultValue; the default is for an object where no element has an
// opinion.
float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue) {
    if (rect == nullptr) {
        return 0;
    }
    float value = defaultValue;
    int   maxPriority = std::numeric_limits<int>::min();
    for (const auto& component : rect->gameObject()->components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (element == nullptr || !component->IsAlive()) {
            continue;
        }
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
            behaviour != nullptr && !behaviour->isActiveAndEnabled()) {
            continue;
        }
        const int priority = element->layoutPriority();
        if (priority < maxPriority) {
            continue;
        }
        const float candidate = property(*element);
        // A negative answer is dropped before maxPriority is raised, so a silent element cannot
        // shut out lower priorities. Given 50 at priority 1, -1 at priority 2 and 80 at priority
        // 1, the result is 80.
        if (candidate < 0) {
            continue;
        }
        if (priority > maxPriority) {
            value = candidate;
            maxPriority = priority;
        } else if (candidate > value) {
            value = candidate;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

// Minimum and preferred size are resolved separately and may come from different components. A
// minimum of 100 with a preferred size of 60 yields 100.
float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    if (axis == 0) {
        return std::max(GetLayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0),
                        GetLayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
    }
    return std::max(GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0),
                    GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace Engine
