/*
 * Resolves the player reference on every call, so the areas get his current position and not a
 * stored one.
 */
#include "centre/player/PlayerProvider.h"

#include "platform/engine/GameObject.h"

PlayerProvider::PlayerProvider(Engine::Ref<Engine::GameObject> player) : _player(std::move(player)) {}

glm::vec3 PlayerProvider::GetCurrentPosition() const {
    const Engine::GameObject* const player = _player.Get();
    return player != nullptr ? player->transform()->position() : glm::vec3(0, 0, 0);
}
