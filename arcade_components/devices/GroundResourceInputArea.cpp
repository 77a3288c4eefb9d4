#include "arcade_components/devices/GroundResourceInputArea.h"

#include "ledger/core/Constants.h"
#include "platform/engine/ComponentFactory.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(GroundResourceInputArea);

void GroundResourceInputArea::Initialize(UnpaidFunction getUnpaidResourcesFn,
                                         ReceivedAction onResourceReceived) {
    InteractionArea::Initialize(nullptr, Constants::INTERACTION_SPEND_RESOURCES, this);
    _getUnpaidResourcesFn = std::move(getUnpaidResourcesFn);
    _onResourceReceived = std::move(onResourceReceived);
}

void GroundResourceInputArea::Interaction(Interactor* /*interactor*/,
                                          const std::string& /*interactionType*/) {
    // The payer's side does the work of a payment (it finds this sink behind the area's handler).
}

ResourceAmounts GroundResourceInputArea::RequestedResources() const {
    return _getUnpaidResourcesFn ? _getUnpaidResourcesFn() : ResourceAmounts{};
}

void GroundResourceInputArea::AddResources(const ResourceAmounts& resources) {
    const ResourceAmounts wanted = RequestedResources();
    bool                  anyWanted = false;
    for (const auto& [resourceId, amount] : resources) {
        // A paid-up id can report 0 (or less, past its capacity): that is not wanted.
        if (wanted.GetValueOrDefault(resourceId, 0) > 0) {
            anyWanted = true;
            break;
        }
    }
    if (!anyWanted) {
        return;
    }
    RaiseSinkResourcesChange();
    if (_onResourceReceived) {
        _onResourceReceived(resources);
    }
}

Engine::Transform* GroundResourceInputArea::SinkTransform() const {
    return transform();
}

void GroundResourceInputArea::RaiseSinkResourcesChange() const {
    if (_onSinkResourcesChange) {
        _onSinkResourcesChange();
    }
}

}  // namespace TembuPavro::Arcade
