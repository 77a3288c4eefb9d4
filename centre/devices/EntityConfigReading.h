#pragma once

// Included by the readers of the ledger's entity configurations only (their .cpp files): it
// brings the JSON library with it.

#include "platform/engine/Errors.h"

#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace QuorVella::EntityConfigReading {

// Reads the member `key` into `value` when the object has it and it is not null; a missing
// member leaves the default.
template <class T>
void Read(const nlohmann::json& object, const char* key, T& value) {
    const auto found = object.find(key);
    if (found != object.end() && !found->is_null()) {
        value = found->get<T>();
    }
}

// Parses an entity type's configuration text (an empty text is an empty object) and hands the
// object to `read`. Text that is not a JSON object, or a member of the wrong kind, throws
// ArgumentException "The <kind> configuration of <owner> cannot be read: <why>".
template <class Reader>
void ReadObject(std::string_view config, std::string_view kind, std::string_view owner, Reader&& read) {
    try {
        const nlohmann::json root = config.empty() ? nlohmann::json::object() : nlohmann::json::parse(config);
        if (!root.is_object()) {
            throw Engine::ArgumentException("the configuration is not a JSON object");
        }
        read(root);
    } catch (const std::exception& error) {
        throw Engine::ArgumentException("The " + std::string(kind) + " configuration of " +
                                        std::string(owner) + " cannot be read: " + error.what());
    }
}

}  // namespace QuorVella::EntityConfigReading
