#pragma once

#include "centre/CentreRunCounters.h"

#include "foundation/animation/SoundExtensions.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstdint>
#include <string>

namespace Engine {
class AudioSource;
class Collider;
class Component;
}  // namespace Engine

class CustomGameAnalyticsSystem;

namespace QuorVella {
class SceneSystem;
}  // namespace QuorVella

class ICashCollector;

namespace QuorVella::Systems::Haptic {
class HapticSystem;
}  // namespace QuorVella::Systems::Haptic

namespace TokenAndMoneySystem {

// The pick-up area beside the cash pile: while the player stands still in it, bills jump from the
// pile into his pocket, ten every 25 ms, 5 cash each, into the wallet. When he leaves, the stay is
// reported to analytics: the pile's cash before his first take (as it is then when he took
// nothing), the cash he took and the pile's cash left.
class MoneyTakeArea final : public Engine::Behaviour {
    ENGINE_COMPONENT("MoneyTakeArea")

public:
    static constexpr const char* CashCollectTutorialId = "CashCollectTutorial";
    static constexpr int64_t     CASH_DELAY = 25;        // ms between two takes
    static constexpr int64_t     CHECK_FREQUENCY = 200;  // ms between two looks while nothing is taken
    static constexpr int32_t     CASH_TAKEN_AT_ONCE = 10;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    void               StartTakingCash();
    Engine::Task<void> TakeMoney();
    void               AddMoneyToPocket();
    // The player is inside, stands still and the pile has a bill.
    bool CanCollect() const;

    // Cash taken during the current stay.
    int32_t TakenMoneyOneTime() const { return _takenMoneyOneTime; }
    // Cash taken from every pile since the process started (the run's report).
    static int64_t CashCollectedThisRun() { return QuorVella::CentreRunCounters::Current().cashCollected; }

private:
    Engine::Task<void> TakingLoopAsync();
    Engine::Routine    SoundCoro();
    ::ICashCollector*  LastCollector() const;

    std::string _moneyId;
    int32_t     _takenMoneyOneTime = 0;
    int32_t     _stackBeforePlayerGet = -1;                // bills at the stay's first take; -1: none yet
    Engine::Ref<Engine::Component>   _lastCollectorOwner;  // keeps the pointer's liveness
    ::ICashCollector*                _lastCollector = nullptr;
    Engine::Ref<Engine::AudioSource> _audioSource;
    bool                             _makingSound = false;
    Engine::Ref<QuorVella::Systems::Haptic::HapticSystem> _hapticSystem;
    QuorVella::Extensions::SoundPitchData                 _soundPitchData{0.11f, 1.2f, 0.8f, 0.02f};
    MetaKit::CachedSystem<QuorVella::SceneSystem>         _sceneSystem;
    MetaKit::CachedSystem<CustomGameAnalyticsSystem>      _analyticsSystem;
};

}  // namespace TokenAndMoneySystem
