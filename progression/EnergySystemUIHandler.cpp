/*
 * Keeps the HUD's energy bar in step with the energy manager through two signals. One carries the
 * pool after a grant or spend and drives the text, the slider and the floating difference; the
 * other carries the kit's record and restarts the refill countdown. Start subscribes to both, then
 * fills the bar at once or when the manager reports that it is initialised. A countdown that runs
 * out asks the manager for a refresh, and the record that answers starts the next one. Whether the
 * bar is visible is decided apart from this, by the battery tutorial.
 */
#include "progression/EnergySystemUIHandler.h"

#include "foundation/animation/GeneralExtensions.h"
#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/EnergySystemManager.h"
#include "progression/NotEnoghEnergyPopup.h"
#include "tutorials/TutorialSystem.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergySystemUIHandler);

void EnergySystemUIHandler::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("remainingEnergyText", remainingEnergyText);
    fields.Field("energyRefillText", energyRefillText);
    fields.Field("animationText", animationText);
    fields.Field("energySlider", energySlider);
    fields.Field("noEnergyPopup", noEnergyPopup);
}

// The comparison is exact, so 11.999 does not count as whole and prints as "12.00".
std::string EnergySystemUIHandler::FormatAmount(float amount) {
    return amount == std::floor(amount) ? fmt::format("{:.0f}", amount) : fmt::format("{:.2f}", amount);
}

// A loss brings its own minus sign from the number, so only a gain needs a prefix.
std::string EnergySystemUIHandler::FormatDelta(float delta) {
    return fmt::format("{}{}", delta > 0 ? "+" : "", delta);
}

void EnergySystemUIHandler::Start() {
    // The bar waits hidden until the battery's tutorial is done (without tutorials it shows).
    if (const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
            Quorvella::Managers::TutorialSystem::Find();
        tutorials != nullptr && !tutorials->IsTutorialCompleted(UnlockCenterBatteryId)) {
        if (EventManager* const bus = EventManager::Instance()) {
            bus->AddListener(TutorialCompletedEvent, this);
            // Set only once the listener is registered, so StopWaitingForBattery removes nothing
            // that was not added.
            _waitsForBattery = true;
        }
        SetBarShown(false);
    }
    // The scene's systems are found once its host has woken, which the first frame guarantees.
    const General::GameManager* const host = General::GameManager::Instance();
    EnergySystemManager* const manager = host != nullptr ? host->GetSystem<EnergySystemManager>() : nullptr;
    if (manager == nullptr) {
        Engine::Debug::LogWarning(
            "EnergySystemUIHandler: this scene has no EnergySystemManager; the bar stays empty.");
        return;
    }
    _energySystemManager.Reset(manager);
    const std::weak_ptr<const void> owner = gameObject()->SharedComponent(this);
    _refreshToken =
        manager->OnRefresh.Subscribe([this](const MetaKit::Energy& energy) { Refresh(energy); }, owner);
    _amountToken = manager->OnEnergyAmountChange.Subscribe(
        [this](float amount) { OnEnergyAmountChange(amount); }, owner);
    if (NotEnoghEnergyPopup* const popup = noEnergyPopup.Get()) {
        popup->Initalize();
    }
    _started = true;
    // A manager that finished before this Start is read directly; otherwise the first fill waits
    // for its callback.
    if (manager->IsInitialized()) {
        OnEnergySystemInitalize();
        return;
    }
    // The callback is a single slot, so the function already in it is moved out and called first;
    // plain assignment would drop it. The bar is held through a Ref because it may be destroyed
    // before the manager finishes.
    ISceneSystem::InitializeCompleteCallback previous = std::move(manager->OnInitializeComplete());
    const Engine::Ref<EnergySystemUIHandler> self(this);
    manager->OnInitializeComplete() = [previous = std::move(previous), self](ISceneSystem* system) {
        if (previous) {
            previous(system);
        }
        if (EnergySystemUIHandler* const bar = self.Get()) {
            bar->OnEnergySystemInitalize();
        }
    };
}

void EnergySystemUIHandler::OnEvent(std::string_view eventType, const std::any& eventData) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so unrelated events are simply ignored.
    const std::string* const id = std::any_cast<std::string>(&eventData);
    if (eventType != TutorialCompletedEvent || id == nullptr || *id != UnlockCenterBatteryId) {
        return;
    }
    StopWaitingForBattery();
    SetBarShown(true);
}

void EnergySystemUIHandler::StopWaitingForBattery() {
    if (!_waitsForBattery) {
        return;
    }
    // Cleared before the removal, so the later call from OnDestroy does nothing once the tutorial
    // event has been handled.
    _waitsForBattery = false;
    if (EventManager* const bus = EventManager::Instance()) {
        try {
            bus->RemoveListener(TutorialCompletedEvent, this);
        } catch (const NotExistEventException&) {
            // A bus that replaced the one this bar registered with has no list for it.
        }
    }
}

void EnergySystemUIHandler::SetBarShown(bool shown) {
    // Switching the slider's parent takes the rest of the bar along; without a slider or a parent
    // nothing changes.
    const Engine::Slider* const slider = energySlider.Get();
    Engine::Transform* const    bar = slider != nullptr ? slider->transform()->parent() : nullptr;
    if (bar != nullptr) {
        bar->gameObject()->SetActive(shown);
    }
}

void EnergySystemUIHandler::OnDestroy() {
    StopWaitingForBattery();
    if (_textSeq.IsActive()) {
        _textSeq.Kill();
    }
    if (EnergySystemManager* const manager = _energySystemManager.Get()) {
        manager->OnRefresh.Unsubscribe(std::exchange(_refreshToken, Engine::SignalToken{}));
        manager->OnEnergyAmountChange.Unsubscribe(std::exchange(_amountToken, Engine::SignalToken{}));
    }
}

void EnergySystemUIHandler::ShowNotEnoughEnergy() {
    if (NotEnoghEnergyPopup* const popup = noEnergyPopup.Get()) {
        popup->TriggerShow();
    }
}

bool EnergySystemUIHandler::IsMax() const {
    const EnergySystemManager* const manager = _energySystemManager.Get();
    // A pool above its maximum counts as full too, for example 120 of 100.
    return manager != nullptr && manager->MaxEnergy() <= manager->CurrentEnergyAmount();
}

void EnergySystemUIHandler::OnEnergySystemInitalize() {
    const EnergySystemManager* const manager = _energySystemManager.Get();
    if (manager == nullptr) {
        return;
    }
    // Set before the first update so that the difference is zero: a pool of 40 found at start must
    // not float up as "+40".
    _lastEnergyAmount = manager->CurrentEnergyAmount();
    OnEnergyAmountChange(_lastEnergyAmount);
    if (const MetaKit::Energy* const record = manager->CurrentEnergy()) {
        Refresh(*record);
    }
}

void EnergySystemUIHandler::UpdateRemainingEnergy(float remainingEnergy, float maxEnergy) {
    if (Engine::TextLabel* const text = remainingEnergyText.Get()) {
        text->SetText(FormatAmount(remainingEnergy) + "/" + fmt::format("{:.0f}", maxEnergy));
    }
}

void EnergySystemUIHandler::OnEnergyAmountChange(float currentEnergy) {
    const EnergySystemManager* const manager = _energySystemManager.Get();
    const float                      maxEnergy = manager != nullptr ? manager->MaxEnergy() : 0.0f;
    UpdateRemainingEnergy(currentEnergy, maxEnergy);
    if (Engine::Slider* const slider = energySlider.Get()) {
        // A maximum of 0, as when there is no manager, empties the slider instead of dividing by
        // zero; 30 of 120 gives 0.25.
        slider->set_value(maxEnergy > 0 ? currentEnergy / maxEnergy : 0.0f);
    }
    EnergyChangeAnimation(currentEnergy);
}

void EnergySystemUIHandler::EnergyChangeAnimation(float currentEnergy) {
    if (currentEnergy == _lastEnergyAmount) {
        return;
    }
    // One label serves all changes, so a running animation has to end first; its completion would
    // otherwise hide the new text.
    if (_textSeq.IsActive()) {
        _textSeq.Kill();
    }
    const float delta = currentEnergy - _lastEnergyAmount;
    // Stored even when there is no label to animate, so the next difference starts from the right
    // amount: 40 to 37.5 gives "-2.5", then 38.5 gives "+1".
    _lastEnergyAmount = currentEnergy;
    Engine::TextLabel* const text = animationText.Get();
    if (text == nullptr) {
        return;
    }
    text->SetText(FormatDelta(delta));
    // The previous animation left the label displaced, so it is put back on the amount text.
    if (const Engine::TextLabel* const amount = remainingEnergyText.Get()) {
        text->transform()->set_position(amount->transform()->position());
    }
    // Full alpha also undoes the fade of the previous run.
    text->set_color(delta > 0 ? Engine::Color(0, 1, 0, 1) : Engine::Color(1, 0, 0, 1));
    text->gameObject()->SetActive(true);
    const float                          startY = text->transform()->position().y;
    const float                          target = startY - static_cast<float>(Engine::Screen::height() / 20);
    const Engine::Ref<Engine::TextLabel> floating(text);
    _textSeq = Tweening::Tweens::Sequence();
    // The fade waits 0.5 s and lasts 1 s, so it ends together with the 1.5 s move; then the label
    // is hidden.
    _textSeq.Append(Tweening::DOLocalMoveY(text->transform(), target, 1.5f))
        .Join(Tweening::DOFade(text, 0.0f, 1.0f).SetDelay(0.5f))
        .OnComplete([floating]() {
            if (Engine::TextLabel* const shown = floating.Get()) {
                shown->gameObject()->SetActive(false);
            }
        });
}

void EnergySystemUIHandler::StopCountdown() {
    if (_countdown.has_value()) {
        StopCoroutine(*_countdown);
        _countdown.reset();
    }
}

void EnergySystemUIHandler::Refresh(const MetaKit::Energy& energy) {
    // Kept as a copy because RefillTimer reads it after this call.
    _lastEnergy = energy;
    const EnergySystemManager* const manager = _energySystemManager.Get();
    if (manager == nullptr) {
        return;
    }
    UpdateRemainingEnergy(manager->CurrentEnergyAmount(), manager->MaxEnergy());
    // At most one countdown may run: two would both decrement _reminingSec, and the time would
    // fall twice as fast.
    StopCountdown();
    if (IsMax()) {
        if (Engine::TextLabel* const text = energyRefillText.Get()) {
            text->SetText("MAX");
        }
        return;
    }
    if (gameObject()->activeInHierarchy()) {
        _countdown = StartCoroutine(RefillTimer());
    }
}

Engine::Routine EnergySystemUIHandler::RefillTimer() {
    // Both times come from the same record, so the device's clock plays no part: a refill at 1000
    // with the record at 940 leaves 60 seconds.
    _reminingSec = _lastEnergy.has_value() ? _lastEnergy->NextRefillTimeSec - _lastEnergy->CurrentTimeSec : 0;
    if (_reminingSec <= 0) {
        // A record already due: a second before asking again, so a kit that answers at once with
        // the same record is not asked every frame.
        co_await Engine::WaitForSeconds(1.0f);
    }
    while (true) {
        if (_reminingSec <= 0) {
            // Cleared before the refresh, because an answer that arrives during the call reaches
            // Refresh, and StopCountdown would then stop the routine that is still running here.
            _countdown.reset();
            if (EnergySystemManager* const manager = _energySystemManager.Get()) {
                manager->RefreshSystem();
            }
            co_return;
        }
        if (Engine::TextLabel* const text = energyRefillText.Get()) {
            // Checked on each pass because a grant can fill the pool in mid-countdown, and
            // OnEnergyAmountChange does not touch this label.
            text->SetText(IsMax()
                              ? std::string("MAX")
                              : Extensions::GeneralExtensions::FormatTime(static_cast<int>(_reminingSec)));
        }
        co_await Engine::WaitForSeconds(1.0f);
        // Starting from 3, the label shows 3, 2 and 1 for a second each, and the refresh is asked
        // for at 0.
        --_reminingSec;
    }
}

}  // namespace QuorVella
