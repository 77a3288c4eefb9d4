/*
 * Shows a paid cash step as flying bills, a repeated coin sound and light haptic ticks. A step
 * refills _remainingSoundTime, starts the sound flow if none is running, then spawns its bills.
 * SoundAsync counts that time down frame by frame, while PitchAsync, started by it, plays for as
 * long as time is left. The two flows share only that counter, so a further step prolongs a
 * running sound instead of starting a second one.
 */
#include "centre/wallet/ResourceFeedback.h"

#include "centre/core/ItemDropper.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/Poolable.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/tween/TransformShortcuts.h"

namespace QuorVella {

using Quorvella::InteractionSystems::ResourceType;

ResourceFeedback::ResourceFeedback(Engine::Ref<Engine::AudioSource> audioSource,
                                   Engine::CancellationToken        token)
    : _audioSource(std::move(audioSource)), _token(std::move(token)) {}

ObjectPools::Poolable<Engine::Transform>* ResourceFeedback::MoneyPool() {
    // The lookup is repeated while the reference is empty, so a pool that appears later is still
    // found.
    if (_moneyPool == nullptr) {
        const General::GameManager* const host = General::GameManager::Instance();
        auto* const                       pools =
            host != nullptr ? host->GetSystem<Quorvella::Systems::Pool::PoolManager>() : nullptr;
        if (pools == nullptr) {
            return nullptr;
        }
        _moneyPool.Reset(
            pools->AccessPoolWithType<Engine::Transform>(Quorvella::Systems::Pool::PoolType::Money));
    }
    return _moneyPool.Get();
}

Systems::Haptic::HapticSystem* ResourceFeedback::Haptics() {
    if (_hapticSystem == nullptr) {
        if (const General::GameManager* const host = General::GameManager::Instance()) {
            _hapticSystem.Reset(host->GetSystem<Systems::Haptic::HapticSystem>());
        }
    }
    return _hapticSystem.Get();
}

Engine::Task<void> ResourceFeedback::DisplayResourceChangeAnimation(glm::vec3    fromPosition,
                                                                    glm::vec3    toPosition,
                                                                    ResourceType resourceType) {
    if (resourceType != ResourceType::Money) {
        return Engine::Task<void>::CompletedTask();
    }
    return DisplayMoneyAsync(fromPosition, toPosition);
}

Engine::Task<void> ResourceFeedback::DisplayMoneyAsync(glm::vec3 fromPosition, glm::vec3 toPosition) {
    // Held in the coroutine frame, this keeps the object alive across the waits even if its other
    // owners let go.
    const std::shared_ptr<ResourceFeedback> self = shared_from_this();
    // Sets the time rather than adding to it: a step arriving with 0.1 s left brings it to 0.3 s,
    // not 0.4 s. It must come before SoundAsync, whose loop ends at once when no time is left.
    _remainingSoundTime = SOUND_RESET_TIME;
    if (Quorvella::Systems::Sound::SoundManager::IsSoundsActive && !_makingSound) {
        SoundAsync().Forget();
    }
    for (int i = 0; i < BillCount; ++i) {
        SpawnBill(fromPosition, toPosition);
        // The wait also follows the last bill, so the task takes about 3 x 50 = 150 ms. A
        // cancelled token ends it here by exception, which is not caught in this method, and the
        // bills not yet spawned are dropped.
        co_await Engine::Delay(BillIntervalMs, _token);
    }
}

void ResourceFeedback::SpawnBill(glm::vec3 fromPosition, glm::vec3 toPosition) {
    ObjectPools::Poolable<Engine::Transform>* const pool = MoneyPool();
    if (pool == nullptr || pool->Pool == nullptr) {
        Engine::Debug::LogWarning(
            "ResourceFeedback found no Money pool in the scene's PoolManager: no bill flies.");
        return;
    }
    Engine::Transform* const bill = pool->Pool->Get();
    if (bill == nullptr) {
        return;
    }
    // Undoes the SetActive(false) a bill gets on landing, since the pool hands the same objects
    // out again.
    bill->gameObject()->SetActive(true);
    bill->set_position(fromPosition);
    // A reused bill still has its full size from the last flight, so it is shrunk to nothing
    // before it pops up to scale 1.
    bill->set_localScale(glm::vec3(0, 0, 0));
    Tweening::DOScale(bill, 1.0f, 0.4f).SetEase(Tweening::Ease::OutBack);
    // The landing callback holds these references instead of raw pointers, because the bill or the
    // pool may be destroyed during the flight. It does not capture this object, so a bill can land
    // after the feedback has gone.
    const Engine::Ref<Engine::Transform>                        billRef(bill);
    const Engine::Ref<ObjectPools::Poolable<Engine::Transform>> poolRef(pool);
    Quorvella::Core::ItemDropper::Drop(
        bill, toPosition, 0.4f, true, Tweening::Ease::InQuad, 2, 1, [billRef, poolRef]() {
            ObjectPools::Poolable<Engine::Transform>* const owner = poolRef.Get();
            Engine::Transform* const                        landed = billRef.Get();
            if (landed == nullptr) {
                return;
            }
            // Hidden before it is released, so a bill waiting in the pool is not seen lying at the
            // target. If the pool has gone, the bill just stays hidden.
            landed->gameObject()->SetActive(false);
            if (owner != nullptr && owner->Pool != nullptr) {
                owner->Pool->Release(billRef);
            }
        });
    const float turn = static_cast<float>(Engine::Random::Range(0, 180));
    Tweening::DORotate(bill, glm::vec3(0, turn, 0), 0.4f, Tweening::RotateMode::FastBeyond360);
}

Engine::Task<void> ResourceFeedback::SoundAsync() {
    const std::shared_ptr<ResourceFeedback> self = shared_from_this();
    // Raised before the first wait, so a step paid while this flow runs does not start another.
    _makingSound = true;
    PitchAsync().Forget();
    bool ended = false;
    while (_remainingSoundTime > 0 && !ended) {
        try {
            co_await Engine::NextFrame(_token);
        } catch (const Engine::OperationCanceledException&) {
            // Cancellation sets a flag instead of returning, so the clean-up below the loop still
            // runs.
            ended = true;
        }
        _remainingSoundTime -= Engine::Time::deltaTime();
    }
    // The last frame usually overshoots: 0.010 s left minus a 0.016 s frame gives -0.006, which is
    // put back to 0.
    if (_remainingSoundTime < 0) {
        _remainingSoundTime = 0;
    }
    _makingSound = false;
}

// Repeats sound and haptic tick every SoundDelay seconds. It never lowers the time itself: it
// relies on SoundAsync to run it down, and on its own cancelled wait to stop when the token ends.
Engine::Task<void> ResourceFeedback::PitchAsync() {
    const std::shared_ptr<ResourceFeedback> self = shared_from_this();
    if (Engine::AudioSource* const source = _audioSource.Get()) {
        source->set_pitch(_soundPitchData.DefaultPitch);
    }
    while (HasTime()) {
        if (Engine::AudioSource* const source = _audioSource.Get()) {
            if (source->clip() != nullptr) {
                source->PlayOneShot(source->clip());
            }
            // The pitch is raised after the play, so the first sound of a run starts at
            // DefaultPitch.
            Extensions::SoundExtensions::PitchSound(source, _soundPitchData.PitchAmount,
                                                    _soundPitchData.MaxPitch);
        }
        // Outside the audio test, so the ticks go on even when there is no audio source.
        if (Systems::Haptic::HapticSystem* const haptics = Haptics()) {
            haptics->Play(Systems::Haptic::HapticType::Light);
        }
        bool cancelled = false;
        try {
            // Seconds to milliseconds, rounded to the nearest by the added half: 0.0996 s becomes
            // 100.1 and is cut to 100, where a plain cast would give 99.
            co_await Engine::Delay(static_cast<int64_t>(_soundPitchData.SoundDelay * 1000.0f + 0.5f), _token);
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        }
        if (cancelled) {
            co_return;
        }
    }
}

}  // namespace QuorVella
