#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <memory>
#include <string_view>

namespace Engine {
class Collider;
class Fields;
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Areas::Interfaces {
class IMovementProvider;
}  // namespace QuorVella::Scripts::Areas::Interfaces

namespace QuorVella {

class GatchaMachinePopup;

// The ground area at the gacha machine: while the player stands still in it, his gacha tokens go
// into the machine one every 0.1 s, each jumping from him to `tokenPlace`, until the machine holds
// a spin's worth. After a spin it feeds nothing more until the player has left the area.
class GatchaInteractableArea final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("GatchaInteractableArea")

public:
    static constexpr int64_t FeedIntervalMs = 100;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    void SetPlayerCanExchangeGatchaToken(bool canExchange) { _playerCanExchangeGatchaToken = canExchange; }
    bool PlayerCanExchangeGatchaToken() const { return _playerCanExchangeGatchaToken; }
    bool IsFeeding() const { return _feedRunning; }

    Engine::Ref<Engine::Transform>  tokenPlace;
    Engine::Ref<GatchaMachinePopup> gatchaMachinePopup;

private:
    Engine::Task<void> FeedStepAsync();
    void               FeedOneToken();

    std::shared_ptr<Scripts::Areas::Interfaces::IMovementProvider> _movementProvider;
    Engine::Ref<Engine::Transform>                                 _player;
    bool                                                           _playerCanExchangeGatchaToken = true;
    bool                                                           _feedRunning = false;
    bool                                                           _isListening = false;
};

}  // namespace QuorVella
