/*
 * Answers ray and sphere queries by walking the world's list of enabled colliders, and turns
 * pointer presses and releases into handler calls on scene objects. Both query kinds share one
 * filtered walk, and the pointer code uses the ray query to find what lies under the screen point.
 * A press is remembered by pointer id between SendPointerDown and SendPointerUp, so a release with
 * no recorded press does nothing. Handlers may change the scene or send further pointer events, so
 * targets are held in Ref and read again after calls. Gravity and stepping are passed on to
 * PhysicsWorld.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/ShapeMath.h"

#include <algorithm>
#include <memory>

namespace Engine {
namespace {

bool InMask(const Collider* collider, int32_t layerMask) {
    const int layer = collider->gameObject()->layer();
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined. With the mask ~(1 << 2), layer 2 gives 0 and is skipped, while layer 5 gives 1.
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// Walks the queryable colliders: enabled, on active objects, on a layer of the mask.
template <class Visit>
void ForEachQueryable(int32_t layerMask, Visit visit) {
    for (Collider* collider : detail::PhysicsWorld::Colliders()) {
        // A collider that was disabled leaves a null slot in the list until the list is compacted,
        // so null entries are normal here.
        if (collider == nullptr || !collider->isActiveAndEnabled() || !InMask(collider, layerMask)) {
            continue;
        }
        // The visitor returns false to end the walk early, which lets a full result buffer stop
        // the search.
        if (!visit(collider)) {
            return;
        }
    }
}

bool TouchesSphere(Collider* collider, const detail::WorldShape& sphere, const Bounds& sphereBounds) {
    const detail::WorldShape& shape = collider->CachedWorldShape();
    // The box test is the cheap one and rejects distant colliders before the exact shape test
    // runs.
    return detail::ShapeMath::BoundsOf(shape).Intersects(sphereBounds) &&
           detail::ShapeMath::Overlap(shape, sphere);
}

// A pointer that is down: the object that took the press and the click handler under it then.
struct Press {
    int             pointerId = 0;
    Ref<GameObject> pressed;
    Ref<GameObject> clickTarget;
    glm::vec2       pressPosition{0, 0};
};

std::vector<Press>& Presses() {
    static std::vector<Press> presses;
    return presses;
}

// A component hears pointer events while it is an enabled behaviour on an active object (or any
// other component on an active object).
bool ShouldSend(const Component& component) {
    if (!component.IsAlive()) {
        return false;
    }
    if (component.IsBehaviour()) {
        return static_cast<const Behaviour&>(component).isActiveAndEnabled();
    }
    return component.gameObject()->activeInHierarchy();
}

template <class Handler>
bool HasHandler(const GameObject* object) {
    for (const auto& component : object->components()) {
        if (ShouldSend(*component) && dynamic_cast<Handler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest parent with a handler of this kind, or nullptr.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    // A null start skips the loop and gives nullptr. The start object is tested before its
    // parents, so the closest handler wins.
    for (Transform* at = start != nullptr ? start->transform() : nullptr; at != nullptr; at = at->parent()) {
        if (HasHandler<Handler>(at->gameObject())) {
            return at->gameObject();
        }
    }
    return nullptr;
}

// Calls every handler of the kind on the object; a handler may change the object meanwhile.
template <class Handler, class Call>
void Execute(GameObject* object, Call call) {
    // The list is copied because a handler may add or remove components, which would invalidate a
    // loop over the object's own list. The shared pointers also keep each component's memory
    // valid, and ShouldSend is asked just before each call, so one disabled by an earlier handler
    // is skipped.
    const std::vector<std::shared_ptr<Component>> components = object->components();
    for (const auto& component : components) {
        if (!ShouldSend(*component)) {
            continue;
        }
        if (auto* handler = dynamic_cast<Handler*>(component.get())) {
            Runtime::Guard([&] { call(*handler); });
        }
    }
}

// What the main camera's pointer ray meets, or nullptr (with the hit filled when something is met).
GameObject* PointerTarget(const glm::vec2& screenPoint, RaycastHit& hit) {
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0));
    // The far clip plane limits the ray, so the pointer cannot pick things beyond the camera's
    // view depth, and objects on layer 2 let it through.
    if (!Physics::Raycast(ray, hit, camera->farClipPlane(), Physics::DefaultRaycastLayers)) {
        return nullptr;
    }
    return hit.collider->gameObject();
}

}  // namespace

glm::vec3 Physics::gravity() {
    return detail::PhysicsWorld::Gravity();
}

// A changed value also wakes all sleeping bodies at the next step; setting the same value again
// leaves them asleep.
void Physics::set_gravity(const glm::vec3& value) {
    detail::PhysicsWorld::SetGravity(value);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask) {
    bool       found = false;
    // Each collider is tested into a separate record, so a miss or a farther hit cannot overwrite
    // the best one. After the first hit its distance becomes the search limit: hits at 8, 5 and 5
    // keep the second, since the third is not strictly nearer. With no hit, hitInfo is left as the
    // caller passed it.
    RaycastHit candidate;
    ForEachQueryable(layerMask, [&](Collider* collider) {
        // Ties keep the collider enabled first.
        if (collider->Raycast(ray, candidate, found ? hitInfo.distance : maxDistance) &&
            (!found || candidate.distance < hitInfo.distance)) {
            hitInfo = candidate;
            found = true;
        }
        return true;
    });
    return found;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo,
                      float maxDistance, int32_t layerMask) {
    return Raycast(Ray(origin, direction), hitInfo, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& position, float radius, Collider** results, int size,
                                   int32_t layerMask) {
    // The visitor below stores a collider before it compares the count with the size, so a buffer
    // with no room must be turned away here. An empty span arrives this way too.
    if (results == nullptr || size <= 0) {
        return 0;
    }
    const detail::WorldShape sphere = detail::ShapeMath::Sphere(position, radius);
    const Bounds             sphereBounds = detail::ShapeMath::BoundsOf(sphere);
    int                      count = 0;
    ForEachQueryable(layerMask, [&](Collider* collider) {
        if (TouchesSphere(collider, sphere, sphereBounds)) {
            results[count++] = collider;
        }
        // With a size of 4, the fourth write makes this false and the walk ends before a fifth
        // could be stored.
        return count < size;
    });
    return count;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& position, float radius, std::span<Collider*> results,
                                   int32_t layerMask) {
    return OverlapSphereNonAlloc(position, radius, results.data(), static_cast<int>(results.size()),
                                 layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, int32_t layerMask) {
    const detail::WorldShape sphere = detail::ShapeMath::Sphere(position, radius);
    const Bounds             sphereBounds = detail::ShapeMath::BoundsOf(sphere);
    std::vector<Collider*>   found;
    ForEachQueryable(layerMask, [&](Collider* collider) {
        if (TouchesSphere(collider, sphere, sphereBounds)) {
            found.push_back(collider);
        }
        return true;
    });
    return found;
}

bool Physics::CheckSphere(const glm::vec3& position, float radius, int32_t layerMask) {
    Collider* first = nullptr;
    // A buffer of one ends the walk at the first collider touched, so this costs less than
    // collecting them all.
    return OverlapSphereNonAlloc(position, radius, &first, 1, layerMask) > 0;
}

// A call made from inside a running step, such as from a trigger callback, is ignored with a
// warning.
void Physics::Simulate(float step) {
    detail::PhysicsWorld::Simulate(step);
}

bool Physics::SendPointerDown(const glm::vec2& screenPoint, int pointerId) {
    auto& presses = Presses();
    // Keeps at most one press per pointer id. A second press without a release replaces the first,
    // and the old one is dropped even if the new press meets nothing.
    std::erase_if(presses, [pointerId](const Press& press) { return press.pointerId == pointerId; });

    RaycastHit  hit;
    GameObject* over = PointerTarget(screenPoint, hit);
    if (over == nullptr) {
        return false;
    }
    PointerEventData data;
    data.position = screenPoint;
    data.pressPosition = screenPoint;
    data.pointerId = pointerId;
    data.collider = hit.collider;
    data.worldPosition = hit.point;

    // The click target is settled before any down handler runs, since a handler may move or
    // reparent objects.
    const Ref<GameObject> clickTarget(FindHandler<IPointerClickHandler>(over));
    GameObject*           pressed = FindHandler<IPointerDownHandler>(over);
    if (pressed != nullptr) {
        const Ref<GameObject> keep(pressed);
        data.pointerPress = pressed;
        Execute<IPointerDownHandler>(pressed,
                                     [&data](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
        // A handler may have destroyed the object it was called on, so the pointer is read again
        // through the Ref. If nothing comes back, no press is recorded.
        pressed = keep.Get();
    } else {
        // With no down handler on the way up, the click handler's object takes the press, so that
        // the release can still find it and click.
        pressed = clickTarget.Get();
    }
    if (pressed == nullptr) {
        return false;
    }
    Press press;
    press.pointerId = pointerId;
    press.pressed.Reset(pressed);
    press.clickTarget = clickTarget;
    press.pressPosition = screenPoint;
    Presses().push_back(press);
    return true;
}

bool Physics::SendPointerUp(const glm::vec2& screenPoint, int pointerId) {
    auto&      presses = Presses();
    const auto it = std::find_if(presses.begin(), presses.end(),
                                 [pointerId](const Press& press) { return press.pointerId == pointerId; });
    if (it == presses.end()) {
        return false;
    }
    // The press is copied out and erased before any handler runs, because a handler that sends
    // another pointer event may change the vector and invalidate the iterator.
    const Press press = *it;
    presses.erase(it);

    RaycastHit       hit;
    GameObject*      over = PointerTarget(screenPoint, hit);
    PointerEventData data;
    data.position = screenPoint;
    data.pressPosition = press.pressPosition;
    data.pointerId = pointerId;
    // The hit is only filled when something was met, so a release over empty space reports no
    // collider and a zero world position.
    data.collider = over != nullptr ? hit.collider : nullptr;
    data.worldPosition = over != nullptr ? hit.point : glm::vec3(0);
    // Where the release lands is decided before any handler runs and can move things.
    const Ref<GameObject> releaseClickTarget(over != nullptr ? FindHandler<IPointerClickHandler>(over)
                                                             : nullptr);

    bool delivered = false;
    if (GameObject* pressed = press.pressed.Get()) {
        data.pointerPress = pressed;
        Execute<IPointerUpHandler>(pressed,
                                   [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        delivered = true;
    }
    GameObject* clickTarget = press.clickTarget.Get();
    // Both targets are read again after the up handlers. Pressing one child of a button and
    // releasing over another still clicks when both lead up to the same handler object. The null
    // test keeps two absent targets from counting as a match.
    if (clickTarget != nullptr && clickTarget == releaseClickTarget.Get()) {
        // The click reports its own target as the pressed object, which can differ from the one
        // that took the press when a child handles the press and its parent handles the click.
        data.pointerPress = clickTarget;
        Execute<IPointerClickHandler>(
            clickTarget, [&data](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
        delivered = true;
    }
    return delivered;
}

}  // namespace Engine
