#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace QuorVella::Scripts::PlayerMovement {
class PlayerController;
}  // namespace QuorVella::Scripts::PlayerMovement

namespace Customers::RichCustomerSystem {

// The ring around the waiting rich customer: the player standing still inside it asks for the
// offer popup ("OpenRichCustomerPopUp"), once per stay; walking out and standing still again asks
// once more.
class RichCustomerTrigger final : public Engine::Behaviour {
    ENGINE_COMPONENT("RichCustomerTrigger")

public:
    static constexpr const char* OpenPopUpEvent = "OpenRichCustomerPopUp";
    static constexpr const char* ComingPopUpsSound = "ComingPopUps";

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    bool IsLocked() const { return _isLock; }

private:
    bool                                                              _isLock = false;
    Engine::Ref<QuorVella::Scripts::PlayerMovement::PlayerController> _player;
};

}  // namespace Customers::RichCustomerSystem
