#pragma once

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace MetaKit {

class ICrashLogSystem;
class ILogger;
class IUserSystem;

// The container's crash-log systems, in the order they were added, addressed as one: the user,
// errors and log lines go to each of them; a system added later gets the user already set.
class CrashLogGroup {
public:
    explicit CrashLogGroup(std::shared_ptr<ILogger> logger);

    void Add(std::shared_ptr<ICrashLogSystem> system);
    // Takes the system out of the group; false when it was not in it (none included).
    bool Remove(const ICrashLogSystem* system);
    // In each call a system that throws is logged and skipped.
    void SetUser(std::shared_ptr<IUserSystem> user);
    void SendException(std::exception_ptr error);
    void SendLog(std::string_view message);

    const std::shared_ptr<IUserSystem>&                  User() const { return _user; }
    const std::vector<std::shared_ptr<ICrashLogSystem>>& Systems() const { return _systems; }

private:
    template <class Call>
    void ForEach(const char* what, const Call& call);

    std::shared_ptr<ILogger>                      _logger;
    std::shared_ptr<IUserSystem>                  _user;  // none until set
    std::vector<std::shared_ptr<ICrashLogSystem>> _systems;
};

}  // namespace MetaKit
