#pragma once

#include "arcade_components/devices/ResourceAmounts.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

class GroundResource;

// Something resource units can be taken from: a generator's output, an exchanger's or a counter's
// output, a storage. A source offers only its own resource id.
class IResourceSource {
public:
    virtual ~IResourceSource() = default;

    // What a taker may take now; a new table on every call.
    virtual ResourceAmounts AvailableResources() const = 0;
    // Takes up to the requested amount of the source's resource and hands over one world item per
    // unit taken. The taker owns the items: it flies them to itself and destroys them, or carries
    // them.
    virtual std::vector<Engine::Ref<GroundResource>> TakeResources(const ResourceAmounts& resources) = 0;
    // Where takers stand: the transform of the device's output area (nullptr without one).
    virtual Engine::Transform* SourceTransform() const = 0;
    // Raised after the amount the source offers changed. A single slot: assigning replaces the
    // previous callback; the framework assigns none itself, it is a hook for scene-side listeners.
    virtual const std::function<void()>& OnSourceResourcesChange() const { return _onSourceResourcesChange; }
    // Replaces the callback.
    virtual void set_OnSourceResourcesChange(std::function<void()> callback) {
        _onSourceResourcesChange = std::move(callback);
    }
    // The source holds at least its output capacity.
    virtual bool IsFull() const = 0;

protected:
    std::function<void()> _onSourceResourcesChange;
};

}  // namespace TembuPavro::Arcade
