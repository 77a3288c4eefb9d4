#pragma once

#include "arcade_components/devices/ResourceAmounts.h"

#include <functional>
#include <utility>

namespace Engine {
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

// Something resource units can be put into: an exchanger's input, a stand, a payment label, a
// factory's input pad. Callers deliver one resource id per AddResources call.
//
// When ConsumptionResponsibility is false, the payer spends the delivered amount from the ledger
// itself right after AddResources, one resource at a time, with PavroSystem::ConsumeResources.
class IResourceSink {
public:
    virtual ~IResourceSink() = default;

    // Free room per accepted resource id (capacity minus what is held); a new table on every call.
    virtual ResourceAmounts RequestedResources() const = 0;
    // Delivers units; the sink keeps what fits.
    virtual void AddResources(const ResourceAmounts& resources) = 0;
    // Where payers deliver to: the target of their flying items.
    virtual Engine::Transform* SinkTransform() const = 0;
    // Raised after what the sink holds changed. A single slot, as the source's callback.
    virtual const std::function<void()>& OnSinkResourcesChange() const { return _onSinkResourcesChange; }
    // Replaces the callback.
    virtual void set_OnSinkResourcesChange(std::function<void()> callback) {
        _onSinkResourcesChange = std::move(callback);
    }
    // True: the sink takes the delivered amounts out of the ledger itself; false: the payer does.
    virtual bool ConsumptionResponsibility() const = 0;

protected:
    std::function<void()> _onSinkResourcesChange;
};

}  // namespace TembuPavro::Arcade
