#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Collider;
class GameObject;
}  // namespace Engine

namespace QuorVella::Scripts::PlayerMovement {
class PlayerController;
}  // namespace QuorVella::Scripts::PlayerMovement

namespace Helpers {

class IHelperBoost;

// The floor spot where a helper offer waits: when the player stops inside it, the booster popup
// offers the helper, once per stop; leaving the spot, or the offer being taken, re-arms it.
class HelperTrigger final : public Engine::Behaviour {
    ENGINE_COMPONENT("HelperTrigger")

public:
    static constexpr const char* ComingPopUpsSound = "ComingPopUps";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    void IsLockedFalse() { _isLock = false; }
    bool IsLocked() const { return _isLock; }
    // The offer of boostObj, or nullptr; valid within the current call.
    IHelperBoost* Boost() const;

    Engine::Ref<Engine::GameObject> boostObj;  // carries the offer's IHelperBoost

private:
    Engine::Ref<QuorVella::Scripts::PlayerMovement::PlayerController> _player;
    Engine::Ref<IHelperBoost>                                         _boost;
    bool                                                              _isLock = false;
};

}  // namespace Helpers
