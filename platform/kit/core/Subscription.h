#pragma once

#include <cstdint>
#include <memory>

namespace MetaKit {

namespace detail {

// What a subscription handle needs of the list it came from, without knowing the observed type.
class ObserverListBase {
public:
    virtual ~ObserverListBase() = default;
    virtual bool Remove(uint64_t id) = 0;
    virtual bool Contains(uint64_t id) const = 0;
};

}  // namespace detail

// The handle that subscribing to an observable system returns. Disposing it ends the
// subscription; dropping it does not, so a subscriber that never means to leave may let it go.
// Copies name the same subscription. It may outlive the system: disposing then does nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ObserverListBase> list, uint64_t id)
        : _list(std::move(list)), _id(id) {}

    // Ends the subscription; safe to call again, from inside a notification, and after the system
    // is gone. True when the subscription was still active.
    bool Dispose() {
        const std::shared_ptr<detail::ObserverListBase> list = _list.lock();
        _list.reset();
        return list != nullptr && list->Remove(_id);
    }

    // True while the subscription is still active.
    bool IsActive() const {
        const std::shared_ptr<detail::ObserverListBase> list = _list.lock();
        return list != nullptr && list->Contains(_id);
    }

private:
    std::weak_ptr<detail::ObserverListBase> _list;
    uint64_t                                _id = 0;
};

}  // namespace MetaKit
