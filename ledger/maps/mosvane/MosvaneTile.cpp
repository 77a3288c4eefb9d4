/*
 * Maps a tile's three stored members to JSON, leaving out position and links.
 */
#include "ledger/maps/mosvane/MosvaneTile.h"

#include "platform/kit/backend/JsonFields.h"

namespace TembuPavro::Mosvane {

void MosvaneTile::Reflect(MetaKit::JsonFields& json) {
    json("asset_id", AssetId);
    json("r", Rotation);
    json("f", IsFlipped);
}

}  // namespace TembuPavro::Mosvane
