#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Tweener.h"

namespace Engine {
class Component;
class Image;
}  // namespace Engine

namespace TokenAndMoneySystem {
class ITokenCollector;
}  // namespace TokenAndMoneySystem

namespace UI {

// The MAX mark over the player's stack: shown, blinking, while the stack is full, hidden again
// once it has room.
class MaxTextController final : public Engine::Behaviour {
    ENGINE_COMPONENT("MaxTextController")

public:
    static constexpr float BlinkTime = 0.3f;  // seconds of one fade
    static constexpr int   BlinkLoops = 7;    // back and forth, so it ends fully visible

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnTokenAmountChange();
    void StartAnimations();
    bool IsShown() const;

    Engine::Ref<Engine::Image> maxTextImage;

private:
    TokenAndMoneySystem::ITokenCollector* Collector() const;

    Engine::Ref<Engine::Component>        _collectorOwner;  // keeps the pointer's liveness
    TokenAndMoneySystem::ITokenCollector* _tokenCollector = nullptr;
    Engine::SignalToken                   _capacityToken{};
    Engine::SignalToken                   _amountToken{};
    Tweening::Tweener                     imageAnimation;
};

}  // namespace UI
