#pragma once

#include "platform/engine/Behaviour.h"
#include "rewards/achievements/AchievementProgressionType.h"

#include <memory>
#include <vector>

namespace Engine {
class Fields;
class Sprite;
}  // namespace Engine

namespace Quorvella::DailyTaskSystem {

// One kind's icon in the daily task rows.
struct TaskPropertie {
    AchievementProgressionType      taskType = AchievementProgressionType::BoosterClaim;
    std::shared_ptr<Engine::Sprite> taskIcon;

    void Reflect(Engine::Fields& fields);
};

// The scene's table from task kind to icon; the first entry of a kind gives its rows' icon.
class DailyTaskProperties final : public Engine::Behaviour {
    ENGINE_COMPONENT("DailyTaskProperties")

public:
    void Reflect(Engine::Fields& fields) override;

    // The icon of the first entry of the kind, or none.
    std::shared_ptr<Engine::Sprite> IconOf(int32_t taskType) const;

    std::vector<TaskPropertie> TaskPropertieList;
};

}  // namespace Quorvella::DailyTaskSystem
