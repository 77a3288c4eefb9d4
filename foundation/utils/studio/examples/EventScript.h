#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"

namespace QuorVella::Examples {

// Shows listening on the event bus: from its first frame it hears "Hello" and writes the payload
// to the engine log when it is text ("Null" for any other payload); it stops listening when it is
// destroyed.
class EventScript final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("EventScript")

public:
    static constexpr const char* EventName = "Hello";

    void Start() override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

private:
    bool _listening = false;
};

}  // namespace QuorVella::Examples
