/*
 * Counts completed exchanges from two sides, by customer and by device, and splits the device side
 * by entity id. The two walks are independent, so their totals may differ.
 */
#include "app/report/FrameworkCustomersSection.h"

#include "arcade_components/characters/CustomerNPC.h"
#include "arcade_components/exchange/ResourceExchangerBase.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Registered.h"

#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkCustomersSection(const ReportContext& /*context*/, nlohmann::json& report) {
    // Each type's own list: the map's other components are not walked.
    int64_t served = 0;
    for (const TembuPavro::Arcade::CustomerNPC* const customer :
         Engine::Registered<TembuPavro::Arcade::CustomerNPC>::Instances(true)) {
        served += customer->ExchangesCompleted();
    }
    int64_t        exchanges = 0;
    nlohmann::json byDevice = nlohmann::json::object();
    for (const TembuPavro::Arcade::ResourceExchangerBase* const device :
         Engine::Registered<TembuPavro::Arcade::ResourceExchangerBase>::Instances(true)) {
        // Added before the entity check, so a device without an entity counts in the total but has
        // no entry in the map; the map's values can then add up to less than the total.
        exchanges += device->ExchangesCompleted();
        if (const TembuPavro::Core::PavroEntity* const entity = device->PavroEntity()) {
            // Set, not added to: should two devices share an id, the later one's count stays.
            byDevice[entity->EntityId()] = device->ExchangesCompleted();
        }
    }
    report["framework_customers_served"] = served;
    report["framework_exchanges"] = exchanges;
    report["framework_exchanges_at"] = std::move(byDevice);
}

}  // namespace ArcadeCentre
