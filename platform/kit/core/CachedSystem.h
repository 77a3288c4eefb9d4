#pragma once

#include "platform/kit/core/MetaKitCoordinator.h"

#include <memory>

namespace MetaKit {

// A global system a scene object reaches often: found through the coordinator's lookup the first
// time it is there, then kept without keeping it alive, so a system that goes (a restart in tests,
// a shutdown) is looked up again instead of used after it ended. None while nothing provides it.
template <class T>
class CachedSystem {
public:
    std::shared_ptr<T> Get() const {
        std::shared_ptr<T> system = _system.lock();
        if (system == nullptr) {
            if (const MetaKitCoordinator* const coordinator = MetaKitCoordinator::Instance()) {
                system = coordinator->GetSystem<T>();
                _system = system;
            }
        }
        return system;
    }

private:
    mutable std::weak_ptr<T> _system;
};

}  // namespace MetaKit
