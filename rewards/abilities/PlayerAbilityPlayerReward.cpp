/*
 * Plays a short icon animation over the player. Animate sets the sprite, turns the canvas to the
 * camera and then awaits growing, staying and shrinking in turn, so no phase overlaps the next.
 * The object is left at scale 0 when the task ends and is not destroyed here; that is up to
 * whoever created it.
 */
#include "rewards/abilities/PlayerAbilityPlayerReward.h"

#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <utility>

#include <glm/vec3.hpp>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(PlayerAbilityPlayerReward);

void PlayerAbilityPlayerReward::Reflect(Engine::Fields& fields) {
    fields.Field("icon", icon);
    fields.Field("worldCanvas", worldCanvas);
}

void PlayerAbilityPlayerReward::OnDestroy() {
    // Stops tweens that would otherwise go on driving a transform that is being destroyed.
    Tweening::DOKill(transform());
}

Engine::Task<void> PlayerAbilityPlayerReward::Animate(std::shared_ptr<Engine::Sprite> iconSprite) {
    if (Engine::Image* const picture = icon.Get()) {
        picture->set_sprite(std::move(iconSprite));
        // The native size is taken from the sprite, so it has to follow the assignment.
        picture->SetNativeSize();
    }
    // Starting from 0 keeps the icon unseen until the first tween and gives that tween its full
    // range.
    transform()->set_localScale(glm::vec3(0.0f));
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Camera* const      camera = assets != nullptr ? assets->MainCam.Get() : nullptr;
    // The camera's rotation is copied once, so later camera turns are not followed; without a
    // camera or canvas the rotation stays as it was.
    if (Engine::Canvas* const world = worldCanvas.Get(); world != nullptr && camera != nullptr) {
        world->transform()->set_rotation(camera->transform()->rotation());
    }
    Engine::Task<void> grow = StartAnimation();
    co_await Engine::Owned(this, grow);
    Engine::Task<void> stay = Engine::Delay(StayMs, destroyCancellationToken());
    co_await Engine::Owned(this, stay);
    Engine::Task<void> shrink = EndAnimation();
    co_await Engine::Owned(this, shrink);
}

Engine::Task<void> PlayerAbilityPlayerReward::StartAnimation() {
    // OutBack overshoots the full size a little before settling on it, which gives the pop.
    Engine::Task<void> grow =
        Tweening::DOScale(transform(), 1.0f, 0.5f).SetEase(Tweening::Ease::OutBack).AsyncWaitForCompletion();
    co_await Engine::Owned(this, grow);
}

Engine::Task<void> PlayerAbilityPlayerReward::EndAnimation() {
    // InBack swells the icon slightly before it shrinks to nothing.
    Engine::Task<void> shrink =
        Tweening::DOScale(transform(), 0.0f, 0.3f).SetEase(Tweening::Ease::InBack).AsyncWaitForCompletion();
    co_await Engine::Owned(this, shrink);
}

}  // namespace PlayerAbilitySystem
