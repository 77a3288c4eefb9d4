#pragma once

#include "platform/engine/async/Task.h"

#include <optional>
#include <string>

namespace MetaKit {

// The storage role: a system that keeps texts under keys for the player (locally or remotely).
class IStorageSystem {
public:
    virtual ~IStorageSystem() = default;
    // The text stored under `key`, or none when nothing is.
    virtual Engine::Task<std::optional<std::string>> LoadAsync(std::string key) = 0;
    virtual Engine::Task<void>                       SaveAsync(std::string key, std::string value) = 0;
};

}  // namespace MetaKit
