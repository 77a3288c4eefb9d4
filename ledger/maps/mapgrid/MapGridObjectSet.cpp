/*
 * Registers the asset list with the engine, serializes it and finds an asset by walking Objects in
 * order.
 */
#include "ledger/maps/mapgrid/MapGridObjectSet.h"

#include "platform/engine/Fields.h"

namespace TembuPavro::MapTool {

ENGINE_REGISTER_ASSET(MapGridObjectSet);

void MapGridObjectSet::Reflect(Engine::Fields& fields) {
    fields.Field("Name", Name);
    fields.Field("Objects", Objects);
}

const MapGridAsset* MapGridObjectSet::GetById(std::string_view id) const {
    for (const MapGridAsset& asset : Objects) {
        if (asset.Id == id) {
            return &asset;
        }
    }
    return nullptr;
}

MapGridAsset* MapGridObjectSet::GetById(std::string_view id) {
    // Reuses the const search; removing const again is allowed because this overload runs on a
    // non-const set.
    return const_cast<MapGridAsset*>(static_cast<const MapGridObjectSet&>(*this).GetById(id));
}

}  // namespace TembuPavro::MapTool
