/*
 * Gathers the units held by storages, farmables and factories into one object keyed by entity id.
 * Three walks, one for each device type, fill the same object, so an id met again in a later walk
 * replaces the earlier count and is not added to it.
 */
#include "app/report/FrameworkStockSection.h"

#include "arcade_components/devices/FactoryResourceGenerator.h"
#include "arcade_components/farming/FarmableResourceGenerator.h"
#include "arcade_components/storage/ResourceStorage.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Registered.h"

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void FrameworkStockSection(const ReportContext& /*context*/, nlohmann::json& report) {
    nlohmann::json stock = nlohmann::json::object();
    // Storages include the stands. Inactive objects count too: a device holds its units hidden.
    for (const TembuPavro::Arcade::ResourceStorage* const storage :
         Engine::Registered<TembuPavro::Arcade::ResourceStorage>::Instances(true)) {
        // A device without an entity has no key to report under and is left out; the two walks
        // below keep the same rule.
        if (const TembuPavro::Core::PavroEntity* const entity = storage->PavroEntity()) {
            stock[entity->EntityId()] = storage->CurrentStorageCount();
        }
    }
    for (const TembuPavro::Arcade::FarmableResourceGenerator* const farmable :
         Engine::Registered<TembuPavro::Arcade::FarmableResourceGenerator>::Instances(true)) {
        if (const TembuPavro::Core::PavroEntity* const entity = farmable->PavroEntity()) {
            stock[entity->EntityId()] = farmable->CurrentOutputCount();
        }
    }
    // The last walk, so its count stays for an id written before: 3 units from a storage and then
    // 5 from a factory leave 5.
    for (const TembuPavro::Arcade::FactoryResourceGenerator* const factory :
         Engine::Registered<TembuPavro::Arcade::FactoryResourceGenerator>::Instances(true)) {
        if (const TembuPavro::Core::PavroEntity* const entity = factory->PavroEntity()) {
            stock[entity->EntityId()] = factory->CurrentOutputCount();
        }
    }
    report["framework_stock"] = std::move(stock);
}

}  // namespace ArcadeCentre
