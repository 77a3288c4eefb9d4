#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <functional>

namespace Engine {
class Collider;
}  // namespace Engine

namespace QuorVella::Scripts::Areas {

// The handler of a trigger event: receives the other collider.
using TriggerAction = std::function<void(Engine::Collider*)>;

// Sits on an area's trigger volume and tells its subscribers when the player (an object tagged
// "Player") comes in or goes out; colliders of any other tag are ignored. Subscribers run at once,
// in subscription order, inside the physics step that saw the contact. The area switches the
// volume on and off through SetCollider.
class TriggerHandler final : public Engine::Behaviour {
    ENGINE_COMPONENT("TriggerHandler")

public:
    static constexpr const char* PlayerTag = "Player";

    // Raised with the player's collider when it enters / leaves the volume.
    Engine::Signal<Engine::Collider*> OnEnter;
    Engine::Signal<Engine::Collider*> OnExit;

    // Enables (true) or disables (false) the trigger collider. A collider that was never found or
    // has been destroyed is looked up on this object again first; when there is still none, a
    // warning is logged and nothing changes.
    void SetCollider(bool state);

    // The collider this handler switches, or nullptr.
    Engine::Collider* collider() const { return _collider.Get(); }

    void Awake() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

private:
    static bool IsPlayer(const Engine::Collider* other);

    Engine::Ref<Engine::Collider> _collider;
};

}  // namespace QuorVella::Scripts::Areas
