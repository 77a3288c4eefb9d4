/*
 * Lets observers be registered with a priority and told about an item, at once or after a delay.
 */
#pragma once

#include "foundation/events_and_popups/tasks/IObserver.h"
#include "foundation/events_and_popups/tasks/NotificationType.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

namespace QuorVella {

template <class T>
class ISubject {
public:
    virtual ~ISubject() = default;

    virtual void               RegisterObserver(IObserver<T>* observer, int32_t priority) = 0;
    virtual void               UnregisterObserver(IObserver<T>* observer) = 0;
    virtual void               UnregisterAllObservers() = 0;
    virtual void               Notify(const T& item, NotificationType notificationType) = 0;
    // Takes the item by value, unlike Notify: a coroutine keeps its own copy across the wait,
    // where a reference could dangle.
    virtual Engine::Task<void> NotifyWithDelay(T item, NotificationType notificationType, float delay) = 0;
};

}  // namespace QuorVella
