/*
 * Moves cash from the map's pile into the wallet while a collector stands in the trigger. Entering
 * stores the collector and starts an async loop, which takes a batch when the collector is waiting
 * and the pile has bills, and otherwise checks again after a delay. Leaving reports the visit and
 * clears the collector, which is what ends the loop at its next check. A sound coroutine runs
 * beside the batches and stops by itself once nothing can be collected.
 */
#include "centre/tokens/MoneyTakeArea.h"

#include "centre/player/ICashCollector.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "rewards/achievements/AchievementManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tutorials/TutorialSteps.h"

#include <algorithm>

namespace TokenAndMoneySystem {

using QuorVella::Systems::Haptic::HapticSystem;
using QuorVella::Systems::Haptic::HapticType;

ENGINE_REGISTER_COMPONENT(MoneyTakeArea);

void MoneyTakeArea::Awake() {
    _audioSource = GetComponent<Engine::AudioSource>();
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        _hapticSystem = host->GetSystem<HapticSystem>();
    }
}

void MoneyTakeArea::Start() {
    if (const std::shared_ptr<QuorVella::SceneSystem> scenes = _sceneSystem.Get()) {
        // The name labels the report sent on exit; it is empty when the scene has none.
        _moneyId = scenes->SceneCashName().value_or("");
    }
    Quorvella::Tutorial::AnnounceTarget(CashCollectTutorialId, transform());
}

void MoneyTakeArea::OnDisable() {
    // Left set, the flag would keep TakeMoney from starting the sound after the area is enabled
    // again.
    _makingSound = false;  // the engine stops the routine with the object
}

ICashCollector* MoneyTakeArea::LastCollector() const {
    // A destroyed collector reads as none, so the taking loop ends even if no exit is ever
    // signalled.
    return _lastCollectorOwner.Get() != nullptr ? _lastCollector : nullptr;
}

void MoneyTakeArea::OnTriggerEnter(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    ICashCollector* const collector = other->gameObject()->GetComponent<ICashCollector>();
    if (collector == nullptr) {
        return;
    }
    _lastCollector = collector;
    _lastCollectorOwner = dynamic_cast<Engine::Component*>(collector);
    // -1 means that no bill has been taken in this visit; AddMoneyToPocket replaces it with the
    // count before the first one.
    _stackBeforePlayerGet = -1;
    StartTakingCash();
}

void MoneyTakeArea::OnTriggerExit(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    ICashCollector* const collector = other->gameObject()->GetComponent<ICashCollector>();
    // Someone other than the current collector leaving does not end the visit.
    if (collector == nullptr || collector != LastCollector()) {
        return;
    }
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = _analyticsSystem.Get()) {
        const MoneyBale* const pile = TokenExchange::MoneyBaleOfMap();
        const int32_t          left = pile != nullptr ? pile->ItemCount() : 0;
        // If nothing was taken, the count before equals the count left. With 10 bills at first and
        // 4 taken, the report says 50 before, 20 taken and 30 left; bills that land during the
        // visit raise only the last figure.
        const int32_t          before = _stackBeforePlayerGet >= 0 ? _stackBeforePlayerGet : left;
        analytics->TransferMoney(before * MoneyBale::CashPerBill, _takenMoneyOneTime,
                                 left * MoneyBale::CashPerBill, _moneyId);
    }
    _lastCollector = nullptr;
    _lastCollectorOwner = nullptr;
    _stackBeforePlayerGet = -1;
    // Reported before the reset below, which starts the next visit's sum at 0.
    Managers::AchievementManager::Report(AchievementProgressionType::CollectMoney, _takenMoneyOneTime);
    _takenMoneyOneTime = 0;
}

void MoneyTakeArea::StartTakingCash() {
    TakingLoopAsync().Forget();
}

Engine::Task<void> MoneyTakeArea::TakingLoopAsync() {
    // The task is forgotten by its starter, so nobody else would see an exception; cancellation is
    // the normal end when the area is destroyed.
    try {
        while (LastCollector() != nullptr) {
            if (CanCollect()) {
                Engine::Task<void> take = TakeMoney();
                co_await Engine::Owned(this, take);
            } else {
                Engine::Task<void> wait = Engine::Delay(CHECK_FREQUENCY, destroyCancellationToken());
                co_await Engine::Owned(this, wait);
            }
        }
    } catch (const Engine::OperationCanceledException&) {
        // The area went away.
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("MoneyTakeArea: taking cash failed: {}", error.what());
    }
}

bool MoneyTakeArea::CanCollect() const {
    const ICashCollector* const collector = LastCollector();
    const MoneyBale* const      pile = TokenExchange::MoneyBaleOfMap();
    // The collector must be waiting, so cash is not taken while it merely passes through.
    return collector != nullptr && collector->IsWaiting() && pile != nullptr && pile->HasItem();
}

Engine::Task<void> MoneyTakeArea::TakeMoney() {
    // One coroutine spans many batches; the flag stops each new batch from starting another on top
    // of it.
    if (Quorvella::Systems::Sound::SoundManager::IsSoundsActive && !_makingSound &&
        _audioSource.Get() != nullptr) {
        StartCoroutine(SoundCoro());
    }
    // Each pass can take more than one bill, since MoneyDumping also removes the upper bills above
    // the visible one. The batch stops early when the pile runs out, and that completes the
    // tutorial step.
    for (int32_t i = 0; i < CASH_TAKEN_AT_ONCE; ++i) {
        AddMoneyToPocket();
        const MoneyBale* const pile = TokenExchange::MoneyBaleOfMap();
        if (pile == nullptr || !pile->HasItem()) {
            Quorvella::Tutorial::CompleteSpecificTutorial(CashCollectTutorialId);
            break;
        }
    }
    Engine::Task<void> wait = Engine::Delay(CASH_DELAY, destroyCancellationToken());
    co_await Engine::Owned(this, wait);
}

void MoneyTakeArea::AddMoneyToPocket() {
    const ICashCollector* const collector = LastCollector();
    MoneyBale* const            pile = TokenExchange::MoneyBaleOfMap();
    if (collector == nullptr || pile == nullptr) {
        return;
    }
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    if (wallet == nullptr) {
        // Bills taken now would be lost: they stay on the pile.
        Engine::Debug::LogError("MoneyTakeArea found no wallet; the pile keeps its cash.");
        return;
    }
    // Only the first take of a visit records the count, before any bill leaves the pile.
    if (_stackBeforePlayerGet < 0) {
        _stackBeforePlayerGet = pile->ItemCount();
    }
    // Nothing is awaited between taking the bills and granting their cash, so no other step of the
    // loop can come between the two.
    const int32_t cash = pile->MoneyDumping(collector->PocketPosition());
    if (cash <= 0) {
        return;
    }
    wallet->GrantCash(cash);
    _takenMoneyOneTime += cash;
    QuorVella::CentreRunCounters::Current().cashCollected += cash;
}

Engine::Routine MoneyTakeArea::SoundCoro() {
    _makingSound = true;
    if (Engine::AudioSource* const source = _audioSource.Get()) {
        // Each run of sounds starts again from the default pitch.
        source->set_pitch(_soundPitchData.DefaultPitch);
    }
    while (true) {
        if (!CanCollect()) {
            // Cleared before returning, so the next batch can start a new run.
            _makingSound = false;
            co_return;
        }
        if (Engine::AudioSource* const source = _audioSource.Get()) {
            source->PlayOneShot(source->clip());
            // Raised after the sound is started, up to the maximum: from 1.0 in steps of 0.1 with
            // a maximum of 1.2, the pitches set are 1.0, 1.1, 1.2 and then 1.2 again.
            source->set_pitch(
                std::min(source->pitch() + _soundPitchData.PitchAmount, _soundPitchData.MaxPitch));
        }
        if (HapticSystem* const haptics = _hapticSystem.Get()) {
            haptics->Play(HapticType::Selection);
        }
        co_await Engine::WaitForSeconds{_soundPitchData.SoundDelay};
    }
}

}  // namespace TokenAndMoneySystem
