#pragma once

#include "foundation/events_and_popups/tasks/NotificationType.h"

namespace QuorVella {

// Told by a subject it is registered with. The returned flag is the observer's own answer; the
// subject does not act on it.
template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;

    virtual bool OnNotify(const T& item, NotificationType notificationType) = 0;
};

}  // namespace QuorVella
