/*
 * Shows and hides the machine's panel as the player enters and leaves its trigger, and turns a tap
 * on the spin button into a spin event. Input comes by two routes: taps arrive on the event bus
 * with the control's tag as payload, while closing the info page comes through OnUIEvent. The
 * token count is read afresh from GatchaShared at each refresh, so this class holds no copy that
 * could go stale. One tween moves the panel and another the button; both are killed before the
 * panel opens or closes, since a leftover completion callback could hide what is being shown.
 */
#include "progression/gacha/GatchaMachinePopup.h"

#include "foundation/animation/GrowInAnimation.h"
#include "foundation/utils/SceneRefs.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/gacha/GatchaMachine.h"
#include "progression/gacha/GatchaRewardPopup.h"
#include "progression/gacha/GatchaShared.h"

#include <fmt/format.h>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GatchaMachinePopup);

namespace {

using QuorVella::Utils::SetActive;

}  // namespace

void GatchaMachinePopup::Reflect(Engine::Fields& fields) {
    fields.Field("gatchaMachine", gatchaMachine);
    fields.Field("gatchaInfoButton", gatchaInfoButton);
    fields.Field("spinButton", spinButton);
    fields.Field("infoPopupCanvas", infoPopupCanvas);
    fields.Field("gatchaMachinePopupCanvas", gatchaMachinePopupCanvas);
    fields.Field("gatchaMachinePopup", gatchaMachinePopup);
    fields.Field("gatchaTokenSlider", gatchaTokenSlider);
    fields.Field("sliderProgressText", sliderProgressText);
    fields.Field("gatchaTokenAmountForSpin", gatchaTokenAmountForSpin);
    fields.Field("endScale", endScale);
    fields.Field("time", time);
    fields.Field("delay", delay);
    fields.Field("ease", ease);
}

void GatchaMachinePopup::Start() {
    // The controls' tap sources are set up while the scene loads; the panel starts hidden.
    if (Engine::RectTransform* const button = spinButton.Get()) {
        button->gameObject()->SetActive(false);
    }
    SetActive(infoPopupCanvas, false);
    SetActive(gatchaMachinePopupCanvas, false);
    if (Engine::GameObject* const panel = gatchaMachinePopup.Get()) {
        // The scale Disappear ends on, so the panel starts as if it had just been closed. Appear
        // sets its own starting scale and does not depend on this one.
        panel->transform()->set_localScale(endScale);
    }
    UpdateSlider();
}

void GatchaMachinePopup::OnEnable() {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(GatchaShared::UpdateUIEvent, this);
        bus->AddListener(GatchaRewardPopup::GatchaRewardEarnedEvent, this);
        bus->AddListener(RayCastUIClickedEvent, this);
        // Set only when there was a bus to subscribe to, so OnDisable removes just what was added
        // here.
        _isListening = true;
    }
}

void GatchaMachinePopup::OnDisable() {
    // Comes before the listening check, so the tweens stop even when no bus was found on enable.
    // The button's slide-in callback uses this component and must not outlive its enabled time.
    KillTweens();
    if (!_isListening) {
        return;
    }
    _isListening = false;
    if (EventManager* const bus = EventManager::Instance()) {
        bus->RemoveListener(GatchaShared::UpdateUIEvent, this);
        bus->RemoveListener(GatchaRewardPopup::GatchaRewardEarnedEvent, this);
        bus->RemoveListener(RayCastUIClickedEvent, this);
    }
}

void GatchaMachinePopup::OnTriggerEnter(Engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player")) {
        return;
    }
    // Changed before the event is raised, so a listener that asks IsShown during it gets the new
    // state.
    _isShown = true;
    GatchaShared::Raise(SetRayCastWorkEvent, true);
    UpdateSlider();
    Appear();
}

void GatchaMachinePopup::OnTriggerExit(Engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player")) {
        return;
    }
    _isShown = false;
    GatchaShared::Raise(SetRayCastWorkEvent, false);
    Disappear();
}

void GatchaMachinePopup::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == GatchaShared::UpdateUIEvent) {
        UpdateSlider();
        CheckSpinButton();
    } else if (eventType == GatchaRewardPopup::GatchaRewardEarnedEvent) {
        SetInfoButtonVisual(true);
    } else if (eventType == RayCastUIClickedEvent) {
        // The cast matches std::string exactly: a payload of another type, a bare string literal
        // included, gives null and the tap is ignored.
        const std::string* const tag = std::any_cast<std::string>(&eventData);
        if (tag == nullptr) {
            return;
        }
        if (*tag == GatchaGoButtonTag) {
            Spin();
        } else if (*tag == GatchaInfoButtonTag) {
            ShowInfoPopup();
        }
    }
}

void GatchaMachinePopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "CloseInfoPopup") {
        CloseInfoPopup();
    }
}

void GatchaMachinePopup::ShowInfoPopup() {
    SetActive(infoPopupCanvas, true);
}

void GatchaMachinePopup::CloseInfoPopup() {
    GatchaShared::PlaySound("CancelButton");
    SetActive(infoPopupCanvas, false);
}

void GatchaMachinePopup::Spin() {
    // Only a paid spin turns the machine: a stray tap on an empty machine gives nothing away.
    if (GatchaShared::TokensInMachine() < gatchaTokenAmountForSpin) {
        return;
    }
    SetInfoButtonVisual(false);
    GatchaShared::PlaySound("ButtonClick");
    GatchaMachine* const machine = gatchaMachine.Get();
    // The machine's transform goes along as the payload, or the panel's own when no machine is
    // assigned.
    GatchaShared::Raise(GatchaShared::SpinTriggerEvent,
                        machine != nullptr ? machine->transform() : transform());
    // The slide-in must stop first, as its completion would switch the grow effect on again for a
    // button that is being hidden.
    _goButtonAnimation.Kill();
    SetGrowIn(false);
    if (Engine::RectTransform* const button = spinButton.Get()) {
        button->gameObject()->SetActive(false);
    }
    // Both calls read the count again after the event, so they see whatever its listeners have
    // taken by then. If a full spin's worth is still there, CheckSpinButton brings the button
    // straight back.
    UpdateSlider();
    CheckSpinButton();
}

void GatchaMachinePopup::UpdateSlider() {
    const int32_t count = GatchaShared::TokensInMachine();
    if (Engine::Slider* const slider = gatchaTokenSlider.Get()) {
        // The maximum goes in before the value, so the value is not set against the previous
        // range.
        slider->set_maxValue(static_cast<float>(gatchaTokenAmountForSpin));
        slider->set_value(static_cast<float>(count));
    }
    if (Engine::TextLabel* const text = sliderProgressText.Get()) {
        // With a price of 10, a count of 4 reads "4/10"; 10 and 12 both read as full.
        text->SetText(count < gatchaTokenAmountForSpin ? fmt::format("{}/{}", count, gatchaTokenAmountForSpin)
                                                       : std::string(FullText));
    }
}

// The grow effect is optional: a button without that component is left as it is.
void GatchaMachinePopup::SetGrowIn(bool enabled) {
    Engine::RectTransform* const button = spinButton.Get();
    auto* const                  grow = button != nullptr ? button->GetComponent<GrowInAnimation>() : nullptr;
    if (grow != nullptr) {
        grow->set_enabled(enabled);
    }
}

// Slides the button in when a spin is affordable. It does not hide the button when tokens are
// short; Spin and Disappear do that. Each call above the price restarts the slide from the
// button's present position, so repeated refreshes are harmless to where it ends.
void GatchaMachinePopup::CheckSpinButton() {
    Engine::RectTransform* const button = spinButton.Get();
    if (button == nullptr || gatchaMachinePopup.Get() == nullptr) {
        Engine::Debug::LogError("Spin button or gatchaMachinePopup is not assigned.");
        return;
    }
    if (GatchaShared::TokensInMachine() < gatchaTokenAmountForSpin) {
        return;
    }
    button->gameObject()->SetActive(true);
    _goButtonAnimation.Kill();
    // The callback holds a Ref rather than the raw pointer, so a button destroyed during the slide
    // is noticed when the slide ends.
    Engine::Ref<Engine::RectTransform> slid(button);
    _goButtonAnimation = Tweening::DOAnchorPosX(button, SpinButtonShownX, time)
                             .SetDelay(SlideDelay)
                             .OnComplete([this, slid]() {
                                 if (slid.Get() != nullptr) {
                                     SetGrowIn(true);
                                 }
                             });
}

void GatchaMachinePopup::SetInfoButtonVisual(bool visible) {
    Engine::GameObject* const button = gatchaInfoButton.Get();
    if (button != nullptr && button->activeSelf() != visible) {
        button->SetActive(visible);
    }
}

void GatchaMachinePopup::KillTweens() {
    _infoPopupAnimation.Kill();
    _goButtonAnimation.Kill();
}

void GatchaMachinePopup::Appear() {
    Engine::GameObject* const panel = gatchaMachinePopup.Get();
    // Stops a closing animation still under way. Its callback would otherwise switch the canvas
    // off after the player has come back.
    KillTweens();
    SetActive(gatchaMachinePopupCanvas, true);
    if (panel != nullptr) {
        // Growth starts from zero even if the panel was caught half closed, and ends at full size
        // whatever endScale is.
        panel->transform()->set_localScale(glm::vec3(0));
        _infoPopupAnimation =
            Tweening::DOScale(panel->transform(), 1.0f, time).SetEase(Tweening::Ease::OutBack);
    }
    // Must follow KillTweens, which would otherwise kill the slide that this call starts.
    CheckSpinButton();
    SetInfoButtonVisual(true);
}

// Closes in two stages when the spin button is out: the button slides away, then the panel shrinks
// and its canvas is switched off. Without the button, the panel shrinks after the configured
// delay.
void GatchaMachinePopup::Disappear() {
    Engine::GameObject* const    panel = gatchaMachinePopup.Get();
    Engine::RectTransform* const button = spinButton.Get();
    if (panel == nullptr || button == nullptr) {
        Engine::Debug::LogError("gatchaMachinePopup or spinButton is not assigned.");
        return;
    }
    KillTweens();
    Engine::Ref<Engine::GameObject> canvas = gatchaMachinePopupCanvas;
    float                           panelDelay = delay;
    if (button->gameObject()->activeSelf()) {
        SetGrowIn(false);
        // Undoes any scale the grow effect may have left, so the button slides out, and later in,
        // at normal size.
        button->transform()->set_localScale(glm::vec3(1));
        Engine::Ref<Engine::GameObject> buttonObject(button->gameObject());
        _goButtonAnimation = Tweening::DOAnchorPosX(button, SpinButtonHiddenX, time)
                                 .SetEase(ease)
                                 .OnComplete([buttonObject]() {
                                     if (Engine::GameObject* const hidden = buttonObject.Get()) {
                                         hidden->SetActive(false);
                                     }
                                 });
        // With the default time of 0.3 s the button is gone before the panel starts to shrink at
        // 0.35 s. A longer time makes the two overlap.
        panelDelay = SlideDelay;
    }
    _infoPopupAnimation = Tweening::DOScale(panel->transform(), endScale, time)
                              .SetEase(ease)
                              .SetDelay(panelDelay)
                              .OnComplete([canvas]() {
                                  if (Engine::GameObject* const hidden = canvas.Get()) {
                                      hidden->SetActive(false);
                                  }
                              });
}

}  // namespace QuorVella
