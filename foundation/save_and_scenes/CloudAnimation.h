#pragma once

#include "foundation/save_and_scenes/CloudMovePosition.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Ease.h"

#include <glm/vec3.hpp>

namespace QuorVella {

// One cloud of the map-change transition. Its first move goes off the screen in its set direction
// with its set ease; every move after that goes back to where the previous move started, with
// OutCubic, so the cloud alternates between its covering and its uncovering position.
class CloudAnimation final : public Engine::Behaviour {
    ENGINE_COMPONENT("CloudAnimation")

public:
    // The direction value that means "back to the return position".
    static constexpr CloudMovePosition ReturnMove = static_cast<CloudMovePosition>(8);
    // Added to the screen size for the straight moves, so the cloud leaves the screen entirely.
    static constexpr float OffScreenMargin = 1000.0f;
    // Both offsets of a diagonal move (not normalised).
    static constexpr float DiagonalOffset = 1500.0f;

    void Reflect(Engine::Fields& fields) override;

    // Starts one move of the cloud to _movePos(); OnAnimationComplete fires when it lands.
    void AnimationStart();
    // The target of the next move, from where the cloud stands now and the screen size.
    glm::vec3 _movePos() const;

    CloudMovePosition MoveTo() const { return _moveTo; }
    void              SetMoveTo(CloudMovePosition value) { _moveTo = value; }
    const glm::vec3&  ReturnPos() const { return _returnPos; }

    Tweening::Ease ease = Tweening::Ease::InCubic;
    float          duration = 0.25f;  // seconds per move
    // Raised when a move lands, before the cloud turns around for the next one.
    Engine::Signal<> OnAnimationComplete;

private:
    void OnMoveCompleted(const glm::vec3& start);

    CloudMovePosition _moveTo = CloudMovePosition::Left;
    glm::vec3         _returnPos{0.0f};  // where the previous move started
};

}  // namespace QuorVella
