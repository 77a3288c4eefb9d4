#pragma once

#include "platform/engine/async/Task.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella {

// A camera move the camera system plays from its queue: it frames Target from Distance for about
// Duration seconds. AnimateAsync ends when the move is over; CancelTask asks it to end early.
class ICamAnimation {
public:
    virtual ~ICamAnimation() = default;

    virtual Engine::Transform* Target() const = 0;
    virtual void               set_Target(Engine::Transform* value) = 0;
    virtual float              Duration() const = 0;  // seconds
    virtual void               set_Duration(float value) = 0;
    virtual float              Distance() const = 0;  // camera distance, world units
    virtual void               set_Distance(float value) = 0;

    virtual Engine::Task<void> AnimateAsync() = 0;
    virtual void               CancelTask() = 0;
};

}  // namespace QuorVella
