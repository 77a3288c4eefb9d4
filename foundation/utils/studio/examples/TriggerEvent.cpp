/*
 * Polls the space key each frame and raises the event that EventScript listens for, taking the
 * name from that class so the two stay in step.
 */
#include "foundation/utils/studio/examples/TriggerEvent.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/utils/studio/examples/EventScript.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"

#include <any>

namespace QuorVella::Examples {

ENGINE_REGISTER_COMPONENT(TriggerEvent);

void TriggerEvent::Reflect(Engine::Fields& fields) {
    fields.Field("message", message);
}

void TriggerEvent::Update() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Space)) {
        return;
    }
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr) {
        Engine::Debug::LogWarning(
            "TriggerEvent found no event bus to raise its event on; add an EventManager.");
        return;
    }
    // std::any holds a copy of the member as a std::string, the type that EventScript::OnEvent
    // tries first.
    bus->TriggerEvent(EventScript::EventName, std::any(message));
}

}  // namespace QuorVella::Examples
