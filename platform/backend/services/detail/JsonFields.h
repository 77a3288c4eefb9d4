#pragma once

// Reading helpers for the services' JSON: request bodies (a malformed one is the caller's fault and
// answers BadRequest) and seed files (a malformed one is the content's fault and throws
// ContentException). Included by the services' .cpp files only, so nlohmann stays out of the
// public headers.

#include "platform/backend/ServerError.h"
#include "platform/engine/Errors.h"
#include "platform/engine/JsonRecordFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend::detail {

// Ordered, so objects keep the member order they were written in: the kit's additional properties
// and sub-achievements are walked in that order by the game.
using Json = Engine::JsonValue;

// Who is to blame for a malformed document, which decides the error thrown.
enum class Blame { Caller, Content };

class JsonReader {
public:
    // `where` names the document in messages ("inventory.json: item 'no_ads'").
    JsonReader(Blame blame, std::string where) : _blame(blame), _where(std::move(where)) {}

    // Parses `text` as a JSON object. An empty request body is an empty object; an empty seed file
    // is refused, as it is most often one that was cut short or never written.
    Json ParseObject(std::string_view text) const {
        if (_blame == Blame::Caller && text.empty()) {
            return Json::object();
        }
        if (_blame == Blame::Content && text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            Fail("is empty: it must hold a JSON object");
        }
        Json        document;
        std::string problem;
        if (!Engine::ParseJsonText(text, document, problem)) {
            Fail(fmt::format("must be a JSON object, and is {}", problem));
        }
        if (!document.is_object()) {
            Fail("must be a JSON object");
        }
        return document;
    }

    JsonReader At(std::string_view name) const {
        return JsonReader(_blame, _where.empty() ? std::string(name) : fmt::format("{}: {}", _where, name));
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        const std::string message =
            _where.empty() ? std::string(problem) : fmt::format("{} {}", _where, problem);
        if (_blame == Blame::Caller) {
            throw ServerError(Status::BadRequest, message + ".");
        }
        throw Engine::ContentException(message + ".");
    }

    static const Json* Find(const Json& object, std::string_view name) {
        const auto found = object.find(name);
        return found == object.end() || found->is_null() ? nullptr : &*found;
    }

    std::string String(const Json& object, std::string_view name) const {
        const Json* value = Find(object, name);
        if (value == nullptr || !value->is_string()) {
            Fail(fmt::format("needs text '{}'", name));
        }
        return value->get<std::string>();
    }

    std::string OptionalString(const Json& object, std::string_view name, std::string fallback = {}) const {
        const Json* value = Find(object, name);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_string()) {
            Fail(fmt::format("needs '{}' as text", name));
        }
        return value->get<std::string>();
    }

    bool OptionalBool(const Json& object, std::string_view name, bool fallback) const {
        const Json* value = Find(object, name);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_boolean()) {
            Fail(fmt::format("needs '{}' as true or false", name));
        }
        return value->get<bool>();
    }

    int64_t Integer(const Json& value, std::string_view name) const {
        if (!value.is_number_integer()) {
            Fail(fmt::format("needs '{}' as a whole number", name));
        }
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)) {
            Fail(fmt::format("needs '{}' as a whole number that fits 64 bits", name));
        }
        return value.get<int64_t>();
    }

    std::optional<int64_t> OptionalInteger(const Json& object, std::string_view name) const {
        const Json* value = Find(object, name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return Integer(*value, name);
    }

    int64_t IntegerOr(const Json& object, std::string_view name, int64_t fallback) const {
        return OptionalInteger(object, name).value_or(fallback);
    }

    const Json& Object(const Json& object, std::string_view name) const {
        const Json* value = Find(object, name);
        if (value == nullptr || !value->is_object()) {
            Fail(fmt::format("needs an object '{}'", name));
        }
        return *value;
    }

    // The member as an object, or an empty one when it is absent. A reference, so a range-for over
    // its items() walks a living object.
    const Json& OptionalObject(const Json& object, std::string_view name) const {
        static const Json empty = Json::object();
        const Json*       value = Find(object, name);
        if (value == nullptr) {
            return empty;
        }
        if (!value->is_object()) {
            Fail(fmt::format("needs '{}' as an object", name));
        }
        return *value;
    }

    std::vector<std::string> OptionalStrings(const Json& object, std::string_view name) const {
        std::vector<std::string> values;
        const Json*              value = Find(object, name);
        if (value == nullptr) {
            return values;
        }
        if (!value->is_array()) {
            Fail(fmt::format("needs '{}' as an array of texts", name));
        }
        for (const Json& item : *value) {
            if (!item.is_string()) {
                Fail(fmt::format("needs '{}' as an array of texts", name));
            }
            values.push_back(item.get<std::string>());
        }
        return values;
    }

    // An object of texts (additional properties), in written order.
    std::vector<std::pair<std::string, std::string>> OptionalStringMap(const Json&      object,
                                                                       std::string_view name) const {
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& [key, value] : OptionalObject(object, name).items()) {
            if (!value.is_string()) {
                At(name).Fail(fmt::format("needs '{}' as text", key));
            }
            values.emplace_back(key, value.get<std::string>());
        }
        return values;
    }

    // An object of whole numbers (amounts by id), in written order.
    std::vector<std::pair<std::string, int64_t>> OptionalIntegerMap(const Json&      object,
                                                                    std::string_view name) const {
        std::vector<std::pair<std::string, int64_t>> values;
        for (const auto& [key, value] : OptionalObject(object, name).items()) {
            values.emplace_back(key, At(name).Integer(value, key));
        }
        return values;
    }

    const std::string& Where() const { return _where; }

private:
    Blame       _blame;
    std::string _where;
};

}  // namespace Backend::detail
