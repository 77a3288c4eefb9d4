/*
 * Shows one currency amount as text and animates it. Start launches a coroutine that records the
 * label's resting position and only then subscribes to the wallet, so a report from the wallet
 * finds the position already recorded. Amounts are pushed in from outside through UpdateText. The
 * tween callbacks hold handles to the label or transform and not the component, because either may
 * be destroyed before a tween ends.
 */
#include "shop/hud/ResourceUIUpdate.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/Animations.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"

#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(ResourceUIUpdate);

using Scripts::Areas::Interfaces::IUITextUpdate;

void ResourceUIUpdate::Reflect(Engine::Fields& fields) {
    fields.Field("resourceCountText", resourceCountText);
    fields.Field("resourceType", resourceType);
}

void ResourceUIUpdate::Start() {
    StartCoroutine(InitializeRoutine());
}

Engine::Routine ResourceUIUpdate::InitializeRoutine() {
    if (_isInitalized) {
        co_return;
    }
    co_await Engine::WaitForNextFrame{};
    if (Engine::TextLabel* const text = resourceCountText.Get()) {
        _textPos = text->transform()->position();
    }
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        // Ties the subscription to this component's lifetime, since the callback captures a bare
        // `this`.
        const std::weak_ptr<const void> alive = gameObject()->SharedComponent(this);
        _notEnough = wallet->OnResourceNotEnough.SubscribeScoped(
            [this](UI::CurrencieType type) { OnResourceNotEnough(type); }, alive);
    }
    // Set even when no wallet was found, so the routine does not try to subscribe a second time.
    _isInitalized = true;
}

void ResourceUIUpdate::OnDestroy() {
    _notEnough.Disconnect();
}

void ResourceUIUpdate::UpdateText(int amount) {
    UpdateText(IUITextUpdate::ShortTheMoneyText(static_cast<double>(amount)));
}

void ResourceUIUpdate::UpdateText(std::string text) {
    if (Engine::TextLabel* const label = resourceCountText.Get()) {
        label->set_text(std::move(text));
    }
}

std::string ResourceUIUpdate::Text() const {
    const Engine::TextLabel* const label = resourceCountText.Get();
    return label != nullptr ? label->text() : std::string();
}

void ResourceUIUpdate::OnResourceNotEnough(UI::CurrencieType type) {
    Engine::TextLabel* const text = resourceCountText.Get();
    if (type != resourceType || text == nullptr) {
        return;
    }
    const Engine::Ref<Engine::TextLabel> label(text);
    // The recorded position, not the current one: a report that arrives during a shake would
    // otherwise take a displaced spot as home.
    const glm::vec3                      home = _textPos;
    Tweening::DOShakePosition(text->transform(), ShakeDuration, _shakeStrentgh, ShakeVibrato, ShakeRandomness,
                              false, true)
        .OnComplete([label, home] {
            if (Engine::TextLabel* const shaken = label.Get()) {
                shaken->transform()->set_position(home);
            }
        });
    // White is chained to the end of red so that the two colour tweens do not overlap. Red ends at
    // 0.15 s, white starts at 0.25 s and ends at 0.75 s, well after the 0.4 s shake.
    Tweening::DOColor(text, Engine::Color::red, RedDuration).OnComplete([label] {
        if (Engine::TextLabel* const tinted = label.Get()) {
            Tweening::DOColor(tinted, Engine::Color::white, WhiteDuration).SetDelay(WhiteDelay);
        }
    });
}

void ResourceUIUpdate::ResourceOpenAnimation() {
    Engine::Transform* const own = transform();
    // Scaled to zero before the object is activated, so that it does not appear at full size
    // before growing.
    own->set_localScale(glm::vec3(0));
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
    const Engine::Ref<Engine::Transform> target(own);
    // The second rescale starts from the first one's completion, 0.5 s up and 0.25 s down, and is
    // skipped if the transform is gone by then.
    Extensions::Animations::RescaleWithEase(
        own, OpenPeakScale, OpenGrowDuration, Tweening::Ease::Linear, [target] {
            if (Engine::Transform* const grown = target.Get()) {
                Extensions::Animations::RescaleWithEase(grown, 1.0f, OpenSettleDuration,
                                                        Tweening::Ease::Linear);
            }
        });
}

}  // namespace QuorVella
