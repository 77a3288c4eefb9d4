/*
 * Keeps one user in step across a list of analytics systems. Adding a system and changing the user
 * both go through the same guarded helper, so an exception from one system is logged instead of
 * stopping the rest. The stored user links the two, whichever comes first.
 */
#include "platform/kit/core/AnalyticsGroup.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/IAnalyticsSystem.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/ILogger.h"

#include <string>

namespace MetaKit {

AnalyticsGroup::AnalyticsGroup(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {}

void AnalyticsGroup::Add(std::shared_ptr<IAnalyticsSystem> system) {
    if (system == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'system')");
    }
    // Added before the user is set, so a system stays in the group even when setting its user
    // fails.
    _systems.push_back(system);
    if (_user != nullptr) {
        SetUserOn(*system);
    }
}

void AnalyticsGroup::SetUser(std::shared_ptr<IUserSystem> user) {
    _user = std::move(user);
    for (size_t i = 0; i < _systems.size(); ++i) {
        // The copied pointer keeps the system alive and valid even if its SetUser changes the
        // list.
        const std::shared_ptr<IAnalyticsSystem> system = _systems[i];
        SetUserOn(*system);
    }
}

void AnalyticsGroup::SetUserOn(IAnalyticsSystem& system) {
    try {
        system.SetUser(_user);
    } catch (...) {
        // The two roles are unrelated interfaces, so this casts across the object and gives null
        // for a system without the global role.
        const auto*       named = dynamic_cast<const IGlobalSystem*>(&system);
        const std::string name = named != nullptr ? named->Name() : std::string("analytics system");
        _logger->Error("Setting the user of {0} failed: {1}", name,
                       Engine::Debug::Describe(std::current_exception()));
    }
}

bool AnalyticsGroup::Remove(const IAnalyticsSystem* system) {
    if (system == nullptr) {
        return false;
    }
    // Compares addresses and drops every match, so a system added twice is gone after one call.
    return std::erase_if(_systems, [system](const std::shared_ptr<IAnalyticsSystem>& held) {
               return held.get() == system;
           }) > 0;
}

}  // namespace MetaKit
