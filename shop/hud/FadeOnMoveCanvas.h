#pragma once

#include "foundation/animation/PlayerMoveFollower.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace Engine {
class CanvasGroup;
}  // namespace Engine

namespace QuorVella {

// Fades a HUD group to fadePercentage while the player walks and back to its own alpha when he
// stops, so the HUD does not hide the way. Each fade takes 0.2 s; a fade does not stop the one
// before it, so the later one always has the last word.
class FadeOnMoveCanvas final : public Engine::Behaviour {
    ENGINE_COMPONENT("FadeOnMoveCanvas")

public:
    static constexpr float FadeDuration = 0.2f;  // seconds

    void Reflect(Engine::Fields& fields) override;
    // Takes the canvas group on its own object and remembers its alpha, then looks for the scene's
    // player controller every 250 ms until there is one, and follows its OnMove and OnStop.
    void Awake() override;
    // Stops following the player.
    void OnDestroy() override;

    // Heard from the player controller's OnMove: fades to fadePercentage.
    void NewAlpha();
    // Heard from the player controller's OnStop: fades back to the remembered alpha.
    void DefaultAlpha();

    float fadePercentage = 0.5f;  // the alpha while the player moves

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float                            _basePercentage = 1.0f;  // the group's alpha when it woke
    PlayerMoveFollower               _playerController;
};

}  // namespace QuorVella
