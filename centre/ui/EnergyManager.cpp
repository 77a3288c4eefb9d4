/*
 * Keeps one countdown badge per energy with a running unlimited pass and ties the permanent robot
 * to one of those passes. The subscription made in Awake drives CheckEnergies, which creates or
 * restarts badges and records them in energyCountdownList by energy id. Each badge reports its end
 * to OnBadgeCompleted, which drops the entry, hides the badge and starts PassEndedAsync. The robot
 * is switched through the ledger, by SwitchRobotOnAsync for a new badge and by PassEndedAsync
 * afterwards.
 */
#include "centre/ui/EnergyManager.h"

#include "centre/ui/EnergyCountdown.h"
#include "foundation/animation/Animations.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EnergiesSystem.h"

#include <exception>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergyManager);

namespace {

std::shared_ptr<TembuPavro::Core::PavroSystem> FindLedger() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<TembuPavro::Core::PavroSystem>() : nullptr;
}

// With no GameManager or no inventory the answer is false, so PassEndedAsync then treats the robot
// as not owned and switches it off.
bool PlayerOwnsRobotHelper() {
    const General::GameManager* const host = General::GameManager::Instance();
    const auto* const                 inventory =
        host != nullptr ? host->GetSystem<Quorvella::Systems::Inventory::InventoryManager>() : nullptr;
    return inventory != nullptr && inventory->HasItem(EnergyManager::RobotHelperItemId);
}

}  // namespace

void EnergyData::Reflect(Engine::Fields& fields) {
    fields.Field("id", id);
    fields.Field("icon", icon);
}

void EnergyManager::Reflect(Engine::Fields& fields) {
    fields.Field("energyCountdown", energyCountdown);
    fields.Field("canvas", canvas);
    fields.Field("timerTarget", timerTarget);
    fields.Field("energyDatas", energyDatas);
}

void EnergyManager::Awake() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    energiesSystem = coordinator != nullptr ? coordinator->GetSystem<MetaKit::EnergiesSystem>() : nullptr;
    // Without the energies there is no subscription, so CheckEnergies is not driven and the list
    // stays empty.
    if (energiesSystem == nullptr) {
        Engine::Debug::LogWarning("EnergyManager found no kit energies: no pass badges are shown.");
        return;
    }
    // The subscription runs the check at once and again after every change of the energies.
    _subscription = energiesSystem->Subscribe(
        [this](MetaKit::EnergiesSystem& energies) { CheckEnergies(energies); }, LifetimeToken());
}

void EnergyManager::OnDestroy() {
    // The callback captures this, so the subscription has to end with the component.
    _subscription.Dispose();
}

// The first entry with the id wins; an id without an entry yields nullptr, and its badge is made
// without an icon.
std::shared_ptr<Engine::Sprite> EnergyManager::IconOf(const std::string& energyId) const {
    for (const EnergyData& data : energyDatas) {
        if (data.id == energyId) {
            return data.icon;
        }
    }
    return nullptr;
}

void EnergyManager::CheckEnergies(MetaKit::EnergiesSystem& energies) {
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    for (const auto& [id, energy] : energies.Energies()) {
        const MetaKit::EnergyModifier* pass = nullptr;
        for (const MetaKit::EnergyModifier& modifier : energy.Modifiers) {
            // Only the first infinite modifier counts. If it is not running, a later one is not
            // considered.
            if (modifier.Operator == InfiniteOperator) {
                pass = &modifier;
                break;
            }
        }
        // The window includes its start and excludes its end: a pass from 100 to 200 is active at
        // 100 and no longer at 200. An inactive pass is skipped without touching its badge, which
        // goes on to its own end time.
        if (pass == nullptr || pass->StartTimeSec > now || now >= pass->EndTimeSec) {
            continue;
        }
        const Engine::DateTime end = Engine::DateTime::FromUnixSeconds(pass->EndTimeSec);
        const Engine::DateTime start = Engine::DateTime::FromUnixSeconds(pass->StartTimeSec);
        // Null covers both an id without an entry and a badge object that has since been
        // destroyed; either way a new badge is built and Set stores it. A living badge only gets
        // the new times, which also extends it when the pass was prolonged.
        if (EnergyCountdown* const badge = energyCountdownList.GetValueOrDefault(id).Get()) {
            badge->SetTimer(end, start);
            continue;
        }
        const EnergyCountdown* const badgeTemplate = energyCountdown.Get();
        if (badgeTemplate == nullptr) {
            Engine::Debug::LogError("EnergyManager has no badge template.");
            return;
        }
        Engine::Transform* const parent =
            timerTarget.Get() != nullptr ? timerTarget.Get()->transform() : transform();
        EnergyCountdown* const badge = Engine::Instantiate(badgeTemplate, parent);
        badge->gameObject()->SetActive(true);
        badge->Init(end, start, IconOf(id));
        // The handler outlives this loop, so it captures its own copy of the id and not the
        // reference into the energies.
        const std::string energyId = id;
        badge->CountdownCompleted.Subscribe([this, energyId]() { OnBadgeCompleted(energyId); },
                                            LifetimeToken());
        energyCountdownList.Set(id, Engine::Ref<EnergyCountdown>(badge));
        // Reached only when a badge is created; a restarted badge does not ask for the robot
        // again.
        if (id == RobotHelperEnergyId) {
            SwitchRobotOnAsync(FindLedger()).Forget();
        }
    }
}

void EnergyManager::OnBadgeCompleted(const std::string& energyId) {
    Engine::Ref<EnergyCountdown> badge;
    // The entry goes first, so a check that runs while the badge shrinks builds a fresh one
    // instead of restarting an object about to be destroyed. A second completion for the same id
    // finds nothing and stops here.
    if (!energyCountdownList.Remove(energyId, badge)) {
        return;
    }
    if (EnergyCountdown* const shown = badge.Get()) {
        // The closure holds a reference to the object rather than to this manager, since it runs
        // only when the shrinking is over.
        Engine::Ref<Engine::GameObject> object(shown->gameObject());
        Extensions::Animations::RescaleWithEase(shown->transform(), 0.0f, BadgeHideSeconds,
                                                Tweening::Ease::InBack,
                                                [object]() { Engine::Destroy(object); });
    }
    PassEndedAsync(energiesSystem, FindLedger(), energyId).Forget();
}

// Static, with the ledger passed by value: the coroutine keeps the ledger alive and does not
// depend on the manager, which may be destroyed while it waits. PassEndedAsync is built the same
// way.
Engine::Task<void> EnergyManager::SwitchRobotOnAsync(std::shared_ptr<TembuPavro::Core::PavroSystem> ledger) {
    if (ledger == nullptr) {
        co_return;
    }
    const auto* const robot = ledger->PavroEntitiesData().Find(PermanentRobotId);
    // Only a robot known to the ledger and still at level 0 is paid for, so one that is already on
    // receives no grant.
    if (robot == nullptr || *robot == nullptr || (*robot)->Level != 0) {
        co_return;
    }
    const TembuPavro::Core::CostTable grant{{RobotCashId, RobotCashGrant}};
    // The grant has to precede the upgrade, which is paid from it.
    ledger->GrantResources(grant);
    bool refused = false;
    try {
        Engine::Task<void> upgrade = ledger->UpgradeEntityAsync(PermanentRobotId);
        co_await upgrade;
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("EnergyManager: the permanent robot could not be switched on: {}",
                                      error.what());
        refused = true;
    }
    if (refused) {
        // The grant only pays the robot's first level: the player keeps no cash from a refusal.
        ledger->ConsumeResources(grant);
    }
}

Engine::Task<void> EnergyManager::PassEndedAsync(std::shared_ptr<MetaKit::EnergiesSystem>       energies,
                                                 std::shared_ptr<TembuPavro::Core::PavroSystem> ledger,
                                                 std::string                                    energyId) {
    if (energies != nullptr) {
        try {
            Engine::Task<void> refresh = energies->RefreshAsync();
            co_await refresh;
        } catch (const std::exception& error) {
            // The robot still follows the pass that ended.
            Engine::Debug::LogWarningFormat("EnergyManager: the energies could not be refreshed: {}",
                                            error.what());
        }
    }
    // Ownership is looked up after the refresh, so an item obtained during that wait still keeps
    // the robot on.
    if (energyId != RobotHelperEnergyId || ledger == nullptr || PlayerOwnsRobotHelper()) {
        co_return;
    }
    Engine::Task<void> switchOff = ledger->SetEntityLevelAsync(PermanentRobotId, 0);
    co_await switchOff;
}

}  // namespace QuorVella
