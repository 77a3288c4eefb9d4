#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Canvas;
class Fields;
class Image;
class Sprite;
}  // namespace Engine

namespace PlayerAbilitySystem {

// The small icon that pops up over the player character after a reward: it grows, stays 750 ms
// and shrinks away, facing the camera (about 1.55 s in all).
class PlayerAbilityPlayerReward final : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerAbilityPlayerReward")

public:
    static constexpr int64_t StayMs = 750;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    Engine::Task<void> Animate(std::shared_ptr<Engine::Sprite> iconSprite);
    Engine::Task<void> StartAnimation();
    Engine::Task<void> EndAnimation();

    Engine::Ref<Engine::Image>  icon;
    Engine::Ref<Engine::Canvas> worldCanvas;
};

}  // namespace PlayerAbilitySystem
