#pragma once

#include "foundation/events_and_popups/tasks/IObserver.h"
#include "foundation/events_and_popups/tasks/ISubject.h"
#include "foundation/events_and_popups/tasks/NotificationType.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Task.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace QuorVella {

// A subject that notifies its observers in ascending order of their priority number, at once or
// after a delay. Registration, removal and notification may come from different threads (the map
// of observers is guarded by a lock); observers are called on the notifying thread, outside the
// lock, so an observer may register or unregister while it is being notified. Such a change takes
// effect from the next notification: the set of observers is read in full before the first call.
//
// Observers are held by pointer and must be unregistered before they go away, except engine
// objects (components): one of those that has been destroyed is skipped and dropped.
template <class T>
class PrioritizedSubject final : public ISubject<T> {
public:
    PrioritizedSubject() = default;

    // Adds the observer with its priority; an observer already registered keeps its first
    // priority. Throws ArgumentNullException for a null observer.
    void RegisterObserver(IObserver<T>* observer, int32_t priority) override {
        if (observer == nullptr) {
            throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'observer')");
        }
        std::weak_ptr<const void> lifetime;
        bool                      hasLifetime = false;
        if (const auto* object = dynamic_cast<const Engine::Object*>(observer)) {
            lifetime = object->LifetimeToken();
            hasLifetime = true;
        }
        const std::lock_guard<std::mutex> guard(_mutex);
        DropExpiredLocked();
        if (FindLocked(observer) != _prioritizedObservers.end()) {
            return;
        }
        _prioritizedObservers.push_back(Entry{observer, priority, std::move(lifetime), hasLifetime});
    }

    void UnregisterObserver(IObserver<T>* observer) override {
        const std::lock_guard<std::mutex> guard(_mutex);
        DropExpiredLocked();
        const auto found = FindLocked(observer);
        if (found != _prioritizedObservers.end()) {
            _prioritizedObservers.erase(found);
        }
    }

    void UnregisterAllObservers() override {
        const std::lock_guard<std::mutex> guard(_mutex);
        _prioritizedObservers.clear();
    }

    // Calls every registered observer, lowest priority number first; observers of equal priority
    // in the order they were registered. What an observer returns is ignored; what it throws
    // ends this notification and reaches the caller.
    void Notify(const T& item, NotificationType notificationType) override {
        std::vector<Entry> observers;
        {
            const std::lock_guard<std::mutex> guard(_mutex);
            DropExpiredLocked();
            observers = _prioritizedObservers;
        }
        std::stable_sort(observers.begin(), observers.end(),
                         [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
        for (const Entry& entry : observers) {
            if (entry.Expired()) {
                continue;  // destroyed by an earlier observer of this notification
            }
            entry.observer->OnNotify(item, notificationType);
        }
    }

    // Waits delay × 1000 ms (the product truncated to whole milliseconds) on the engine's clock,
    // then notifies; completes after the notification. The subject must outlive the wait.
    Engine::Task<void> NotifyWithDelay(T item, NotificationType notificationType, float delay) override {
        const auto milliseconds = static_cast<int64_t>(delay * 1000.0f);
        co_await Engine::Delay(milliseconds);
        Notify(item, notificationType);
    }

    // The number of observers registered now.
    size_t Count() const {
        const std::lock_guard<std::mutex> guard(_mutex);
        return static_cast<size_t>(std::count_if(_prioritizedObservers.begin(), _prioritizedObservers.end(),
                                                 [](const Entry& entry) { return !entry.Expired(); }));
    }

private:
    struct Entry {
        IObserver<T>*             observer;
        int32_t                   priority;
        std::weak_ptr<const void> lifetime;  // an engine object's; expires when it is destroyed
        bool                      hasLifetime;

        bool Expired() const { return hasLifetime && lifetime.expired(); }
    };

    typename std::vector<Entry>::iterator FindLocked(const IObserver<T>* observer) {
        return std::find_if(_prioritizedObservers.begin(), _prioritizedObservers.end(),
                            [observer](const Entry& entry) { return entry.observer == observer; });
    }

    // A destroyed component's memory may be reused by a new observer at the same address, so its
    // entry goes before any lookup by pointer.
    void DropExpiredLocked() {
        std::erase_if(_prioritizedObservers, [](const Entry& entry) { return entry.Expired(); });
    }

    mutable std::mutex _mutex;
    // In registration order, which is the order observers of equal priority are called in.
    std::vector<Entry> _prioritizedObservers;
};

}  // namespace QuorVella
