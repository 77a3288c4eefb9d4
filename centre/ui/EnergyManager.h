#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/Subscription.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Fields;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace MetaKit {
class EnergiesSystem;
}  // namespace MetaKit

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core

namespace QuorVella {

class EnergyCountdown;

// The icon of one kit energy's badge.
struct EnergyData {
    std::string                     id;
    std::shared_ptr<Engine::Sprite> icon;

    void Reflect(Engine::Fields& fields);
};

// The HUD's badges of timed unlimited passes: one countdown badge for every kit energy whose first
// "infinite" modifier is active now, checked when the manager is created and after every change of
// the kit's energies. A badge goes when its countdown ends. The helper-robot pass switches the
// permanent helper robot on (its first level is paid by a grant of 10 "cash_map01") and, when it
// ends, off again unless the player owns the "robot_helper" item.
class EnergyManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("EnergyManager")

public:
    static constexpr const char* InfiniteOperator = "infinite";
    static constexpr const char* RobotHelperEnergyId = "robot_helper_energy";
    static constexpr const char* PermanentRobotId = "permanent_robot";
    static constexpr const char* RobotHelperItemId = "robot_helper";
    static constexpr const char* RobotCashId = "cash_map01";
    static constexpr int64_t     RobotCashGrant = 10;
    static constexpr float       BadgeHideSeconds = 0.3f;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // Shows, restarts or leaves the badges after the energies the kit reports now.
    void CheckEnergies(MetaKit::EnergiesSystem& energies);

    // The energy ids with a badge, in the order the badges came.
    std::vector<std::string> BadgeIds() const { return energyCountdownList.Keys(); }

    Engine::Ref<EnergyCountdown>                                  energyCountdown;  // the badge template
    Engine::Ref<Engine::RectTransform>                            canvas;
    Engine::Ref<Engine::RectTransform>                            timerTarget;  // the badges' parent
    std::vector<EnergyData>                                       energyDatas;
    Engine::Dictionary<std::string, Engine::Ref<EnergyCountdown>> energyCountdownList;
    std::shared_ptr<MetaKit::EnergiesSystem>                      energiesSystem;

private:
    std::shared_ptr<Engine::Sprite> IconOf(const std::string& energyId) const;
    void                            OnBadgeCompleted(const std::string& energyId);

    // Pays and asks for the robot's first level; the grant is taken back when the ledger refuses.
    static Engine::Task<void> SwitchRobotOnAsync(std::shared_ptr<TembuPavro::Core::PavroSystem> ledger);
    static Engine::Task<void> PassEndedAsync(std::shared_ptr<MetaKit::EnergiesSystem>       energies,
                                             std::shared_ptr<TembuPavro::Core::PavroSystem> ledger,
                                             std::string                                    energyId);

    MetaKit::Subscription _subscription;
};

}  // namespace QuorVella
