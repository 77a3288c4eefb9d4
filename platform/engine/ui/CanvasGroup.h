#pragma once

#include "platform/engine/Behaviour.h"

namespace Engine {

class GameObject;

// Fades and gates a whole branch of UI: the alpha multiplies into every graphic below, a group
// that is not interactable makes the selectables below non-interactable, and one that does not
// block raycasts lets pointers pass through its graphics. Each rule walks up from an element
// through the enabled groups above it and stops after a group that ignores its parents.
class CanvasGroup final : public Behaviour {
    ENGINE_COMPONENT("CanvasGroup")

public:
    void Reflect(Fields& fields) override;

    float alpha() const { return _alpha; }
    // Clamped to [0, 1].
    void set_alpha(float value);
    bool interactable() const { return _interactable; }
    void set_interactable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void set_blocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void set_ignoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Whether the groups on and above `object` let its selectables be used.
    static bool AllowsInteraction(const GameObject* object);
    // Whether the groups on and above `object` let pointers hit its graphics. A nested canvas
    // that overrides sorting ends the walk, as it does for the engine's raycasts.
    static bool AllowsRaycasts(const GameObject* object);
    // The product of the alphas of the groups on and above `object`.
    static float AlphaFor(const GameObject* object);

private:
    float _alpha = 1;
    bool  _interactable = true;
    bool  _blocksRaycasts = true;
    bool  _ignoreParentGroups = false;
};

}  // namespace Engine
