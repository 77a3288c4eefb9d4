#pragma once

#include "foundation/animation/PlayerMoveFollower.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Image;
}  // namespace Engine

namespace QuorVella {

// Fades a HUD image to fadePercentage while the player walks and back to its own alpha when he
// stops, so the HUD does not hide the way. Each fade takes 0.2 s with the default ease; a fade
// does not stop the one before it, so the later one always has the last word.
class FadeOnMoveImage final : public Engine::Behaviour {
    ENGINE_COMPONENT("FadeOnMoveImage")

public:
    static constexpr float FadeDuration = 0.2f;  // seconds

    void Reflect(Engine::Fields& fields) override;
    // Takes the image on its own object and remembers its alpha.
    // Then looks for the scene's player controller every 250 ms until there is one, and follows its
    // OnMove and OnStop.
    void Awake() override;
    // Stops following the player.
    void OnDestroy() override;

    // Heard from the player controller's OnMove: fades to fadePercentage.
    void OnPlayerMove();
    // Heard from the player controller's OnStop: fades back to the remembered alpha.
    void OnPlayerStop();

    float fadePercentage = 0.5f;  // the alpha while the player moves

private:
    Engine::Ref<Engine::Image> _image;
    float                      _basePercentage = 1.0f;  // the image's alpha when the component woke
    PlayerMoveFollower         _player;
};

}  // namespace QuorVella
