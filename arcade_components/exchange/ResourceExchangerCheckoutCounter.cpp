/*
 * Adapts the shared exchange flow to a counter whose payments take nothing from storage, so only
 * the output count, its grid and the source area need refreshing after each one.
 */
#include "arcade_components/exchange/ResourceExchangerCheckoutCounter.h"

#include "platform/engine/ComponentFactory.h"

#include <algorithm>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceExchangerCheckoutCounter);

void ResourceExchangerCheckoutCounter::Initialize() {
    if (CurrentLevelConfig() == nullptr) {
        return;
    }
    // Loading has to come before the grid refresh, because that refresh writes the count to its
    // key and would replace the saved output with zero.
    if (!_isInitialized) {
        LoadOutputAndOpenSource();
    }
    SetResourcesInOutputGrid();
    _isInitialized = true;
}

bool ResourceExchangerCheckoutCounter::IsFull() const {
    const ResourceExchangerLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return false;
    }
    if (level->Rates.IsEmpty()) {
        return true;
    }
    float largest = 0;
    bool  first = true;
    for (const auto& [id, rate] : level->Rates) {
        largest = first ? rate : std::max(largest, rate);
        first = false;
    }
    return static_cast<float>(level->OutputCapacity) - largest <= static_cast<float>(_outputStorageCount);
}

void ResourceExchangerCheckoutCounter::AfterExchange() {
    SetResourcesInOutputGrid();
    RaiseSourceResourcesChange();
}

}  // namespace TembuPavro::Arcade
