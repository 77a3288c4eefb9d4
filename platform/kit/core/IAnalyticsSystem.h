#pragma once

#include <memory>

namespace MetaKit {

class IUserSystem;

// The analytics role: a system that reports events for a user. The container gathers every such
// system in its analytics group, through which the user is set on all of them at once.
class IAnalyticsSystem {
public:
    virtual ~IAnalyticsSystem() = default;
    // From now on events are reported for `user`'s id; the system may keep the pointer.
    virtual void SetUser(const std::shared_ptr<IUserSystem>& user) = 0;
};

}  // namespace MetaKit
