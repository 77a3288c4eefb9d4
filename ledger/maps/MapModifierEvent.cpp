/*
 * Words the warning for a scene binding that could not run, giving the builder, method, component
 * type and object name needed to find the entry.
 */
#include "ledger/maps/MapModifierEvent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>

namespace TembuPavro::detail {

void WarnUnboundModifier(const char* builder, const std::string& method, const Engine::Component& target) {
    Engine::Debug::LogWarning(
        fmt::format("{}: a modifier is bound to '{}' on {} '{}', which has no such method for this event.",
                    builder, method, target.TypeName(), target.gameObject()->name()));
}

}  // namespace TembuPavro::detail
