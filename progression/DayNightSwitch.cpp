/*
 * Ends the night when the player has stood long enough on the area, or at once through Interact.
 * The object is inactive by day; the clock's night signal activates it, enabling it refills the
 * time, and both endings raise OnInteract before hiding it again.
 */
#include "progression/DayNightSwitch.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/HapticType.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergySystemManager.h"
#include "shop/AdsManager.h"
#include "tutorials/TutorialSteps.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(DayNightSwitch);

void DayNightSwitch::Reflect(Engine::Fields& fields) {
    Base::Reflect(fields);
    fields.Field("time", time);
}

void DayNightSwitch::Awake() {
    UIUpdate.Reset(this);
    Base::Awake();
    // The subscription lasts until OnDestroy, not until the object is disabled: a hidden switch
    // must still hear the night start to show itself.
    _nightStartToken = DayNightCycle::OnNightStart.Subscribe([this] { OnNightStart(); },
                                                             gameObject()->SharedComponent(this));
    if (DayNightCycle::IsOnDay()) {
        Hide();
    }
}

void DayNightSwitch::OnEnable() {
    Base::OnEnable();
    ResetData();
}

void DayNightSwitch::Start() {
    Base::Start();
    Quorvella::Tutorial::AnnounceTarget(DayNightTutorialId, transform());
}

void DayNightSwitch::OnDestroy() {
    // The signal is static, so clearing it drops the subscribers of every object, not just this
    // one's.
    OnInteract.Clear();
    DayNightCycle::OnNightStart.Unsubscribe(_nightStartToken);
    Base::OnDestroy();
}

void DayNightSwitch::OnEnter(Engine::Collider* other) {
    const bool player =
        other != nullptr && other->GetComponent<Scripts::PlayerMovement::PlayerController>() != nullptr;
    const General::GameManager* const host = General::GameManager::Instance();
    EnergySystemManager* const energy = host != nullptr ? host->GetSystem<EnergySystemManager>() : nullptr;
    // The energy question comes last, so it is asked for a player only; other colliders go on to
    // the base class.
    if (player && energy != nullptr && energy->CanShowNotEnoughEnergy()) {
        return;
    }
    Base::OnEnter(other);
}

void DayNightSwitch::ResetData() {
    _remainingTime = time;
    cost = GetCost();
    // With time at 5 the slider starts at 5 - 5 = 0 of 5.
    UpdateSlider(cost - _remainingTime, cost);
}

Engine::Task<void> DayNightSwitch::OnComplete() {
    OnInteract.Invoke();
    Hide();
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>()) {
            haptics->Play(Systems::Haptic::HapticType::Heavy);
        }
    }
    co_return;
}

void DayNightSwitch::OnNightStart() {
    gameObject()->SetActive(true);
}

// Raises the same signal as a finished wait, but plays no haptic.
void DayNightSwitch::Interact() {
    OnInteract.Invoke();
    if (AdsManager* const ads = AdsManager::Instance()) {
        ads->ShowInterstitialOnNight();
    }
    Hide();
}

void DayNightSwitch::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace QuorVella
