/*
 * Answers what the groups around a UI object add up to: whether it may be used, whether pointers
 * hit it, and how faded it is. The three static queries share one upward walk and differ in the
 * visitor they pass and in whether an overriding canvas ends it. Nothing is cached, so a change to
 * a group shows in the next query.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ui/Canvas.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(Fields& fields) {
    fields.Field("alpha", _alpha);
    fields.Field("interactable", _interactable);
    fields.Field("blocksRaycasts", _blocksRaycasts);
    fields.Field("ignoreParentGroups", _ignoreParentGroups);
    if (fields.IsLoading()) {
        // Loading writes the field directly, past the setter, so the range is restored here.
        _alpha = Mathf::Clamp01(_alpha);
    }
}

void CanvasGroup::set_alpha(float value) {
    _alpha = Mathf::Clamp01(value);
}

namespace {
// Calls `visit` for each enabled group from `object` upwards until a group ignores its parents
// (or `visit` returns false, or `stopAtOverridingCanvas` and such a canvas is reached).
template <class Visit>
void WalkGroups(const GameObject* object, bool stopAtOverridingCanvas, Visit visit) {
    // A null object makes no visits, which leaves each query at its starting value: allowed, or
    // alpha 1.
    for (const Transform* at = object != nullptr ? object->transform() : nullptr; at != nullptr;
         at = at->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : at->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            // Only noted here, so other groups on the same object are still visited before the
            // walk ends.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) {
            return;
        }
        // Checked after the object's own groups, so a group beside the overriding canvas still
        // counts and only those above it are cut off.
        if (stopAtOverridingCanvas) {
            const Canvas* canvas = at->gameObject()->GetComponent<Canvas>();
            if (canvas != nullptr && canvas->enabled() && canvas->overrideSorting()) {
                return;
            }
        }
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    WalkGroups(object, false, [&](const CanvasGroup& group) {
        // Overwriting is enough: the first false ends the walk, so true survives only if every
        // visited group agreed.
        allowed = group.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    WalkGroups(object, true, [&](const CanvasGroup& group) {
        allowed = group.blocksRaycasts();
        return allowed;
    });
    return allowed;
}

float CanvasGroup::AlphaFor(const GameObject* object) {
    float alpha = 1;
    WalkGroups(object, false, [&](const CanvasGroup& group) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

}  // namespace Engine
