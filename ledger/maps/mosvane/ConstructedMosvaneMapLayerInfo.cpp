#include "ledger/maps/mosvane/ConstructedMosvaneMapLayerInfo.h"

#include "ledger/maps/mosvane/MosvaneLayer.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace TembuPavro::Mosvane {

void ConstructedMosvaneMapLayerInfo::Reflect(Engine::Fields& fields) {
    // An info without a layer leaves the member out, so it reads back as none.
    if ((fields.IsLoading() || LayerData) && fields.BeginObject("LayerData")) {
        if (!LayerData) {
            LayerData = std::make_shared<MosvaneLayer>();
        }
        fields.Field("Id", LayerData->Id);
        fields.Field("Name", LayerData->Name);
        fields.Field("EasyId", LayerData->EasyId);
        fields.Field("IsEnabled", LayerData->IsEnabled);
        fields.EndObject();
    }
    fields.Field("Container", Container);
    fields.Field("Tiles", Tiles);
    fields.Field("Objects", Objects);
}

}  // namespace TembuPavro::Mosvane
