#pragma once

#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "foundation/save_and_scenes/RCData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"
#include "rewards/Stat.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace QuorVella {
class SaveSystem;
}  // namespace QuorVella

class SkinAndAbilityUIController;

namespace PlayerAbilitySystem {

class AbilityUIController;

using QuorVella::PlayerAbilityConfig;
using QuorVella::PlayerAbilityLevel;
using QuorVella::PlayerAbilityType;

// The player's ability bonuses of a map scene. The abilities are one path of steps bought in order
// with player coins; the player document keeps how many are reached ("PlayerAbilityLevel"). At the
// scene's start the manager turns that count into a Stat (each type holds the bonus of its latest
// reached step, never a sum) and, a second later, hands a copy to the player, his token collector
// and every arcade machine with "PlayerAbilityStatChanges". With the remote record
// "PlayerAbilityConfig" missing or off, nothing is set and nothing is raised.
//
// A saved count beyond the path (a shortened remote path) counts as the whole path, with a warning;
// the saved value is left as it is, so a path that grows again finds the player where he was.
//
// With the abilities on, the set-up then builds the ability panel and shows its tab in the
// collections popup.
class PlayerAbilityManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("PlayerAbilityManager")

public:
    static constexpr const char* ConfigKey = "PlayerAbilityConfig";
    static constexpr const char* PlayerAbilityLevelKey = "PlayerAbilityLevel";
    static constexpr const char* StatChangesEvent = "PlayerAbilityStatChanges";
    static constexpr int64_t     BroadcastDelayMs = 1000;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;

    // The set-up over the remote record "PlayerAbilityConfig".
    Engine::Task<void> Initalize();
    // The set-up over the given record (none: abilities off).
    Engine::Task<void> Initalize(std::optional<QuorVella::RCData<PlayerAbilityConfig>> config);
    // Rebuilds the Stat from the saved count and broadcasts it.
    void SetStatOnStart();
    // Writes the step's bonus into its type's field; a None step, or a type outside the table,
    // changes nothing.
    void SetStat(const PlayerAbilityLevel& abilityLevel);
    // A second from now, raises "PlayerAbilityStatChanges" with the Stat as it is then.
    void SetUsersStat();
    void UpdateStat(const PlayerAbilityLevel& abilityLevel);

    // The saved count of reached steps; a missing key is written 0 and 0 returned.
    int32_t _playerAbilityLevel();
    // The saved count held to the path: what the path logic reads.
    int32_t ReachedSteps();

    const Stat&                            CurrentStat() const { return _stat; }
    const std::vector<PlayerAbilityLevel>& AbilityLevels() const { return _abilityLevels; }

    Engine::Ref<Engine::GameObject>           abilityMainIcon;             // no code reads it
    Engine::Ref<AbilityUIController>          controller;                  // the ability panel
    Engine::Ref<::SkinAndAbilityUIController> skinAndAbilityUIController;  // the panel's host

private:
    Engine::Task<void> BroadcastLater();

    Stat                                         _stat;
    std::vector<PlayerAbilityLevel>              _abilityLevels;
    MetaKit::CachedSystem<QuorVella::SaveSystem> _saveSystem;
};

}  // namespace PlayerAbilitySystem
