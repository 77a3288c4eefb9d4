#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace QuorVella {

// One centre of the saga map: its map id and the pictures of its city button. The saga map lists
// one per centre, in map order.
class SagaMapObjectData final : public Engine::ScriptableObject {
    ENGINE_ASSET("SagaMapObjectData")

public:
    void Reflect(Engine::Fields& fields) override {
        fields.Field("mapId", mapId);
        fields.Field("unlockedImage", unlockedImage);
        fields.Field("lockedImage", lockedImage);
        fields.Field("mapPopupImage", mapPopupImage);
    }

    std::string                     mapId;          // "map01" .. "map07"
    std::shared_ptr<Engine::Sprite> unlockedImage;  // the city button while the centre is open
    std::shared_ptr<Engine::Sprite> lockedImage;    // and while it is closed
    std::shared_ptr<Engine::Sprite> mapPopupImage;  // carried for the scene; nothing reads it
};

}  // namespace QuorVella
