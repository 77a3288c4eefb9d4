/*
 * Passes the user, errors and log lines on to a list of crash-log systems, one after the other.
 * The group-wide calls share one loop that catches what a system throws, logs it under the
 * system's name and goes on. The user is stored before it is passed on, so a system that joins
 * later can be given it on its own.
 */
#include "platform/kit/core/CrashLogGroup.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/ICrashLogSystem.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/ILogger.h"

#include <string>

namespace MetaKit {

CrashLogGroup::CrashLogGroup(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {}

template <class Call>
void CrashLogGroup::ForEach(const char* what, const Call& call) {
    // By index and by copy: a system may add another crash-log system while it is called.
    for (size_t i = 0; i < _systems.size(); ++i) {
        // This copy keeps the system alive for the call and for the name lookup in the handler.
        const std::shared_ptr<ICrashLogSystem> system = _systems[i];
        try {
            call(*system);
        } catch (...) {
            const auto*       named = dynamic_cast<const IGlobalSystem*>(system.get());
            const std::string name = named != nullptr ? named->Name() : std::string("crash-log system");
            // The text in what opens the sentence, as in "Sending a log line of X failed: ...".
            _logger->Error("{0} of {1} failed: {2}", what, name,
                           Engine::Debug::Describe(std::current_exception()));
        }
    }
}

void CrashLogGroup::Add(std::shared_ptr<ICrashLogSystem> system) {
    if (system == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'system')");
    }
    _systems.push_back(system);
    if (_user != nullptr) {
        try {
            // Called directly rather than through ForEach, which would set the user again on the
            // systems already in the group.
            system->SetCrashLogUser(_user);
        } catch (...) {
            _logger->Error("Setting the crash-log user failed: {0}",
                           Engine::Debug::Describe(std::current_exception()));
        }
    }
}

void CrashLogGroup::SetUser(std::shared_ptr<IUserSystem> user) {
    _user = std::move(user);
    ForEach("Setting the crash-log user", [this](ICrashLogSystem& system) { system.SetCrashLogUser(_user); });
}

void CrashLogGroup::SendException(std::exception_ptr error) {
    // Each system gets a pointer to the same exception object, not an exception of its own.
    ForEach("Sending an exception", [&error](ICrashLogSystem& system) { system.SendException(error); });
}

void CrashLogGroup::SendLog(std::string_view message) {
    // The view is only sure to be valid during the call, so a system that keeps the line has to
    // copy its text.
    ForEach("Sending a log line", [message](ICrashLogSystem& system) { system.SendLog(message); });
}

bool CrashLogGroup::Remove(const ICrashLogSystem* system) {
    if (system == nullptr) {
        return false;
    }
    // Matches by address and removes repeated entries together.
    return std::erase_if(_systems, [system](const std::shared_ptr<ICrashLogSystem>& held) {
               return held.get() == system;
           }) > 0;
}

}  // namespace MetaKit
