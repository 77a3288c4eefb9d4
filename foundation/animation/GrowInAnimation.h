#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEnums.h"
#include "platform/tween/Tweener.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace QuorVella {

// Grows its object (local scale) from startScale to endScale when enabled. OnComplete follows the
// end of the tween, onCompleteDelay seconds later when that is above 0; the wait goes on while
// the object is disabled and ends with the component. Disabling stops the tween where it stands,
// so a grow cut short never invokes OnComplete.
class GrowInAnimation final : public Engine::Behaviour {
    ENGINE_COMPONENT("GrowInAnimation")

public:
    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // Snaps the scale back to startScale at the next tween step and grows it; the task ends after
    // `time`, whatever the delay and loops.
    Engine::Task<void> Animation();
    // Local scale := startScale, and the tween stops.
    void ResetAnimations();

    Tweening::Ease     ease = Tweening::Ease::Unset;
    Tweening::LoopType loopType = Tweening::LoopType::Restart;
    int32_t            loopCount = 1;      // -1 endless
    float              time = 0.0f;        // seconds per loop
    float              delay = 0.0f;       // seconds before the tween starts
    bool               SetUpdate = false;  // run on unscaled time
    bool               startOnEnable = true;
    bool               willStartWithStartValue = true;
    float              onCompleteDelay = 0.0f;  // seconds between the tween's end and OnComplete
    glm::vec3          startScale{0.0f};
    glm::vec3          endScale{1.0f};
    Engine::UIEvent<>  OnComplete;
    Tweening::Tweener  anim;

private:
    void               Completed();
    Engine::Task<void> InvokeOnCompleteAfter(int64_t ms, Engine::CancellationToken token);
};

}  // namespace QuorVella
