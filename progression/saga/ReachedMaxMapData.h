#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/kit/core/CachedSystem.h"

namespace QuorVella {

class SaveSystem;
class SceneSystem;

// Counts the distinct maps the player has reached: the first arrival on a map (on this device)
// raises the player document's "ReachedMaxMap" by one; later arrivals change nothing.
class ReachedMaxMapData final : public Engine::Behaviour {
    ENGINE_COMPONENT("ReachedMaxMapData")

public:
    static constexpr const char* ReachedThisMapKey = "ReachedThisMap";  // + map id, device preference
    static constexpr const char* ReachedMaxMapKey = "ReachedMaxMap";    // player document

    void Awake() override;

private:
    MetaKit::CachedSystem<SaveSystem>  _saveSystem;
    MetaKit::CachedSystem<SceneSystem> _sceneSystem;
};

}  // namespace QuorVella
