#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/PointerEvents.h"

#include <any>
#include <string_view>

namespace QuorVella {

// The tap source of a world-space control: a tap raises "RayCastUIClicked" with the control's tag,
// while the panel that holds it says it is shown ("SetRayCastWork" true). It listens from the
// moment it is created, so a control that is hidden when its panel appears still hears it.
class RayCastUIButton final : public Engine::Behaviour,
                              public IEventListener,
                              public Engine::IPointerClickHandler {
    ENGINE_COMPONENT("RayCastUIButton")

public:
    void Awake() override;
    void OnDestroy() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    bool RayCastWork() const { return _rayCastWork; }

private:
    bool _rayCastWork = false;
    bool _isListening = false;
};

}  // namespace QuorVella
