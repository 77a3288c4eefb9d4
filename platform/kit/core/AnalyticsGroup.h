#pragma once

#include <memory>
#include <vector>

namespace MetaKit {

class IAnalyticsSystem;
class ILogger;
class IUserSystem;

// The container's analytics systems, in the order they were added, addressed as one: setting the
// user sets it on each of them, and a system added later gets the user already set.
class AnalyticsGroup {
public:
    explicit AnalyticsGroup(std::shared_ptr<ILogger> logger);

    void Add(std::shared_ptr<IAnalyticsSystem> system);
    // Takes the system out of the group; false when it was not in it (none included).
    bool Remove(const IAnalyticsSystem* system);
    // A system that throws is logged and skipped.
    void SetUser(std::shared_ptr<IUserSystem> user);

    const std::shared_ptr<IUserSystem>&                   User() const { return _user; }
    const std::vector<std::shared_ptr<IAnalyticsSystem>>& Systems() const { return _systems; }

private:
    void SetUserOn(IAnalyticsSystem& system);

    std::shared_ptr<ILogger>                       _logger;
    std::shared_ptr<IUserSystem>                   _user;  // none until set
    std::vector<std::shared_ptr<IAnalyticsSystem>> _systems;
};

}  // namespace MetaKit
