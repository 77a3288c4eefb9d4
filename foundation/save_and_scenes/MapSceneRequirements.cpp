/*
 * Checks a loaded scene by counting its live components of each required type in one pass, then
 * turns the first count that is not exactly one into a message. The same pass notes whether the
 * scene has a host at all, which decides if the counts matter.
 */
#include "foundation/save_and_scenes/MapSceneRequirements.h"

#include "centre/tokens/TokenExchange.h"
#include "centre/tokens/TokenManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

#include <array>
#include <cstddef>

#include <fmt/format.h>

namespace QuorVella {

namespace {

// One row of the check: the texts for the message, the type test and the running count. A further
// requirement needs a new row and a larger array size.
struct Requirement {
    const char* component;  // the type name a scene file gives
    const char* role;       // what the centre loses without it
    bool (*matches)(const Engine::Component&);
    size_t found = 0;
};

template <class T>
bool Is(const Engine::Component& component) {
    // The cast also accepts types derived from T, so a subclass satisfies the requirement.
    return dynamic_cast<const T*>(&component) != nullptr;
}

}  // namespace

std::string MapSceneRequirements::Problem(Engine::Scene scene) {
    std::array<Requirement, 2> required = {{
        {"TokenManager", "the token registry", &Is<TokenManager>},
        {"TokenExchange", "the token exchange", &Is<TokenAndMoneySystem::TokenExchange>},
    }};
    bool                       isCentre = false;
    Engine::Runtime::ForEachObject([&](Engine::GameObject* object) {
        // Objects of other scenes loaded at the same time must not add to the counts.
        if (object->scene() != scene) {
            return true;
        }
        for (const auto& component : object->components()) {
            // Destroyed components can still be listed on their object; counting one would report
            // a false duplicate.
            if (!component->IsAlive()) {
                continue;
            }
            isCentre = isCentre || Is<General::GameManager>(*component);
            for (Requirement& requirement : required) {
                requirement.found += requirement.matches(*component) ? 1 : 0;
            }
        }
        return true;
    });
    // Decided only after the full walk, because the host may come after the components it needs.
    if (!isCentre) {
        return "";
    }
    // Rows are judged in array order and the first problem wins: with no TokenManager and two
    // TokenExchange components, only the missing TokenManager is reported.
    for (const Requirement& requirement : required) {
        if (requirement.found == 0) {
            return fmt::format("its scene has no {} ({}; a map scene holds exactly one)",
                               requirement.component, requirement.role);
        }
        if (requirement.found > 1) {
            return fmt::format("its scene has {} {} components ({}; a map scene holds exactly one)",
                               requirement.found, requirement.component, requirement.role);
        }
    }
    return "";
}

}  // namespace QuorVella
