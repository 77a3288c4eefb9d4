/*
 * Puts an analytics report in front of a button's normal click, using the object's name and the
 * alert flag as they stand at that moment.
 */
#include "shop/hud/AnalyticButton.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "services/CustomGameAnalyticsSystem.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(AnalyticButton);

void AnalyticButton::Reflect(Engine::Fields& fields) {
    Engine::Button::Reflect(fields);
    fields.Field("isThereAlert", isThereAlert);
}

void AnalyticButton::OnPointerClick(const Engine::PointerEventData& eventData) {
    if (IsActive() && IsInteractable()) {
        if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
            analytics->ButtonClick(gameObject()->name(), isThereAlert,
                                   CustomGameAnalyticsSystem::CurrentMapName(),
                                   CustomGameAnalyticsSystem::DayState());
        }
    }
    // Stays outside both checks: without an analytics system only the report is lost, and the base
    // button receives the event either way.
    Engine::Button::OnPointerClick(eventData);
}

}  // namespace QuorVella
