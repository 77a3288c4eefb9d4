#pragma once

#include "centre/helpers/HelperData.h"
#include "centre/helpers/TokenHelper.h"
#include "centre/interfaces/IUpgradeable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CapsuleCollider;
class Mesh;
class MeshFilter;
}  // namespace Engine

namespace QuorVella {
class SaveSystem;
}  // namespace QuorVella

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace Helpers {

class PermanentTokenNpcLevels;

// A model of a robot kept by id in the scene data.
struct MeshIdData {
    std::string                   id;
    std::shared_ptr<Engine::Mesh> mesh;

    void Reflect(Engine::Fields& fields);
};

// A robot bound to a ledger entity that works while its level is positive: the permanent robot
// ("permanent_robot", level 1 while the player owns "robot_helper" or its timed pass runs) and the
// gamer-road robot ("permanent_robot_gamer_road", one level per robot reward of the gamer road,
// whose capacity and speed rewards it adds on top of its level). Speed and capacity per level come
// from the entity's configuration, the look per level from levelList.
class PermanentTokenHelperNpc final : public TokenHelper, public Quorvella::Interfaces::IUpgradeable {
    ENGINE_COMPONENT("PermanentTokenHelperNpc")

public:
    static constexpr const char* PermanentRobotId = "permanent_robot";
    static constexpr const char* GamerRoadRobotId = "permanent_robot_gamer_road";
    static constexpr const char* RobotHelperItemId = "robot_helper";
    static constexpr const char* RobotHelperEnergyId = "robot_helper_energy";
    static constexpr const char* InfiniteOperator = "infinite";
    static constexpr const char* GamerRoadHelperResourceId = "robot_helper_2";
    static constexpr const char* UpgradeCashId = "cash_map01";
    static constexpr int64_t     UpgradeCash = 10;  // granted to pay the ledger's level cost
    static constexpr const char* GamerRoadRewardEvent = "GamerRoadReward";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // IEntityComponent: starts the robot from its ledger level (asynchronous, see InitAsync).
    void Init(TembuPavro::Core::PavroEntity& entity) override;
    // After every ledger level change: the level's look, speed and capacity; a robot that reaches a
    // positive level starts working.
    void OnUpgrade() override;

    // IUpgradeable.
    int32_t                     CurrentLevel() const override;
    int32_t                     MaxLevel() const override;
    TembuPavro::Core::CostTable UpgradeTotalCost() const override;
    void                        UpgradeProgress(float /*paidCost*/) override {}
    // Raises the ledger level once, paying its cash cost with a grant of 10 "cash_map01" (the
    // permanent robot only from level 0). A refused upgrade takes the grant back and is logged.
    void               Upgrade() override;
    Engine::Task<void> UpgradeAsync();

    // Applies level n: the mesh (hidden for a level outside levelList), speed and capacity from the
    // configuration, then the gamer-road bonuses. A level the configuration lacks hides the robot
    // and throws InvalidOperationException.
    void SetLevel(int32_t n);
    // The inventory found "robot_helper": a robot still at level 0 is upgraded and stops listening.
    void ControlHelperOwned();
    // The gamer road's robot reward.
    void CheckGamerRoadRobot();
    void UpgradeCapacity();
    void UpgradeSpeed(int32_t ratio);
    void SetCollidersState(bool state);

    void StartHelper(bool isDefault) override;
    void StopHelper() override;

    // The flow behind Init; awaited by tests.
    Engine::Task<void> InitAsync();

    const HelperData& Data() const { return _helperData; }
    int32_t           IncreaseSpeedRatio() const { return _increaseSpeedRatio; }
    int32_t           IncreaseCapacityAmount() const { return _increaseCapacityAmount; }
    bool              IsPermanentRobot() const { return _helperId == PermanentRobotId; }
    bool              IsGamerRoadRobot() const { return _helperId == GamerRoadRobotId; }

    Engine::Ref<Engine::MeshFilter>                       meshFilter;
    std::vector<std::shared_ptr<PermanentTokenNpcLevels>> levelList;
    bool                                                  isGamerRoadHelper = false;
    std::vector<Engine::Ref<Engine::CapsuleCollider>>     tokenColliders;  // the pick-up volumes
    std::vector<MeshIdData>                               meshIdDatas;
    int32_t                                               level = 0;
    int32_t                                               permanentHelperStackCount = 0;

protected:
    std::vector<std::unique_ptr<FSM::FSMState>> GenerateStates() override;
    // The permanent robots glide: they have no walking animation.
    void StartWalkingAnimation() override {}
    void StopWalkingAnimation() override {}

private:
    bool HasActiveHelperPass() const;
    void ListenForHelperItem();
    void StopListeningForHelperItem();

    HelperData                                     _helperData;
    int32_t                                        _increaseSpeedRatio = 0;      // percent
    int32_t                                        _increaseCapacityAmount = 0;  // places
    std::shared_ptr<TembuPavro::Core::PavroSystem> _pavroSystem;
    std::weak_ptr<QuorVella::SaveSystem>           _saveSystem;
    bool                                           _listeningForRewards = false;
    bool                                           _listeningForItem = false;
    Engine::SignalToken                            _itemToken;
};

}  // namespace Helpers
