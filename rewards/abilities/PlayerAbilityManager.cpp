/*
 * Turns the saved count of reached steps into ability bonuses and announces them. Start launches
 * the set-up: the remote record supplies the path, SetStatOnStart fills `_stat` from it, and the
 * panel is built afterwards. `_abilityLevels` has to be filled before ReachedSteps is asked,
 * because the saved count is measured against its length. UpdateStat later changes a single bonus
 * and goes through the same delayed broadcast.
 */
#include "rewards/abilities/PlayerAbilityManager.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/abilities/AbilityReport.h"
#include "rewards/abilities/AbilityUIController.h"
#include "rewards/collections/SkinAndAbilityUIController.h"

#include <algorithm>
#include <any>
#include <limits>
#include <memory>
#include <vector>

#include <fmt/format.h>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(PlayerAbilityManager);

void PlayerAbilityManager::Reflect(Engine::Fields& fields) {
    fields.Field("abilityMainIcon", abilityMainIcon);
    fields.Field("controller", controller);
    fields.Field("skinAndAbilityUIController", skinAndAbilityUIController);
}

// Asks for the save system early and drops the result; `_playerAbilityLevel` calls Get again and
// checks it for null.
void PlayerAbilityManager::Awake() {
    (void)_saveSystem.Get();
}

void PlayerAbilityManager::Start() {
    // Start does not wait for the set-up, which carries on by itself across its awaits.
    Initalize().Forget();
}

Engine::Task<void> PlayerAbilityManager::Initalize() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::RemoteConfigSystem>() : nullptr;
    if (remote == nullptr) {
        Engine::Debug::LogWarning("PlayerAbilityManager found no RemoteConfigSystem; abilities stay off.");
        co_return;
    }
    Engine::Task<void> setUp = Initalize(remote->GetData<PlayerAbilityConfig>(ConfigKey));
    co_await setUp;
}

Engine::Task<void>
PlayerAbilityManager::Initalize(std::optional<QuorVella::RCData<PlayerAbilityConfig>> config) {
    if (!config.has_value() || !config->isEnabled) {
        co_return;  // abilities are off: no stat, no broadcast
    }
    _abilityLevels = std::move(config->data.playerAbilityLevels);
    // This comes before the panel check, so the bonuses are set and broadcast even in a scene that
    // has no ability panel.
    SetStatOnStart();
    AbilityUIController* const panel = controller.Get();
    if (panel == nullptr) {
        Engine::Debug::LogWarning("PlayerAbilityManager has no ability panel (controller) to build.");
        co_return;
    }
    Engine::Task<void> build = panel->Initialize(_abilityLevels);
    co_await Engine::Owned(this, build);
    // The tab appears after the panel build has finished, so the player cannot open a half-built
    // panel through it.
    if (::SkinAndAbilityUIController* const host = skinAndAbilityUIController.Get()) {
        host->SetAbilityTab(true);
    }
}

int32_t PlayerAbilityManager::_playerAbilityLevel() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    QuorVella::SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    if (document == nullptr) {
        Engine::Debug::LogWarning(
            "PlayerAbilityManager found no player document; no ability step counts as reached.");
        return 0;
    }
    return document->GetInt(PlayerAbilityLevelKey, 0);
}

// Holds the result between 0 and the path length, so callers may use it as an index bound. With a
// path of 10 steps, a saved 12 gives 10, a saved -1 gives 0 and a saved 4 stays 4.
int32_t PlayerAbilityManager::ReachedSteps() {
    const int32_t saved = _playerAbilityLevel();
    const int32_t length = static_cast<int32_t>(_abilityLevels.size());
    if (saved > length) {
        Engine::Debug::LogWarning(fmt::format("The saved \"{0}\" {1} lies beyond the ability path of {2} "
                                              "steps; the whole path counts as reached.",
                                              PlayerAbilityLevelKey, saved, length));
        return length;
    }
    if (saved < 0) {
        Engine::Debug::LogWarning(
            fmt::format("The saved \"{0}\" {1} is below 0; no ability step counts as reached.",
                        PlayerAbilityLevelKey, saved));
        return 0;
    }
    return saved;
}

void PlayerAbilityManager::SetStatOnStart() {
    std::vector<PlayerAbilityType> set;  // the types already given their latest step
    // Walking back from the last reached step makes the first step met of a type its latest one.
    // With MoveSpeed 5, StackCapacity 2 and MoveSpeed 10 all reached, MoveSpeed takes 10,
    // StackCapacity takes 2 and the 5 is skipped. With nothing reached the loop does not run, but
    // the broadcast below still goes out.
    for (int32_t index = ReachedSteps() - 1; index >= 0; --index) {
        const PlayerAbilityLevel& step = _abilityLevels[static_cast<size_t>(index)];
        if (std::find(set.begin(), set.end(), step.type) != set.end()) {
            continue;
        }
        set.push_back(step.type);
        SetStat(step);
    }
    SetUsersStat();
}

// Assigns the amount instead of adding it, so a step must carry the full bonus of its type, not
// the increase over the step before.
void PlayerAbilityManager::SetStat(const PlayerAbilityLevel& abilityLevel) {
    const double amount = abilityLevel.improveAmount;
    switch (abilityLevel.type) {
    case PlayerAbilityType::DeviceDurability:
        _stat.DeviceDurabilityPercent = amount;
        break;
    // An amount of 2.9 is stored as 2. The limits are compared before the cast because converting
    // an out-of-range double to an integer is undefined.
    case PlayerAbilityType::StackCapacity:
        // Truncated toward zero; held to what the field can take.
        _stat.ExtraStackCapacity = amount >= 2147483647.0    ? std::numeric_limits<int32_t>::max()
                                   : amount <= -2147483648.0 ? std::numeric_limits<int32_t>::min()
                                                             : static_cast<int32_t>(amount);
        break;
    case PlayerAbilityType::MoveSpeed:
        _stat.ExtraMovementSpeedPercent = amount;
        break;
    case PlayerAbilityType::CollectionRadius:
        _stat.CollectionRadiusPercent = amount;
        break;
    case PlayerAbilityType::SpeedBooster:
        _stat.ExtraVehicleSpeedPercent = amount;
        break;
    case PlayerAbilityType::MagnetBooster:
        _stat.MagnetRadiusPercent = amount;
        break;
    case PlayerAbilityType::None:
    default:
        break;
    }
}

void PlayerAbilityManager::SetUsersStat() {
    BroadcastLater().Forget();
}

void PlayerAbilityManager::UpdateStat(const PlayerAbilityLevel& abilityLevel) {
    SetStat(abilityLevel);
    SetUsersStat();
}

// Every call has its own wait, and calls are not merged. Two updates at 0 and 400 ms raise two
// events, at about 1000 and 1400 ms, and the first already carries both changes because `_stat` is
// read after the wait.
Engine::Task<void> PlayerAbilityManager::BroadcastLater() {
    Engine::Task<void> wait = Engine::Delay(BroadcastDelayMs, destroyCancellationToken());
    co_await Engine::Owned(this, wait);
    // The bus is looked up after the wait, so it is the one present when the event is raised.
    // Without it nothing is sent or recorded.
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (bus == nullptr) {
        Engine::Debug::LogError(
            "PlayerAbilityManager cannot raise \"PlayerAbilityStatChanges\": the scene has no EventManager.");
        co_return;
    }
    // One copy serves both the run record and the event, so the two hold the same values and later
    // changes to `_stat` do not alter them.
    const Stat copy = _stat;  // the values of this moment
    AbilityRunRecord::Current().lastBroadcast = copy;
    bus->TriggerEvent(StatChangesEvent, std::any(copy));
}

}  // namespace PlayerAbilitySystem
