#pragma once

#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace Engine {
class Fields;
class Transform;
}  // namespace Engine

namespace TembuPavro::Mosvane {

class MosvaneLayer;

// What one build made of a layer: the layer, its container and the built tiles and object wrappers,
// in build order.
struct ConstructedMosvaneMapLayerInfo {
    std::shared_ptr<MosvaneLayer>               LayerData;
    Engine::Ref<Engine::Transform>              Container;
    std::vector<Engine::Ref<Engine::Transform>> Tiles;
    std::vector<Engine::Ref<Engine::Transform>> Objects;

    // Saved with the scene: the layer's own description (id, name, easy id, enabled flag) and the
    // references to the built objects. Its tiles, objects and nested layers are not repeated here:
    // the built objects are in the scene, and the document stays with the map's text asset.
    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Mosvane
