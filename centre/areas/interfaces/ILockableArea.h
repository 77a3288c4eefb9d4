#pragma once

#include "platform/engine/Signal.h"

namespace QuorVella::Scripts::Areas::Interfaces {

// An area that can be locked behind a condition (a centre level, a tutorial).
class ILockableArea {
public:
    virtual ~ILockableArea() = default;

    virtual bool IsLocked() const = 0;
    // Raised once per change to unlocked / locked; owners subscribe.
    virtual Engine::Signal<>& OnUnlock() = 0;
    virtual Engine::Signal<>& OnLock() = 0;
    virtual void              UnlockArea() = 0;
    virtual void              LockArea() = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces
