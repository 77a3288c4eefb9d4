#pragma once

#include "centre/areas/interfaces/IPlayerProvider.h"
#include "platform/engine/Ref.h"

namespace Engine {
class GameObject;
}  // namespace Engine

// The player's position, for the areas.
class PlayerProvider final : public QuorVella::Scripts::Areas::Interfaces::IPlayerProvider {
public:
    explicit PlayerProvider(Engine::Ref<Engine::GameObject> player);

    // The player's world position; the origin once his object is gone.
    glm::vec3 GetCurrentPosition() const override;

private:
    Engine::Ref<Engine::GameObject> _player;
};
