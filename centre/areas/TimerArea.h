#pragma once

#include "centre/areas/InteractableArea.h"
#include "centre/areas/interfaces/IMovementProvider.h"
#include "centre/areas/interfaces/ITimerArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "centre/player/PlayerController.h"
#include "foundation/animation/SoundExtensions.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace QuorVella::Scripts::Areas {

// An area that fills over its time cost (seconds) while the player stands still on it, in steps of
// cost / interactCount, with a rising-pitch sound; leaving restarts it (the concrete areas reset
// their timer in ResetData) and completing clears InInteract, so the player steps off and on to use
// it again.
//
// One timed process runs per area at a time: an entry while one runs starts none, and the running
// one goes on for the new stay. A step that began before the player left does not count once he
// is back: its time belongs to the stay that ended. So a fill completes once.
template <class T>
class TimerArea : public InteractableArea<T>, public ITimerArea {
    using Base = InteractableArea<T>;

public:
    static constexpr int CHECK_FREQUENCY = 100;  // milliseconds between checks while the player moves

    void Reflect(Engine::Fields& fields) override {
        Base::Reflect(fields);
        if (fields.BeginObject("soundDatas")) {
            fields.Field("SoundDelay", soundDatas.SoundDelay);
            fields.Field("MaxPitch", soundDatas.MaxPitch);
            fields.Field("DefaultPitch", soundDatas.DefaultPitch);
            fields.Field("PitchAmount", soundDatas.PitchAmount);
            fields.EndObject();
        }
    }

    // ITimerArea
    float TimeCost() const override { return cost; }
    float RemainingTime() const override { return _remainingTime; }
    void  set_RemainingTime(float value) override { _remainingTime = value; }

    void Awake() override {
        Base::Awake();
        cost = GetCost();
        _audioSource.Reset(this->template GetComponent<Engine::AudioSource>());
    }

    // The first frame.
    void Start() override {
        _remainingTime = cost;
        if (Interfaces::IUIUpdate* const ui = UIUpdate.Get()) {
            ui->UpdateSlider(0, cost);
        }
        this->ResetData();
    }

    void OnEnter(Engine::Collider* other) override {
        Base::OnEnter(other);
        PlayerMovement::PlayerController* const player =
            other != nullptr ? other->template GetComponent<PlayerMovement::PlayerController>() : nullptr;
        if (player == nullptr) {
            return;
        }
        MovementProvider = player->MovementProvider;
        StartProcess(Engine::Ref<PlayerMovement::PlayerController>(player), this->destroyCancellationToken())
            .Forget();
    }

    void OnExit(Engine::Collider* other) override {
        Base::OnExit(other);
        if (other == nullptr || other->template GetComponent<PlayerMovement::PlayerController>() == nullptr) {
            return;
        }
        MovementProvider = nullptr;
        ++_stays;
        this->ResetData();
    }

    Engine::Task<void> SpendTime(float amount) override {
        if (_remainingTime <= 0) {
            co_return;
        }
        const uint64_t stay = _stays;
        bool           cancelled = false;
        try {
            co_await Engine::Owned(this, Engine::Delay(static_cast<int64_t>(amount * 1000.0f),
                                                       this->destroyCancellationToken()));
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        }
        if (cancelled || stay != _stays) {
            co_return;
        }
        _remainingTime -= amount;
        if (Interfaces::IUIUpdate* const ui = UIUpdate.Get()) {
            ui->UpdateSlider(cost - _remainingTime, cost);
        }
        if (_remainingTime <= 0) {
            co_await Engine::Owned(this, OnCompleteAsync());
        }
    }

    bool InProgress() const { return _inProgress; }
    bool MakingSound() const { return _makingSound; }

    float                                          cost = 0;  // seconds
    Engine::Ref<Interfaces::IUIUpdate>             UIUpdate;  // the concrete area itself
    std::shared_ptr<Interfaces::IMovementProvider> MovementProvider;
    Extensions::SoundPitchData                     soundDatas;

protected:
    virtual float GetCost() = 0;

    Engine::Task<void> OnCompleteAsync() {
        this->InInteract = false;
        co_await Engine::Owned(this, this->OnComplete());
    }

    float                            _remainingTime = 0;
    Engine::Ref<Engine::AudioSource> _audioSource;
    bool                             _makingSound = false;
    bool                             _inProgress = false;  // a timed process runs
    uint64_t                         _stays = 0;           // counts the player's leaves

private:
    bool IsMoving() const {
        const std::shared_ptr<Interfaces::IMovementProvider> movement = MovementProvider;
        return movement != nullptr && movement->IsMoving();
    }
    static bool CanInteract(const Engine::Ref<PlayerMovement::PlayerController>& player) {
        const PlayerMovement::PlayerController* const controller = player.Get();
        return controller != nullptr && controller->CanInteract;
    }

    Engine::Task<void> StartProcess(Engine::Ref<PlayerMovement::PlayerController> player,
                                    Engine::CancellationToken                     token) {
        if (this->_isLocked || _inProgress) {
            co_return;
        }
        _inProgress = true;
        std::exception_ptr failure;
        try {
            co_await Engine::Owned(this, RunSteps(player, token));
        } catch (...) {
            failure = std::current_exception();
        }
        _makingSound = false;
        _inProgress = false;
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    Engine::Task<void> RunSteps(Engine::Ref<PlayerMovement::PlayerController> player,
                                Engine::CancellationToken                     token) {
        while (_remainingTime > 0 && this->InInteract && CanInteract(player)) {
            if (IsMoving()) {
                co_await Engine::Owned(this, Engine::Delay(CHECK_FREQUENCY, token));
                continue;
            }
            const float step = std::min(_remainingTime, cost / static_cast<float>(this->interactCount));
            if (Quorvella::Systems::Sound::SoundManager::IsSoundsActive && !_makingSound &&
                this->isActiveAndEnabled()) {
                this->StartCoroutine(SoundCoro());
            }
            // A step of nothing would never end the fill (a cost of 0 with time left).
            if (!(step > 0)) {
                break;
            }
            co_await Engine::Owned(this, SpendTime(step));
        }
    }

    Engine::Routine SoundCoro() {
        _makingSound = true;
        if (Engine::AudioSource* const source = _audioSource.Get()) {
            source->set_pitch(soundDatas.DefaultPitch);
        }
        while (true) {
            if (!this->InInteract || IsMoving()) {
                _makingSound = false;
                co_return;
            }
            if (Engine::AudioSource* const source = _audioSource.Get()) {
                if (source->clip() != nullptr) {
                    source->PlayOneShot(source->clip());
                }
                Extensions::SoundExtensions::PitchSound(source, soundDatas.PitchAmount, soundDatas.MaxPitch);
            }
            co_await Engine::WaitForSeconds(soundDatas.SoundDelay);
        }
    }
};

}  // namespace QuorVella::Scripts::Areas
