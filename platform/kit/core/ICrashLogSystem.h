#pragma once

#include <exception>
#include <memory>
#include <string_view>

namespace MetaKit {

class IUserSystem;

// The crash-log role: a system that records non-fatal errors and log lines for the crash reports.
// The container gathers every such system in its crash-log group.
class ICrashLogSystem {
public:
    virtual ~ICrashLogSystem() = default;
    // Crash reports are filed under `user`'s id from now on.
    virtual void SetCrashLogUser(const std::shared_ptr<IUserSystem>& user) = 0;
    // Records `error` as a non-fatal error.
    virtual void SendException(std::exception_ptr error) = 0;
    // Adds a line to the log that accompanies the next report.
    virtual void SendLog(std::string_view message) = 0;
};

}  // namespace MetaKit
