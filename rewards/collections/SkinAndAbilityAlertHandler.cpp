/*
 * Shows one badge on the main button while at least one of the listed panels has an alert. The
 * objects set in the scene are filtered once into a list of those that carry an alertable panel,
 * and CheckAlerts goes through that list and passes the result to SetAlert.
 */
#include "rewards/collections/SkinAndAbilityAlertHandler.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>

ENGINE_REGISTER_COMPONENT(SkinAndAbilityAlertHandler);

void SkinAndAbilityAlertHandler::Reflect(Engine::Fields& fields) {
    fields.Field("alertOnMainButton", alertOnMainButton);
    fields.Field("alertableRefs", alertableRefs);
}

void SkinAndAbilityAlertHandler::Start() {
    Initalize();
}

// Runs once, from Start or from an earlier SetAlert or CheckAlerts, whichever comes first. Without
// the flag a second run would add every panel again.
void SkinAndAbilityAlertHandler::Initalize() {
    if (_isInitalized) {
        return;
    }
    for (const Engine::Ref<Engine::GameObject>& ref : alertableRefs) {
        const Engine::GameObject* const object = ref.Get();
        if (object == nullptr) {
            continue;
        }
        if (object->GetComponent<IAlertable>() == nullptr) {
            Engine::Debug::LogError(fmt::format("SkinAndAbilityAlertHandler: {0} carries no alertable panel; "
                                                "its alerts do not reach the badge.",
                                                object->HierarchyPath()));
            continue;
        }
        _alertableList.push_back(ref);
    }
    _isInitalized = true;
}

void SkinAndAbilityAlertHandler::SetAlert(bool state) {
    Initalize();
    // Kept even when no badge is set.
    _hasAlert = state;
    if (Engine::GameObject* const badge = alertOnMainButton.Get()) {
        badge->SetActive(state);
    }
}

void SkinAndAbilityAlertHandler::CheckAlerts() {
    Initalize();
    bool any = false;
    for (const Engine::Ref<Engine::GameObject>& ref : _alertableList) {
        // Looked up afresh on each check, because the object may have been destroyed since the
        // list was built; it then counts as having no alert.
        const Engine::GameObject* const object = ref.Get();
        const IAlertable* const alertable = object != nullptr ? object->GetComponent<IAlertable>() : nullptr;
        if (alertable != nullptr && alertable->HasAlert()) {
            any = true;
            break;
        }
    }
    // Also called with false, which is what hides the badge once the last alert is gone or the
    // list is empty.
    SetAlert(any);
}
