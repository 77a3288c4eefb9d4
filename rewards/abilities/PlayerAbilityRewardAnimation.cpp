/*
 * Runs the popup that announces a gained ability step and then sends a small icon up over the
 * player. Initalize fills in the texts, sprite and starting scales and opens the popup; Show
 * animates it and unlocks the claim button last. A tap goes through Hide and HideAsync to
 * CloseAnimation and then CreateUIOnPlayer. The host controller's last item is hidden when the run
 * starts and shown again when it ends. Initalize must come before any hiding, because the icon
 * step reads `_playerAbilityData` unchecked.
 */
#include "rewards/abilities/PlayerAbilityRewardAnimation.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/abilities/PlayerAbilityData.h"
#include "rewards/abilities/PlayerAbilityPlayerReward.h"
#include "rewards/collections/SkinAndAbilityUIController.h"

#include <utility>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(PlayerAbilityRewardAnimation);

namespace {

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& value) {
    if (Engine::TextLabel* const text = label.Get()) {
        text->SetText(value);
    }
}

void SetScale(const Engine::Ref<Engine::Image>& image, float scale) {
    if (Engine::Image* const target = image.Get()) {
        target->transform()->set_localScale(glm::vec3(scale));
    }
}

}  // namespace

void PlayerAbilityRewardAnimation::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("controller", controller);
    fields.Field("title", title);
    fields.Field("description", description);
    fields.Field("icon", icon);
    fields.Field("glow", glow);
    fields.Field("tapToClaim", tapToClaim);
    fields.Field("buttonCanvas", buttonCanvas);
    fields.Field("playerRewRef", playerRewRef);
}

void PlayerAbilityRewardAnimation::Awake() {
    if (Engine::Button* const button = tapToClaim.Get()) {
        // Clearing first keeps a single tap from being handled more than once.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, &PlayerAbilityRewardAnimation::OnTapToClaim);
    }
}

void PlayerAbilityRewardAnimation::OnDestroy() {
    // The tweens are stopped while this object still holds its references, before the base class
    // cleans up.
    KillTweens();
    AbstractPopup::OnDestroy();
}

// Covers the three targets that Show and CloseAnimation animate: the transforms of `icon` and
// `glow`, and the button's canvas group. A new tween on another target has to be added here, or it
// will outlive a close or a destroy.
void PlayerAbilityRewardAnimation::KillTweens() {
    for (const Engine::Ref<Engine::Image>& image : {icon, glow}) {
        if (Engine::Image* const target = image.Get()) {
            Tweening::DOKill(target->transform());
        }
    }
    if (Engine::CanvasGroup* const group = buttonCanvas.Get()) {
        Tweening::DOKill(group);
    }
}

// A None type or a value outside the list gives an empty title, and Description does the same, so
// such a step opens the popup with blank texts.
std::string PlayerAbilityRewardAnimation::Title(QuorVella::PlayerAbilityType type) {
    using QuorVella::PlayerAbilityType;
    switch (type) {
    case PlayerAbilityType::DeviceDurability:
        return "DURABILITY";
    case PlayerAbilityType::StackCapacity:
        return "STACK";
    case PlayerAbilityType::MoveSpeed:
        return "SPEED";
    case PlayerAbilityType::CollectionRadius:
        return "RADIUS";
    case PlayerAbilityType::SpeedBooster:
        return "VEHICLE";
    case PlayerAbilityType::MagnetBooster:
        return "MAGNET";
    case PlayerAbilityType::None:
    default:
        return std::string();
    }
}

// The amount goes into the text as it stands, without rounding: MoveSpeed with 12.5 reads
// "CHARACTER IS 12.5% FASTER".
std::string PlayerAbilityRewardAnimation::Description(QuorVella::PlayerAbilityType type,
                                                      float                        improveAmount) {
    using QuorVella::PlayerAbilityType;
    switch (type) {
    case PlayerAbilityType::DeviceDurability:
        return fmt::format("MAKE DEVICES ABOUT {0}% STRONGER", improveAmount);
    case PlayerAbilityType::StackCapacity:
        return fmt::format("YOU CAN CARRY {0} MORE", improveAmount);
    case PlayerAbilityType::MoveSpeed:
        return fmt::format("CHARACTER IS {0}% FASTER", improveAmount);
    case PlayerAbilityType::CollectionRadius:
        return fmt::format("COLLECT IN {0}% LARGER AREA", improveAmount);
    case PlayerAbilityType::SpeedBooster:
        return fmt::format("VEHICLES ARE {0}% FASTER", improveAmount);
    case PlayerAbilityType::MagnetBooster:
        return fmt::format("COLLECT IN {0}% LARGER AREA WITH MAGNET", improveAmount);
    case PlayerAbilityType::None:
    default:
        return std::string();
    }
}

std::string PlayerAbilityRewardAnimation::GetTitle() const {
    return Title(_playerAbilityLevel.type);
}

std::string PlayerAbilityRewardAnimation::GetDescription() const {
    return Description(_playerAbilityLevel.type, _playerAbilityLevel.improveAmount);
}

void PlayerAbilityRewardAnimation::Initalize(const QuorVella::PlayerAbilityLevel& abilityLevel,
                                             std::shared_ptr<PlayerAbilityData>   abilityData) {
    _playerAbilityLevel = abilityLevel;
    // Missing data is replaced by a default object, so the later reads need no null check; the
    // sprites are then null.
    _playerAbilityData =
        abilityData != nullptr ? std::move(abilityData) : std::make_shared<PlayerAbilityData>();
    SetText(title, GetTitle());
    SetText(description, GetDescription());
    if (Engine::Image* const picture = icon.Get()) {
        picture->set_sprite(_playerAbilityData->AbilityIconSprite);
    }
    if (Engine::Button* const button = tapToClaim.Get()) {
        // The button starts disabled and fully transparent, so the reward cannot be claimed before
        // Show has brought the button in.
        button->set_interactable(false);
    }
    if (Engine::CanvasGroup* const group = buttonCanvas.Get()) {
        group->set_alpha(0.0f);
    }
    // These are the scales the opening tweens start from: the glow grows from 0 to 1 and the icon
    // from 0.3 to 2.
    SetScale(glow, 0.0f);
    SetScale(icon, 0.3f);
    if (::SkinAndAbilityUIController* const host = controller.Get()) {
        host->HideLastItem();
    }
    // Opening comes last, because the tweens begun in Show need the starting scales and alpha set
    // above.
    Show();
}

void PlayerAbilityRewardAnimation::Show() {
    AbstractPopup::Show();
    // Tweens left from an earlier showing are stopped first, so that two of them never drive the
    // same scale or alpha.
    KillTweens();
    if (Engine::Image* const picture = icon.Get()) {
        // With its delay the icon moves from 0.15 to 0.45 s after opening, and the glow follows
        // from 0.2 to 0.5 s.
        Tweening::DOScale(picture->transform(), 2.0f, 0.3f).SetEase(Tweening::Ease::OutBack).SetDelay(0.15f);
    }
    if (Engine::Image* const light = glow.Get()) {
        Tweening::DOScale(light->transform(), 1.0f, 0.3f).SetEase(Tweening::Ease::OutBack).SetDelay(0.2f);
    }
    if (Engine::CanvasGroup* const group = buttonCanvas.Get()) {
        // The callback holds a copy of the reference rather than `this`, and looks the button up
        // again when the fade ends, skipping it if it is gone.
        const Engine::Ref<Engine::Button> button = tapToClaim;
        // The fade runs from 2.0 to 2.25 s after opening, and the button becomes usable when it
        // completes, so the player has time to read the reward.
        Tweening::DOFade(group, 1.0f, 0.25f).SetDelay(2.0f).OnComplete([button] {
            if (Engine::Button* const target = button.Get()) {
                target->set_interactable(true);
            }
        });
    } else if (Engine::Button* const button = tapToClaim.Get()) {
        // With no canvas group there is no fade whose end could unlock the button, so it is
        // enabled at once; otherwise the popup could not be claimed.
        button->set_interactable(true);
    }
}

void PlayerAbilityRewardAnimation::OnTapToClaim() {
    if (Engine::Button* const button = tapToClaim.Get()) {
        // Disabling the button before hiding keeps a second tap from starting another close and
        // another icon.
        button->set_interactable(false);
    }
    Hide();
}

void PlayerAbilityRewardAnimation::Hide() {
    // Returns at once; the closing and the icon over the player go on without the caller.
    HideAsync().Forget();
}

Engine::Task<void> PlayerAbilityRewardAnimation::HideAsync() {
    Engine::Task<void> close = CloseAnimation();
    co_await Engine::Owned(this, close);
    // The icon is started but not awaited, so HideAsync ends while it is still playing.
    CreateUIOnPlayer().Forget();
}

Engine::Task<void> PlayerAbilityRewardAnimation::CloseAnimation() {
    // The opening tweens are stopped first, so they do not pull against the closing ones; this
    // also covers a close that comes before the button fade has ended.
    KillTweens();
    if (Engine::Image* const picture = icon.Get()) {
        Tweening::DOScale(picture->transform(), 0.3f, 0.3f).SetEase(Tweening::Ease::InBack);
    }
    if (Engine::Image* const light = glow.Get()) {
        Tweening::DOScale(light->transform(), 0.0f, 0.3f).SetEase(Tweening::Ease::InBack);
    }
    gameObject()->SetActive(false);
    co_return;
}

Engine::Task<void> PlayerAbilityRewardAnimation::CreateUIOnPlayer() {
    const PlayerAbilityPlayerReward* const reward = playerRewRef.Get();
    const General::GameManager* const      game = General::GameManager::Instance();
    const Engine::Transform* const         player = game != nullptr ? game->PlayerTransform.Get() : nullptr;
    if (reward != nullptr && player != nullptr) {
        // The copy appears at the player's position of this moment with no rotation of its own;
        // Animate then turns its canvas to the camera. It is not attached to the player here.
        PlayerAbilityPlayerReward* const copy =
            Engine::Instantiate(reward, player->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Activating the copy explicitly lets the template itself stay inactive in the scene.
        copy->gameObject()->SetActive(true);
        // The copy may be destroyed while the animation is awaited, so after the await it is
        // reached through this reference and not through the raw pointer.
        const Engine::Ref<PlayerAbilityPlayerReward> live(copy);
        try {
            Engine::Task<void> animate = copy->Animate(_playerAbilityData->AbilityIconSprite);
            co_await Engine::Owned(this, animate);
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled wait still removes the copy, so no icon is left hanging in the scene.
            // The exception is then passed on, and the last item is not shown again on this path.
            if (PlayerAbilityPlayerReward* const left = live.Get()) {
                Engine::Destroy(left->gameObject());
            }
            throw;
        }
        if (PlayerAbilityPlayerReward* const done = live.Get()) {
            Engine::Destroy(done->gameObject());
        }
    } else {
        Engine::Debug::LogWarning(
            "PlayerAbilityRewardAnimation has no player icon template or no player; no icon goes up.");
    }
    // Undoes the HideLastItem call made in Initalize. It is reached after the icon has finished,
    // and also when no icon could be made, so a missing template or player does not leave the item
    // hidden.
    if (::SkinAndAbilityUIController* const host = controller.Get()) {
        host->ShowLastItem();
    }
}

}  // namespace PlayerAbilitySystem
