/*
 * Resets the loaded centre in a fixed sequence: check that everything needed is there, write the
 * new level, walk the scene's entities one by one through the ledger, save, then empty the wallet
 * and the counts. The work is one static coroutine that keeps its state in locals and changes the
 * live scene, the ledger and the map document together, so the centre's scene must stay loaded
 * until it finishes.
 */
#include "progression/prestige/PrestigeController.h"

#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/Machines.h"
#include "centre/devices/ZoneOpener.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CenterLevelManager.h"
#include "rewards/achievements/AchievementManager.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(PrestigeController);

namespace {

using Label = Quorvella::InteractionSystems::InteractableArea::LabelType;

// Partial payments are kept per label and entity, so each entity is checked under these three; a
// payment under a label not listed here would outlive the reset.
constexpr std::array<Label, 3> PaymentLabels{Label::Buy, Label::Upgrade, Label::Repair};

// Turns a missing system into an exception whose message says that nothing was reset. That stays
// true only while the calls come before the first write.
template <class T>
std::shared_ptr<T> RequireSystem(const char* name) {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    std::shared_ptr<T> system = coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
    if (system == nullptr) {
        throw Engine::InvalidOperationException(std::string("The prestige reset needs the ") + name +
                                                ", and none is running; nothing was reset.");
    }
    return system;
}

// The entity's ledger record: the one bound to it, else the ledger's by id.
std::shared_ptr<TembuPavro::Core::PavroEntityData>
RecordOf(const TembuPavro::Core::AbstractPavroEntity& entity, const TembuPavro::Core::PavroSystem& ledger) {
    if (const std::shared_ptr<TembuPavro::Core::PavroEntityData>& bound = entity.PavroEntityData()) {
        return bound;
    }
    const std::shared_ptr<TembuPavro::Core::PavroEntityData>* const found =
        ledger.PavroEntitiesData().Find(entity.EntityId());
    return found != nullptr ? *found : nullptr;
}

}  // namespace

Engine::Task<void> PrestigeController::IncreasePrestige(int32_t prestigeLevel) {
    const std::shared_ptr<SaveSystem>                    saves = RequireSystem<SaveSystem>("SaveSystem");
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
        RequireSystem<TembuPavro::Core::PavroSystem>("PavroSystem");
    SavedData* const document = saves->MapSavedData();
    if (document == nullptr) {
        throw Engine::InvalidOperationException(
            "The prestige reset needs the current map's document, and the save system has none loaded.");
    }
    TembuPavro::Core::PavroManager* const manager =
        Engine::FindObjectOfType<TembuPavro::Core::PavroManager>();
    if (manager == nullptr) {
        throw Engine::InvalidOperationException(
            "The prestige reset needs the map scene's PavroManager, and the loaded scene has none.");
    }

    // The level is stored as the absolute target, while the achievement moves by one step: a call
    // with 2 stores 2 and reports 1.
    document->SetData(CenterLevelManager::PrestigeLevelKey, prestigeLevel);
    Managers::AchievementManager::Report(AchievementProgressionType::PrestigeUpgrade, 1);

    // The entities are gathered first: setting a level runs no component (their events are off),
    // but the list is the scene's and is read only once.
    std::vector<Engine::Ref<TembuPavro::Core::AbstractPavroEntity>> entities = manager->PavroEntities;
    for (const Engine::Ref<TembuPavro::Core::AbstractPavroEntity>& handle : entities) {
        // The loop suspends at each level reset and an object can go meanwhile, so each handle is
        // resolved on its own turn and a null one is passed over.
        TembuPavro::Core::AbstractPavroEntity* const entity = handle.Get();
        if (entity == nullptr) {
            continue;
        }
        const std::string id = entity->EntityId();
        if (id == PermanentRobotId || id == PermanentGamerRoadRobotId) {
            continue;
        }
        const std::shared_ptr<TembuPavro::Core::PavroEntityData> record = RecordOf(*entity, *ledger);
        const int32_t level = record != nullptr ? record->Level : 0;
        const bool    upgradable = record != nullptr && record->IsUpgradable;
        // Skips what has nothing to undo: no record, or level 0 and not upgradable. An upgradable
        // entity at level 0 goes on, so a partial payment on it is settled too; one that cannot be
        // upgraded goes on from level 1.
        if (!upgradable && level < 1) {
            continue;
        }
        for (const Label label : PaymentLabels) {
            const std::string transaction =
                Quorvella::InteractionSystems::InteractableArea::TransactionId(label, id);
            if (ledger->GetPartialConsumption(transaction) != nullptr) {
                // What was paid in so far is spent: a prestige gives no refund.
                ledger->SettlePartialConsumption(transaction, true);
            }
        }
        // Durability sits in the player preferences under a key per entity id, apart from the map
        // document and the ledger, so it needs its own removal.
        Engine::PlayerPrefs::DeleteKey(ArcadeMachines::DeviceDurabilityKey + id);
        // Events go off before the level changes; in the other order the entity's components could
        // react to the reset. Nothing here turns them on again.
        entity->SetEventsState(false);
        const int32_t      initialLevel = entity->InitialLevel();
        Engine::Task<void> reset = ledger->SetEntityLevelAsync(id, initialLevel);
        co_await reset;
    }

    Engine::Task<void> save = saves->Save(std::nullopt);
    co_await save;

    // A missing wallet is logged rather than thrown, because the levels are already reset by now
    // and the counts below still have to be cleared.
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        wallet->ConsumeCash(wallet->GetCash());
    } else {
        Engine::Debug::LogError(
            "The prestige reset found no wallet in the scene; the centre keeps its cash.");
    }
    document->SetData(TokenAndMoneySystem::MoneyBale::MoneyOnCaseKey, 0);
    document->SetData(Machines::CurrentOpenedMachineCountInMapKey, 0);
    document->SetData(ZoneOpener::OpenedZoneCountInMapKey, 0);
}

}  // namespace QuorVella
