/*
 * Binds the scene's list of kinds and icons to its field names and finds an icon by scanning that
 * list in order.
 */
#include "rewards/daily_tasks/DailyTaskProperties.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/Sprite.h"

namespace Quorvella::DailyTaskSystem {

ENGINE_REGISTER_COMPONENT(DailyTaskProperties);

void TaskPropertie::Reflect(Engine::Fields& fields) {
    fields.Field("taskType", taskType);
    fields.Field("taskIcon", taskIcon);
}

void DailyTaskProperties::Reflect(Engine::Fields& fields) {
    fields.Field("TaskPropertieList", TaskPropertieList);
}

std::shared_ptr<Engine::Sprite> DailyTaskProperties::IconOf(int32_t taskType) const {
    for (const TaskPropertie& entry : TaskPropertieList) {
        // The argument is a plain number, so one that fits no entry just falls through to null.
        if (static_cast<int32_t>(entry.taskType) == taskType) {
            return entry.taskIcon;
        }
    }
    return nullptr;
}

}  // namespace Quorvella::DailyTaskSystem
