/*
 * Plays the gift popup's animations as coroutines and pays out the gift. Show resets the parts,
 * then AnimateAsync fades and pops them in and hands over to AnimateTextAsync for the counting
 * amount. Each reset raises _showing, and both coroutines compare it with their own number after a
 * wait, so those of an earlier showing stop by themselves. StartGift does not depend on them: it
 * grants the cash at once and leaves the flying icons, the closing and the destruction of the
 * object to GiftAsync.
 */
#include "shop/GiftOfferPopUp.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/Animations.h"
#include "foundation/animation/TweenWait.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "shop/ShopRunCounters.h"

#include <algorithm>
#include <string>

#include <glm/vec3.hpp>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GiftOfferPopUp);

namespace {

using QuorVella::Extensions::WaitForTween;

// Null when there is no game manager, so callers need a way to go on without the queue.
UIManager* PopupQueue() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<UIManager>() : nullptr;
}

}  // namespace

void GiftOfferPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("moneyIconTemplate", moneyIconTemplate);
    fields.Field("moneyText", moneyText);
    fields.Field("takeButton", takeButton);
    fields.Field("animateObjects", animateObjects);
    fields.Field("canvasGrp", canvasGrp);
}

void GiftOfferPopUp::Initialize(int32_t value) {
    // Set before the popup is queued, because the counting amount reads it. A missing sum of 40
    // becomes a gift of 100; 260 stays 260.
    _giftValue = std::max(value, MinGift);
    TriggerShow();
}

void GiftOfferPopUp::Show() {
    // Reset comes first, so the popup does not appear with the parts of its last showing at full
    // size, and so Animate picks up the raised _showing.
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
}

void GiftOfferPopUp::ResetAnimation() {
    ++_showing;
    if (Engine::CanvasGroup* const window = canvasGrp.Get()) {
        window->set_alpha(0.0f);
    }
    for (const Engine::Ref<Engine::Transform>& part : animateObjects) {
        if (Engine::Transform* const transform = part.Get()) {
            transform->set_localScale(glm::vec3(0.0f));
        }
    }
    WriteAmount(0);
    if (textLoopAnimation) {
        // The pulse loops without end, so it has to be killed before its handle is dropped;
        // afterwards nothing could stop it.
        textLoopAnimation.Kill();
    }
    textLoopAnimation = nullptr;
}

void GiftOfferPopUp::Animate() {
    AnimateAsync(_showing, destroyCancellationToken()).Forget();
}

Engine::Task<void> GiftOfferPopUp::AnimateAsync(uint32_t showing, Engine::CancellationToken token) {
    if (Engine::CanvasGroup* const window = canvasGrp.Get()) {
        Engine::Task<void> faded = WaitForTween(Tweening::DOFade(window, 1.0f, FadeTime), token);
        co_await Engine::Owned(this, faded);
        if (token.IsCancellationRequested() || showing != _showing) {
            co_return;
        }
    }
    // The gap is shorter than a pop-in, so neighbours overlap: three parts start 0, 200 and 400 ms
    // after the fade, and the amount starts counting at about 600 ms. The wait also runs for an
    // empty reference, which therefore still takes up its slot.
    for (size_t i = 0; i < animateObjects.size(); ++i) {
        if (Engine::Transform* const part = animateObjects[i].Get()) {
            Tweening::DOScale(part, 1.0f, PopInTime).SetEase(Tweening::Ease::OutBack);
        }
        co_await Engine::Owned(this, Engine::Delay(PopInGapMs, token));
        if (showing != _showing) {
            co_return;
        }
    }
    AnimateText();
}

void GiftOfferPopUp::AnimateText() {
    AnimateTextAsync(_showing, destroyCancellationToken()).Forget();
}

Engine::Task<void> GiftOfferPopUp::AnimateTextAsync(uint32_t showing, Engine::CancellationToken token) {
    if (Engine::TextLabel* const text = moneyText.Get()) {
        // The pulse scales the label's parent, so whatever else sits under that parent pulses too.
        // Any earlier pulse is killed first, since two tweens would fight over the same scale.
        if (Engine::Transform* const parent = text->transform()->parent()) {
            textLoopAnimation.Kill();
            textLoopAnimation = Tweening::DOScale(parent, PulseScale, PulseTime)
                                    .SetEase(Tweening::Ease::InOutSine)
                                    .SetLoops(-1, Tweening::LoopType::Yoyo);
        }
    }
    // Unscaled time keeps the count running at its normal pace even while the game's time scale is
    // slowed or zero.
    const float start = Engine::Time::unscaledTime();
    while (true) {
        const float elapsed = Engine::Time::unscaledTime() - start;
        if (elapsed >= CountTime) {
            break;
        }
        const float share = std::clamp(elapsed / CountTime, 0.0f, 1.0f);
        // The cast cuts off the fraction: halfway through, at 0.75 s, a gift of 101 gives 50.5 and
        // shows as 50.
        WriteAmount(static_cast<int64_t>(share * static_cast<float>(_giftValue)));
        co_await Engine::Owned(this, Engine::NextFrame(token));
        if (showing != _showing) {
            co_return;
        }
    }
    // The loop ends without writing the full share, so the exact gift is written here, free of
    // float rounding.
    WriteAmount(_giftValue);
}

void GiftOfferPopUp::WriteAmount(int64_t amount) {
    if (Engine::TextLabel* const text = moneyText.Get()) {
        text->set_text(std::to_string(amount));
    }
}

void GiftOfferPopUp::StartGift() {
    // The gift is given once: later presses, while the icons still fly, find it given.
    if (!_canGiveGift) {
        return;
    }
    _canGiveGift = false;
    ButtonSoundPlay();
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        wallet->GrantCash(static_cast<double>(_giftValue));
        ShopRunCounters::Current().giftGiven += _giftValue;
    } else {
        Engine::Debug::LogWarning("GiftOfferPopUp: no wallet in this scene; the gift grants nothing.");
    }
    // Written with the grant, so a run that stops while the icons fly neither gives it again
    // nor loses it.
    Engine::PlayerPrefs::SetInt(CAN_GIVE_GIFT, 1);
    GiftAsync(destroyCancellationToken()).Forget();
}

Engine::Task<void> GiftOfferPopUp::GiftAsync(Engine::CancellationToken token) {
    // The wait comes before each icon, so the first starts at about 25 ms and the tenth at about
    // 250 ms. The popup then closes and is destroyed while icons are still on their one-second
    // flight; they survive it because they hang under the HUD's imageTempParent, not under the
    // popup.
    for (int32_t i = 0; i < IconCount; ++i) {
        co_await Engine::Owned(this, Engine::Delay(IconGapMs, token));
        CreateUIMoney();
    }
    if (UIManager* const queue = PopupQueue()) {
        queue->TryHidePopup(this);
    } else {
        Hide();  // no queue showed it: close it directly
    }
    Engine::Destroy(gameObject());
}

void GiftOfferPopUp::CreateUIMoney() {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::GameObject* const  original = moneyIconTemplate.Get();
    Engine::Transform* const         parent = assets != nullptr ? assets->imageTempParent.Get() : nullptr;
    const Engine::Transform* const   target = assets != nullptr ? assets->cashResource.Get() : nullptr;
    const Engine::Button* const      start = takeButton.Get();
    if (original == nullptr || parent == nullptr || target == nullptr || start == nullptr) {
        return;  // nothing to fly, or nowhere to fly to: the cash is granted all the same
    }
    Engine::GameObject* const clone = Engine::Instantiate(original, parent);
    clone->SetActive(true);
    Engine::Transform* const flying = clone->transform();
    flying->set_position(start->transform()->position());
    flying->set_localScale(glm::vec3(IconStartScale));
    // The arrival callback can run after the popup is destroyed, so it captures a reference to the
    // icon and not the popup itself.
    const Engine::Ref<Engine::GameObject> icon(clone);
    // The icon has done its work on arrival; it goes rather than pile up hidden.
    Extensions::Animations::MoveOnPlayScale(flying, target, IconFlightTime, [icon] {
        if (Engine::GameObject* const arrived = icon.Get()) {
            Engine::Destroy(arrived);
        }
    });
}

void GiftOfferPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "StartGift") {
        StartGift();
    }
}

}  // namespace QuorVella
