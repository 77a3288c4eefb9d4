/*
 * Lets a UI button be clicked in the 3D world through a box collider. Awake caches the collider
 * and shapes it from the rectangle; OnPointerUp runs the base release, then casts a camera ray at
 * the collider's bounds and calls Press on a hit.
 */
#include "shop/hud/WorldSpaceButton.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Bounds.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Ray.h"
#include "platform/engine/ui/RectTransform.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(WorldSpaceButton);

void WorldSpaceButton::Awake() {
    Engine::Button::Awake();
    _collider.Reset(GetComponent<Engine::BoxCollider>());
    Engine::BoxCollider* const collider = _collider.Get();
    if (collider == nullptr) {
        Engine::Debug::LogWarning("WorldSpaceButton on " + gameObject()->name() +
                                  " has no BoxCollider on its object: add one, or no pointer reaches it.");
        return;
    }
    collider->set_isTrigger(true);
    if (Engine::RectTransform* const rect = GetComponent<Engine::RectTransform>()) {
        const Engine::Rect area = rect->rect();
        // The depth reuses the height: a 200 by 50 rectangle gives a 200 by 50 by 50 box. Without
        // a RectTransform the collider keeps its own size.
        collider->set_size(glm::vec3(area.width, area.height, area.height));
    }
}

void WorldSpaceButton::OnPointerUp(const Engine::PointerEventData& eventData) {
    Engine::Button::OnPointerUp(eventData);
    if (IsPointerOverCollider(eventData)) {
        Press();
    }
}

void WorldSpaceButton::OnPointerClick(const Engine::PointerEventData& eventData) {
    // An event that carries a collider was settled in OnPointerUp; passing it on would click twice
    // for one tap.
    if (eventData.collider != nullptr) {
        return;
    }
    Engine::Button::OnPointerClick(eventData);
}

bool WorldSpaceButton::IsPointerOverCollider(const Engine::PointerEventData& eventData) const {
    const Engine::BoxCollider* const collider = _collider.Get();
    const Engine::Camera* const      camera = Engine::Camera::main();
    // A missing collider or main camera counts as a miss, so the button is released without a
    // click.
    if (collider == nullptr || camera == nullptr) {
        return false;
    }
    const Engine::Ray ray = camera->ScreenPointToRay(glm::vec3(eventData.position, 0));
    return collider->bounds().IntersectRay(ray);
}

}  // namespace QuorVella
