/*
 * Runs a battery that is bought through a ledger entity and then loaded with energy cells. Init
 * binds the entity and the energy manager, and later ledger callbacks either put the purchase on
 * offer or open the bought battery. Both the Init path and the purchase path end in one setup
 * step, guarded by _isReady, which subscribes to energy changes and starts the UI. Loading settles
 * wallet and energy at once in ExchangeCell; the flying cells that follow are display only, but
 * they decide how long _isLoading refuses another load.
 */
#include "progression/EnergyBattery.h"

#include "centre/interaction_systems/FreeArea.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Tweening.h"
#include "progression/EnergyBatteryUI.h"
#include "progression/EnergySystemManager.h"
#include "progression/HudFlights.h"
#include "tutorials/TutorialSteps.h"

#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergyBattery);

namespace {

// The gap between two cells also sets the length of a load: 10 cells keep it busy for about 10 *
// 25 = 250 ms. Each cell flies for 0.7 + 0.3 = 1 second, so the last ones are still in the air
// when loading ends.
constexpr int64_t CellGapMs = 25;
constexpr int64_t OpenDelayMs = 250;
constexpr float   ScatterSeconds = 0.7f;
constexpr float   FlySeconds = 0.3f;
constexpr float   CellScale = 0.5f;

// The two effects are independent: a null sound skips only the sound, and a missing game manager
// skips both.
void Feedback(const char* sound, bool success) {
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const sounds = host->GetSystem<Quorvella::Systems::Sound::SoundManager>();
            sounds && sound) {
            sounds->PlaySound(sound, 0.05f);
        }
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>(); haptics && success) {
            haptics->Play(Systems::Haptic::HapticType::Success);
        }
    }
}

// Both parameters are taken by value because the coroutine goes on after the caller has returned.
Engine::Routine WhenReady(Engine::Ref<EnergySystemManager> manager, std::function<void()> then) {
    co_await Engine::WaitUntil{[manager] {
        const EnergySystemManager* const system = manager.Get();
        // A manager that has gone away also ends the wait, which would otherwise never finish; the
        // check below then keeps the callback from running.
        return system == nullptr || system->IsInitialized();
    }};
    if (manager.Get() != nullptr) {
        then();
    }
}

// One loaded cell: it scatters from above the player while it grows, then flies into the battery
// and is gone.
void FlyCellIntoBattery(Engine::Transform* cell, const glm::vec3& battery) {
    using namespace Tweening;
    auto randomAxis = [] { return Engine::Random::Range(-360.0f, 360.0f); };
    cell->set_localScale(glm::vec3(0.0f));
    cell->set_localEulerAngles(glm::vec3(randomAxis(), randomAxis(), randomAxis()));
    // The scatter point lies within 1 unit of the start on each axis. It is worked out once, as is
    // the battery position passed in, so a flight under way does not follow a battery that moves.
    const glm::vec3 scatter =
        cell->position() + glm::vec3(Engine::Random::Range(-1.0f, 1.0f), Engine::Random::Range(-1.0f, 1.0f),
                                     Engine::Random::Range(-1.0f, 1.0f));
    Tweens::Sequence()
        .Append(DOMove(cell, scatter, ScatterSeconds).SetEase(Ease::OutQuad))
        .Join(DOScale(cell, CellScale, ScatterSeconds))
        .Append(DOMove(cell, battery, FlySeconds).SetEase(Ease::Linear))
        .Join(DOScale(cell, CellScale, FlySeconds))
        .AppendCallback([object = Engine::Ref<Engine::GameObject>(cell->gameObject())] {
            // The cell is held through a Ref and looked up again here, since it may be gone before
            // its flight ends.
            if (Engine::GameObject* const gone = object.Get()) {
                Engine::Destroy(gone);
            }
        })
        .SetTarget(cell);
}

}  // namespace

void EnergyBattery::Reflect(Engine::Fields& fields) {
    fields.Field("interactableArea", interactableArea);
    fields.Field("cellRef", cellRef);
    fields.Field("animator", animator);
    fields.Field("batteryUI", batteryUI);
    fields.Field("matHandler", matHandler);
}

// A missing entity or missing data reads as level 0, the same as a battery not yet bought.
int32_t EnergyBattery::CurrentLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = _entity.Get();
    return entity != nullptr && entity->PavroEntityData() != nullptr ? entity->PavroEntityData()->Level : 0;
}

// Without a definition the maximum is 0, so the level 0 >= 0 test in OnEntityUpgradabilityChanged
// holds and no purchase is offered.
int32_t EnergyBattery::MaxLevel() const {
    const TembuPavro::Core::PavroEntity* const entity = _entity.Get();
    if (entity == nullptr || entity->PavroEntityData() == nullptr ||
        entity->PavroEntityData()->Definition == nullptr) {
        return 0;
    }
    return entity->PavroEntityData()->Definition->MaxLevels;
}

void EnergyBattery::Init(TembuPavro::Core::PavroEntity& entity) {
    _entity.Reset(&entity);
    // Must exist before OnEntityUpgradabilityChanged runs at the end of this method, which hands
    // its raw pointer to the buy area. The battery keeps ownership.
    _buyInteraction = std::make_unique<Quorvella::InteractionSystems::BuyInteraction>(*this);
    const General::GameManager* const host = General::GameManager::Instance();
    _energyManager.Reset(host != nullptr ? host->GetSystem<EnergySystemManager>() : nullptr);
    // An unbought battery stays hidden until the ledger says it can be bought; a bought one is set
    // up now or as soon as the manager is initialized.
    if (CurrentLevel() == 0) {
        if (Engine::Animator* const model = animator.Get()) {
            model->gameObject()->SetActive(false);
        }
    } else if (EnergySystemManager* const manager = _energyManager.Get()) {
        if (manager->IsInitialized()) {
            OnEnergyManagerInitalize();
        } else {
            StartCoroutine(WhenReady(_energyManager, [this] { OnEnergyManagerInitalize(); }));
        }
    } else {
        Engine::Debug::LogWarning("The energy battery " + entity.EntityId() +
                                  " found no EnergySystemManager in the scene; it loads nothing.");
    }
    if (entity.IsUpgradable()) {
        OnEntityUpgradabilityChanged();
    }
}

// Showing the model and making it solid are separate: with bought false the model appears but its
// collider is left as it was.
void EnergyBattery::ShowModel(bool bought) {
    Engine::Animator* const model = animator.Get();
    if (model == nullptr) {
        return;
    }
    model->gameObject()->SetActive(true);
    if (Engine::Collider* const collider = model->gameObject()->GetComponent<Engine::Collider>();
        collider && bought) {
        collider->set_enabled(true);
    }
}

void EnergyBattery::OnEntityUpgradabilityChanged() {
    // At level 0 the model is shown in its transparent look as a preview of what is for sale.
    if (CurrentLevel() == 0) {
        matHandler.SetTransparent();
    }
    ShowModel(CurrentLevel() >= 1);
    if (CurrentLevel() >= MaxLevel()) {
        // Bought: a battery has one purchase, so there is nothing more to offer.
        return;
    }
    if (Quorvella::InteractionSystems::FreeArea* const area = interactableArea.Get()) {
        area->gameObject()->SetActive(true);
        area->AssignInteraction(_buyInteraction.get());
        area->ResetData();
    }
}

void EnergyBattery::Upgrade() {
    UpgradeAsync().Forget();
}

Engine::Task<void> EnergyBattery::UpgradeAsync() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
        coordinator != nullptr ? coordinator->GetSystem<TembuPavro::Core::PavroSystem>() : nullptr;
    const TembuPavro::Core::PavroEntity* const entity = _entity.Get();
    if (ledger == nullptr || entity == nullptr) {
        throw Engine::InvalidOperationException("The energy battery found no ledger or entity to buy.");
    }
    // The id is copied so that the purchase does not depend on the entity pointer while it is
    // awaited. The tutorial step completes only after the await returns, so an upgrade that throws
    // leaves it pending.
    const std::string entityId = entity->EntityId();
    co_await Engine::Owned(this, ledger->UpgradeEntityAsync(entityId));
    Quorvella::Tutorial::CompletePendingTutorial(UnlockCenterBatteryId);
}

void EnergyBattery::Start() {
    Quorvella::InteractionSystems::FreeArea* const area = interactableArea.Get();
    Quorvella::Tutorial::AnnounceTarget(UnlockCenterBatteryId, area != nullptr ? area->transform() : nullptr);
    Quorvella::Tutorial::AnnounceTarget(ManuallyFillEnergyCellsId, transform());
}

void EnergyBattery::OnEntityUpgraded() {
    if (Quorvella::InteractionSystems::FreeArea* const area = interactableArea.Get()) {
        area->gameObject()->SetActive(false);
    }
    // Only the step from level 0 to 1 opens the battery; at another level just the buy area is
    // hidden.
    if (CurrentLevel() != 1) {
        return;
    }
    Feedback("DeviceOpen", true);
    ShowModel(true);
    // The flip is given the material handler along with the model; with no model to flip, the
    // default material is set directly.
    if (const Engine::Animator* const model = animator.Get()) {
        PlayUpgradeFlip(model->transform(), matHandler);
    } else {
        matHandler.SetDefault();
    }
    if (EnergySystemManager* const manager = _energyManager.Get();
        manager != nullptr && manager->IsInitialized()) {
        OnEnergyManagerInitalize();
    }
    OpenAnimationAsync().Forget();
}

Engine::Task<void> EnergyBattery::OpenAnimationAsync() {
    // If the battery is destroyed during the delay, the cancellation leaves this method before any
    // icon flies. The player is looked up afterwards, so the icons start from where the player
    // stands by then.
    co_await Engine::Owned(this, Engine::Delay(OpenDelayMs, destroyCancellationToken()));
    const General::GameManager* const host = General::GameManager::Instance();
    const Engine::Transform* const    player = host != nullptr ? host->PlayerTransform.Get() : nullptr;
    FlyIconsToHud(player != nullptr ? player->position() : transform()->position(),
                  &General::GameAssets::EnergySliderTransform,
                  Quorvella::Systems::Pool::PoolType::EnergyUIIcon, OpenIconCount, 2.0f, 1.0f);
}

void EnergyBattery::OnEnergyManagerInitalize() {
    EnergySystemManager* const manager = _energyManager.Get();
    // Init, its waiting coroutine and OnEntityUpgraded can each get here. A second pass would
    // overwrite _energyToken, and OnDestroy could then no longer remove the first subscription.
    if (manager == nullptr || _isReady) {
        return;
    }
    _isReady = true;
    ShowModel(true);
    _energyToken = manager->OnEnergyAmountChange.Subscribe([this](float) { OnEnergyAmountChange(); });
    // Called once by hand so that the animator matches the current amount without waiting for the
    // next change.
    OnEnergyAmountChange();
    if (EnergyBatteryUI* const ui = batteryUI.Get()) {
        ui->Initalize(manager, this);
    }
}

void EnergyBattery::OnEnergyAmountChange() {
    const EnergySystemManager* const manager = _energyManager.Get();
    if (Engine::Animator* const model = animator.Get(); model != nullptr && manager != nullptr) {
        // The produce animation runs while the pool is below its maximum: at 40 of 100 it is on,
        // at 100 of 100 it is off.
        model->SetBool(ProduceParameter, manager->CurrentEnergyAmount() < manager->MaxEnergy());
    }
}

void EnergyBattery::OnDestroy() {
    // _isReady tells whether a subscription was made, so a battery that was never set up has
    // nothing to remove.
    if (EnergySystemManager* const manager = _energyManager.Get(); manager != nullptr && _isReady) {
        manager->OnEnergyAmountChange.Unsubscribe(_energyToken);
    }
    _isReady = false;
}

bool EnergyBattery::ExchangeCell(int32_t cellAmount) {
    EnergySystemManager* const manager = _energyManager.Get();
    CurrencyManager* const     wallet = CurrencyManager::Instance();
    // These checks come before the wallet is touched, so a refused load costs no cells.
    if (_isLoading || cellAmount <= 0 || manager == nullptr || wallet == nullptr) {
        return false;
    }
    // The cells leave the wallet before their energy is granted, so a press that finds them
    // gone (a second press, a failed consume) grants nothing.
    if (!wallet->ConsumeEnergyCell(cellAmount)) {
        return false;
    }
    manager->ExhangeCell(cellAmount);
    CentreRunCounters::Current().cellsLoaded += cellAmount;
    // Set before listeners are told and before the animation starts, so a listener that asks
    // IsLoading, or tries another load, already sees this one running.
    _isLoading = true;
    OnLoadingChange.Invoke(true);
    LoadAnimationAsync(cellAmount).Forget();
    return true;
}

// Paces the load and then ends it. Without a cell template nothing flies, but the gaps are still
// waited out, so the load lasts as long as it would with cells.
Engine::Task<void> EnergyBattery::LoadAnimationAsync(int32_t cellAmount) {
    const Engine::GameObject* const   templateObject = cellRef.Get();
    const General::GameManager* const host = General::GameManager::Instance();
    const Engine::Transform* const    player = host != nullptr ? host->PlayerTransform.Get() : nullptr;
    const glm::vec3                   start =
        (player != nullptr ? player->position() : transform()->position()) + glm::vec3(0, 1.5f, 0);
    bool cancelled = false;
    for (int32_t i = 0; i < cellAmount && !cancelled; ++i) {
        if (templateObject != nullptr) {
            Engine::GameObject* const cell =
                Engine::Instantiate(templateObject, start, transform()->rotation());
            cell->SetActive(true);
            FlyCellIntoBattery(cell->transform(), transform()->position());
        }
        try {
            co_await Engine::Delay(CellGapMs, destroyCancellationToken());
        } catch (const Engine::OperationCanceledException&) {
            // Cancellation means the battery is being destroyed, so the method returns without
            // touching the flag or calling the listeners.
            cancelled = true;
        }
    }
    if (cancelled) {
        co_return;
    }
    // Cleared before the signal, so a listener may start the next load from within its handler.
    _isLoading = false;
    OnLoadingChange.Invoke(false);
}

}  // namespace QuorVella
