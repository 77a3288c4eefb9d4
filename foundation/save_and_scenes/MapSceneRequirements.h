#pragma once

#include "platform/engine/Scene.h"

#include <string>

namespace QuorVella {

// What a map scene must hold for its centre to be played. Every centre has exactly one token
// registry (the scene system TokenManager, which the floor tokens, the robots and the lost-earnings
// offer go through) and exactly one token exchange (where the player and the robots turn tokens
// into cash); a scene without one of them would run a centre that nobody can earn in.
//
// Only scenes that hold the scene-systems host (GameManager) are centres; other scenes have
// nothing to check.
class MapSceneRequirements {
public:
    // What keeps the loaded `scene` from being played as a centre ("its scene has no
    // TokenExchange..."), or "" when nothing does. Walks the scene's objects once, active or not.
    static std::string Problem(Engine::Scene scene);
};

}  // namespace QuorVella
