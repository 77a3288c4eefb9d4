#include "platform/engine/ui/UIEvent.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>

namespace Engine::detail {

void InvokePersistentCalls(const std::vector<PersistentCall>& calls) {
    if (calls.empty()) {
        return;
    }
    // A call may change the bindings; the ones present when the event began are called.
    const std::vector<PersistentCall> snapshot = calls;
    for (const PersistentCall& call : snapshot) {
        Component* target = call.target.Get();
        if (target == nullptr) {
            continue;  // a binding to a missing or destroyed component does nothing
        }
        auto* receiver = dynamic_cast<IUIEventReceiver*>(target);
        if (receiver == nullptr) {
            Debug::LogWarning(
                fmt::format("A UI event is bound to '{}' on '{}', which does not receive UI events.",
                            call.method, target->gameObject()->name()));
            continue;
        }
        receiver->OnUIEvent(call.method, call.argument);
    }
}

}  // namespace Engine::detail
