#pragma once

#include "arcade_components/devices/ResourceAmounts.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace TembuPavro::Utils {
class Grid3D;
}  // namespace TembuPavro::Utils

namespace TembuPavro::Arcade {

class GroundResource;

// The two stock steps every source shares: showing its count as stacked world items in a display
// grid, and handing units over to a taker. The devices keep their counts themselves; the grid only
// shows them.
class ResourceStock {
public:
    // What a source does when a taker's request lacks the source's resource id.
    enum class MissingId {
        LogError,            // a generator: log the error, hand over nothing
        Silent,              // a storage: hand over nothing
        LogErrorAndConfirm,  // an exchanger or a counter: log the error, then confirm a take of 0
    };

    // Brings the grid up to `count` items: each missing one a new copy of the resource's template
    // in the PavroHub registry, placed at `position` with no rotation and no parent, and inserted
    // without animation. A count of 0, or a grid already holding as many, changes nothing (surplus
    // items are not removed here). Throws KeyNotFoundException for a resource the registry lacks,
    // InvalidOperationException without a registry or template, and the grid's error when it is full.
    static void ShowStock(Utils::Grid3D& grid, const std::string& resourceId, int64_t count,
                          const glm::vec3& position);

    // Takes min(requested, held) units (none for a request of 0 or less) of `resourceId`: pops as
    // many items from the grid, the most recently placed first, makes each a collectable ground
    // item of one unit, and calls `confirm(taken)`, in which the device lowers its count, writes it
    // and raises its callbacks. A request without the id is handled as `missing` says, with
    // `missingError` as the logged text. `grid` may be none: no items then.
    static std::vector<Engine::Ref<GroundResource>>
    TakeResources(const ResourceAmounts& request, const std::string& resourceId, int64_t held,
                  Utils::Grid3D* grid, MissingId missing, std::string_view missingError,
                  const std::function<void(int64_t)>& confirm);
};

}  // namespace TembuPavro::Arcade
