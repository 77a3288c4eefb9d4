#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace QuorVella {

// One entry of an icon registry: the id code and remote data name an icon by, and its sprite.
struct IconContentData {
    std::string                     id;
    std::shared_ptr<Engine::Sprite> image;  // loaded by name as a data asset

    void Reflect(Engine::Fields& fields) {
        fields.Field("id", id);
        fields.Field("image", image);
    }
};

}  // namespace QuorVella
