/*
 * Seeds a new object's metadata with two empty keys and maps its stored members to JSON; Id, Asset
 * and ParentLayer are left out.
 */
#include "ledger/maps/mosvane/MosvaneObject.h"

#include "platform/kit/backend/JsonFields.h"

namespace TembuPavro::Mosvane {

MosvaneObject::MosvaneObject() {
    Metadata.Add("entity_id", "");
    Metadata.Add("initial_level", "");
}

void MosvaneObject::Reflect(MetaKit::JsonFields& json) {
    json("name", Name);
    json("asset_id", AssetId);
    json("x", X);
    json("y", Y);
    json("z", Z);
    json("r", Rotation);
    json("f", IsFlipped);
    json("metadata", Metadata);
}

}  // namespace TembuPavro::Mosvane
