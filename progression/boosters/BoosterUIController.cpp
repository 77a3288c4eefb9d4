/*
 * Builds the boosters' on-screen widgets by copying templates from the scene's GameAssets onto the
 * gameplay canvas. RewardAnimation shows a big icon, waits for it to grow and shrink, and then
 * calls CreateTimer, whose widget reports back to the booster when its countdown completes. Offers
 * are passed straight to the popup. Routines and callbacks hold Refs, because a booster or icon
 * may be destroyed before they finish.
 */
#include "progression/boosters/BoosterUIController.h"

#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterPopUp.h"
#include "progression/boosters/TimerUI.h"

namespace Boosters {

ENGINE_REGISTER_COMPONENT(BoosterUIController);

void BoosterUIController::Reflect(Engine::Fields& fields) {
    fields.Field("boosterPopUp", boosterPopUp);
}

void BoosterUIController::Start() {
    _gameAssets.Reset(General::GameAssets::Instance());
}

void BoosterUIController::InitializeSystem() {
    // A repeated call does nothing, so initialization completes once.
    if (_isInitialized) {
        return;
    }
    CompleteInitialization();
}

General::GameAssets* BoosterUIController::Assets() {
    // The lookup is repeated while the Ref is empty, so a call that comes before Start, or after
    // the registry was destroyed, can still find the current instance.
    if (_gameAssets.Get() == nullptr) {
        _gameAssets.Reset(General::GameAssets::Instance());
    }
    return _gameAssets.Get();
}

TimerUI* BoosterUIController::CreateTimer(Booster* booster) {
    General::GameAssets* const   assets = Assets();
    Engine::GameObject* const    widgetTemplate = assets != nullptr ? assets->timerTemplate.Get() : nullptr;
    Engine::RectTransform* const canvas = assets != nullptr ? assets->GameplayCanvas.Get() : nullptr;
    // A null booster takes the same exit as a missing template or canvas, before anything is
    // copied.
    if (booster == nullptr || widgetTemplate == nullptr || canvas == nullptr) {
        Engine::Debug::LogWarning(
            "BoosterUIController: GameAssets needs timerTemplate and GameplayCanvas set "
            "for a booster countdown; the booster stays active.");
        return nullptr;
    }
    Engine::GameObject* const copy = Engine::Instantiate(widgetTemplate, canvas->transform(), false);
    copy->SetActive(true);
    TimerUI* const widget = copy->GetComponent<TimerUI>();
    if (widget == nullptr) {
        Engine::Debug::LogWarning("BoosterUIController: GameAssets' timerTemplate has no TimerUI.");
        // The copy is already on the canvas, so it has to be destroyed here or a dead widget would
        // stay on screen.
        Engine::Destroy(copy);
        return nullptr;
    }
    // The callback runs long after this method returns. Capturing a Ref instead of the raw pointer
    // turns the completion into a no-op when the booster has gone in the meantime.
    const Engine::Ref<Booster> target(booster);
    widget->InitializeBooster(booster, assets->timerTargetPos.Get(), [target]() {
        if (Booster* const active = target.Get()) {
            active->TimerOnComplete();
        }
    });
    // Gives the booster its way back to the widget that counts for it.
    booster->timerUI.Reset(widget);
    return widget;
}

void BoosterUIController::ShowBoosterPopUp(Booster* booster, Engine::Transform* targetTransform) {
    if (UI::BoosterPopUp* const popup = boosterPopUp.Get()) {
        popup->SetBoosterPopUp(booster, targetTransform);
    }
}

Engine::Image* BoosterUIController::CreateBigIcon(const std::shared_ptr<Engine::Sprite>& icon, bool tripled,
                                                  float scale) {
    General::GameAssets* const   assets = Assets();
    Engine::GameObject* const    iconTemplate = assets != nullptr ? assets->bigIconTemplate.Get() : nullptr;
    Engine::RectTransform* const canvas = assets != nullptr ? assets->GameplayCanvas.Get() : nullptr;
    if (iconTemplate == nullptr || canvas == nullptr) {
        Engine::Debug::LogWarning(
            "BoosterUIController: GameAssets needs bigIconTemplate and GameplayCanvas set "
            "for the big icon.");
        return nullptr;
    }
    Engine::GameObject* const copy = Engine::Instantiate(iconTemplate, canvas->transform(), false);
    Engine::Image* const      image = copy->GetComponent<Engine::Image>();
    if (image == nullptr) {
        Engine::Destroy(copy);
        return nullptr;
    }
    image->set_sprite(icon);
    if (icon != nullptr) {
        // The sprite's own size sets the rectangle: a 100 x 50 sprite gives 100 x 50, or 300 x 150
        // when tripled. The scale is applied on top of that. A null icon keeps the template's
        // size.
        const float factor = tripled ? 3.0f : 1.0f;
        if (Engine::RectTransform* const rect = image->rectTransform()) {
            rect->set_sizeDelta(glm::vec2(icon->rect().width, icon->rect().height) * factor);
        }
    }
    copy->transform()->set_localScale(glm::vec3(scale));
    // Activated last, so the icon first appears with its sprite, size and scale in place.
    copy->SetActive(true);
    return image;
}

Engine::Routine BoosterUIController::BigIconAnimation(Engine::Ref<Engine::Image> icon) {
    Engine::Image* const image = icon.Get();
    if (image == nullptr) {
        co_return;
    }
    Engine::Transform* const iconTransform = image->transform();
    // Reads only x, which suffices because CreateBigIcon scales evenly; from BigIconScale 0.8 it
    // grows to 0.9.
    const float              grown = iconTransform->localScale().x + 0.1f;
    Tweening::DOScale(iconTransform, grown, BigIconGrowSeconds).SetEase(Tweening::Ease::Linear);
    co_await Engine::WaitForSeconds(BigIconGrowSeconds);
    if (Engine::Image* const alive = icon.Get()) {
        Tweening::DOScale(alive->transform(), 0.1f, BigIconShrinkSeconds).SetEase(Tweening::Ease::InBack);
    }
    // Waits out the shrink, so the caller can destroy the icon as soon as this returns. With both
    // phases the routine takes 1.5 seconds.
    co_await Engine::WaitForSeconds(BigIconShrinkSeconds);
}

void BoosterUIController::RewardAnimation(Booster* booster) {
    if (booster == nullptr) {
        return;
    }
    Engine::Image* const icon = CreateBigIcon(booster->PopupIcon(), false, BigIconScale);
    // A failed icon is passed on as an empty Ref: the animation then returns at once and the
    // countdown is created without the delay. The routine runs on this controller, not on the
    // booster.
    StartCoroutine(RewardAnimationRoutine(Engine::Ref<Engine::Image>(icon), Engine::Ref<Booster>(booster)));
}

Engine::Routine BoosterUIController::RewardAnimationRoutine(Engine::Ref<Engine::Image> icon,
                                                            Engine::Ref<Booster>       booster) {
    co_await BigIconAnimation(icon);
    if (Booster* const taken = booster.Get()) {
        CreateTimer(taken);
    }
    // Checked apart from the booster, so the icon is cleaned up even if the booster vanished
    // during the animation.
    if (Engine::Image* const image = icon.Get()) {
        Engine::Destroy(image->gameObject());
    }
}

}  // namespace Boosters
