#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

namespace Engine {
class BoxCollider;
}  // namespace Engine

namespace QuorVella {

// A button that lives in the 3D world: pointers reach it through the box collider on its object,
// which it makes a trigger the size of its rectangle (width, height, height). A press on the
// collider presses the button; the release lets it go and clicks it only when a ray from the main
// camera through the pointer still meets the collider, so a press dragged off the button does not
// click.
class WorldSpaceButton final : public Engine::Button {
    ENGINE_COMPONENT("WorldSpaceButton")

public:
    // Takes the box collider on its object (with a warning when there is none), makes it a
    // trigger and sizes it to the rectangle.
    void Awake() override;

    // The release, then the click when the pointer is still over the collider.
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    // A world pointer's click was given at its release already; other clicks (from code or the UI's
    // input) are plain button clicks.
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    Engine::BoxCollider* Collider() const { return _collider.Get(); }

private:
    bool IsPointerOverCollider(const Engine::PointerEventData& eventData) const;

    Engine::Ref<Engine::BoxCollider> _collider;
};

}  // namespace QuorVella
