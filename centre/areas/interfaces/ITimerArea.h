#pragma once

#include "platform/engine/async/Task.h"

// An area that fills over a time cost (in seconds) while the player stands on it.
class ITimerArea {
public:
    virtual ~ITimerArea() = default;

    virtual float              TimeCost() const = 0;
    virtual float              RemainingTime() const = 0;
    virtual void               set_RemainingTime(float value) = 0;
    virtual Engine::Task<void> SpendTime(float amount) = 0;
};
