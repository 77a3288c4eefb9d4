#pragma once

#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/Color.h"
#include "platform/engine/Fields.h"

namespace UI {

// The top bar's background colour on one map (scene data).
struct FadeTopBarData {
    QuorVella::SceneSystem::Maps mapId = QuorVella::SceneSystem::Maps::Map1;  // maps 1 to 7
    Engine::Color                color = Engine::Color::white;

    void Reflect(Engine::Fields& fields) {
        fields.Field("mapId", mapId);
        fields.Field("color", color);
    }
};

}  // namespace UI
