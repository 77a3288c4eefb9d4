#pragma once

#include "centre/areas/InteractableArea.h"
#include "centre/areas/ResourceType.h"
#include "centre/areas/interfaces/IMovementProvider.h"
#include "centre/areas/interfaces/IPlayerProvider.h"
#include "centre/areas/interfaces/IResource.h"
#include "centre/areas/interfaces/IResourceFeedback.h"
#include "centre/areas/interfaces/ISpendArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/BoosterConfig.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/Color.h"
#include "platform/engine/Errors.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/achievements/AchievementManager.h"

#include <algorithm>
#include <memory>

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Areas {

// An area paid in steps while the player stands still on it, until its cost is covered. Each still
// check takes one step of min(cost / interactCount, what the player holds, what remains); nothing
// is taken while he moves (the check comes again every 250 ms), while he may not interact, or once
// he left. One spend process runs per area at a time: it ends when the player moves off, may no
// longer interact, runs short (the area shakes and its text flashes red), when the area hands the
// choice to the spend-area popup, or when the area completes without being given a new price.
// Whatever ends it, an error of a step included, the area is ready for the next entry.
template <class T>
class SpendArea : public InteractableArea<T>, public Interfaces::ISpendArea {
    using Base = InteractableArea<T>;

public:
    static constexpr int CHECH_FREQUENCY = 250;  // milliseconds between checks while the player moves

    void Reflect(Engine::Fields& fields) override {
        Base::Reflect(fields);
        fields.Field("costText", costText);
        fields.Field("resourceType", resourceType);
    }

    // ISpendArea
    float Cost() const override { return cost; }
    float RemainingCost() const override { return _remainingCost; }
    void  set_RemainingCost(float value) override { _remainingCost = value; }

    void Awake() override {
        Base::Awake();
        cost = GetCost();
    }

    // The first frame.
    void Start() override {
        this->ResetData();
        _startPos = this->transform()->localPosition();
    }

    void OnEnter(Engine::Collider* other) override {
        Base::OnEnter(other);
        PlayerMovement::PlayerController* const player =
            other != nullptr ? other->template GetComponent<PlayerMovement::PlayerController>() : nullptr;
        if (player == nullptr) {
            return;
        }
        MovementProvider = player->MovementProvider;
        PlayerProvider = player->PlayerProvider;
        ResourceFeedback = player->ResourceFeedback;
        StartProcess(Engine::Ref<PlayerMovement::PlayerController>(player), this->destroyCancellationToken())
            .Forget();
    }

    void OnExit(Engine::Collider* other) override {
        Base::OnExit(other);
        if (other != nullptr && other->CompareTag("Player")) {
            ClearPlayerData();
        }
    }

    // One paid step (public: the spend-area popup pays gem steps through it).
    Engine::Task<void> SpendResource(float amount) override {
        SetRemainingData(static_cast<int>(amount));
        _remainingCost -= amount;
        if (amount > 0) {
            const std::shared_ptr<Interfaces::IResourceFeedback> feedback = ResourceFeedback;
            const std::shared_ptr<Interfaces::IPlayerProvider>   player = PlayerProvider;
            if (feedback != nullptr) {
                const glm::vec3 from =
                    (player != nullptr ? player->GetCurrentPosition() : this->transform()->position()) +
                    glm::vec3(0, 2, 0);
                co_await Engine::Owned(this, feedback->DisplayResourceChangeAnimation(
                                                 from, this->transform()->position(), resourceType));
            }
        }
        if (Resource != nullptr) {
            Resource->Deduct(amount);
        }
        if (Interfaces::IUIUpdate* const ui = UIUpdate.Get()) {
            ui->UpdateSlider(cost - _remainingCost, cost);
            ui->UpdateText(amount > 0 ? Interfaces::IUITextUpdate::ShortTheMoneyText(_remainingCost)
                                      : "FREE");
        }
        if (_remainingCost <= 0) {
            co_await Engine::Owned(this, OnCompleteAsync());
        }
    }

    bool InProgress() const { return _inProgress; }

    Engine::Ref<Engine::TextLabel>                 costText;
    float                                          cost = 0;
    std::shared_ptr<Interfaces::IResource>         Resource;
    std::shared_ptr<Interfaces::IResourceFeedback> ResourceFeedback;
    std::shared_ptr<Interfaces::IPlayerProvider>   PlayerProvider;
    std::shared_ptr<Interfaces::IMovementProvider> MovementProvider;
    Engine::Ref<Interfaces::IUIUpdate>             UIUpdate;  // the concrete area itself
    Quorvella::InteractionSystems::ResourceType    resourceType =
        Quorvella::InteractionSystems::ResourceType::Money;

protected:
    virtual float GetCost() = 0;
    // Records a paid step (whole units).
    virtual void SetRemainingData(int value) = 0;
    // What is left to pay.
    virtual float GetRemainingData() = 0;
    // Hands the choice of resource to the player.
    virtual void SetSpendAreaPopUp() = 0;

    void ClearPlayerData() {
        MovementProvider = nullptr;
        PlayerProvider = nullptr;
        ResourceFeedback = nullptr;
    }

    Engine::Task<void> OnCompleteAsync() {
        this->ResetData();
        co_await Engine::Owned(this, this->OnComplete());
    }

    void OnNotEnoughResource() {
        if (const General::GameManager* const host = General::GameManager::Instance()) {
            // The chip rain comes to a player short of cash for what is left to pay.
            if (resourceType == Quorvella::InteractionSystems::ResourceType::Money && _remainingCost > 0) {
                if (auto* const boosters = host->template GetSystem<Managers::BoosterManager>()) {
                    boosters->DirectlyBoosterRelocation(QuorVella::BoosterType::ChipRain);
                }
            }
            if (auto* const haptics = host->template GetSystem<QuorVella::Systems::Haptic::HapticSystem>()) {
                haptics->Play(QuorVella::Systems::Haptic::HapticType::Failure);
            }
            if (auto* const sounds = host->template GetSystem<Quorvella::Systems::Sound::SoundManager>()) {
                sounds->PlaySound("DeviceBroken", 0.05f);
            }
        }
        Engine::Transform* const own = this->transform();
        const glm::vec3          startPos = _startPos;
        Tweening::DOShakePosition(own, 0.4f, glm::vec3(0.22f, 0, 0.22f), 20, 90, false, true)
            .OnComplete([own, startPos]() { own->set_localPosition(startPos); });
        if (Engine::TextLabel* const text = costText.Get()) {
            Tweening::DOColor(text, Engine::Color(1, 0, 0, 1), 0.15f).OnComplete([text]() {
                Tweening::DOColor(text, Engine::Color(1, 1, 1, 1), 0.5f).SetDelay(0.1f);
            });
        }
    }

    float     _remainingCost = 0;
    bool      _inProgress = false;  // a spend process runs
    float     _spentInRun = 0;      // what the running process has paid so far
    glm::vec3 _startPos{0, 0, 0};   // the local position on the first frame

private:
    static bool CanInteract(const Engine::Ref<PlayerMovement::PlayerController>& player) {
        const PlayerMovement::PlayerController* const controller = player.Get();
        return controller != nullptr && controller->CanInteract;
    }

    Engine::Task<void> StartProcess(Engine::Ref<PlayerMovement::PlayerController> player,
                                    Engine::CancellationToken                     token) {
        if (_inProgress) {
            co_return;
        }
        _inProgress = true;
        _spentInRun = 0;
        std::exception_ptr failure;
        try {
            co_await Engine::Owned(this, RunSteps(player, token));
        } catch (...) {
            failure = std::current_exception();
        }
        // Cleared on every way out: an area whose step failed stays usable for the rest of the scene.
        // A destroyed area unwinds here while it still exists (its destroy token is cancelled first).
        _inProgress = false;
        Managers::AchievementManager::Report(AchievementProgressionType::SpendMoney,
                                             static_cast<int64_t>(_spentInRun));
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    Engine::Task<void> RunSteps(Engine::Ref<PlayerMovement::PlayerController> player,
                                Engine::CancellationToken                     token) {
        while (_remainingCost >= 0 && this->InInteract && CanInteract(player)) {
            const std::shared_ptr<Interfaces::IMovementProvider> movement = MovementProvider;
            if (movement != nullptr && movement->IsMoving()) {
                co_await Engine::Owned(this, Engine::Delay(CHECH_FREQUENCY, token));
                continue;
            }
            if (resourceType == Quorvella::InteractionSystems::ResourceType::GemAndAds) {
                SetSpendAreaPopUp();
                break;
            }
            if (Resource == nullptr || !Resource->HasResource()) {
                OnNotEnoughResource();
                break;
            }
            const float perStep = StepSize();
            const float step = std::min({perStep, Resource->CurrentAmount(), _remainingCost});
            co_await Engine::Owned(this, SpendResource(step));
            _spentInRun += step;
            // A completion leaves the remaining cost at 0 or below, unless it gave the area a new
            // price: then the same process pays that one too.
            if (_remainingCost <= 0) {
                break;
            }
        }
    }

    float StepSize() const { return cost / static_cast<float>(this->interactCount); }
};

}  // namespace QuorVella::Scripts::Areas
