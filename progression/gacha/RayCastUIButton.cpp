/*
 * Turns a pointer click on a scene object into a bus event, gated by a flag that arrives over the
 * same bus. The gate starts closed, so clicks do nothing until a true payload comes in, and the
 * subscription is taken in Awake and given back in OnDestroy.
 */
#include "progression/gacha/RayCastUIButton.h"

#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "progression/gacha/GatchaMachinePopup.h"

#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(RayCastUIButton);

void RayCastUIButton::Awake() {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(GatchaMachinePopup::SetRayCastWorkEvent, this);
        _isListening = true;
    }
}

void RayCastUIButton::OnDestroy() {
    if (_isListening) {
        _isListening = false;
        if (EventManager* const bus = EventManager::Instance()) {
            bus->RemoveListener(GatchaMachinePopup::SetRayCastWorkEvent, this);
        }
    }
}

void RayCastUIButton::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    // A payload of another type leaves the flag as it was.
    if (const bool* const works = std::any_cast<bool>(&eventData)) {
        _rayCastWork = *works;
    }
}

void RayCastUIButton::OnPointerClick(const Engine::PointerEventData& /*eventData*/) {
    if (!_rayCastWork || !isActiveAndEnabled()) {
        return;
    }
    if (EventManager* const bus = EventManager::Instance()) {
        // The tag travels as a std::string, so a listener has to any_cast to exactly that type.
        bus->TriggerEvent(GatchaMachinePopup::RayCastUIClickedEvent, std::string(gameObject()->tag()));
    }
}

}  // namespace QuorVella
