#include "platform/engine/input/InputScript.h"

#include "platform/engine/Errors.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

[[noreturn]] void Fail(std::string_view source, size_t entry, std::string_view problem) {
    throw ContentException(fmt::format("{}: entry {}: {}", source, entry, problem));
}

glm::vec2 ReadPair(const nlohmann::json& value, std::string_view source, size_t entry, std::string_view key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        Fail(source, entry, fmt::format("\"{}\" must be a list of two numbers, got {}", key, value.dump()));
    }
    return glm::vec2(value[0].get<float>(), value[1].get<float>());
}

}  // namespace

InputScript InputScript::Parse(std::string_view json, std::string_view source) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentException(fmt::format("{}: not valid JSON: {}", source, error.what()));
    }
    const nlohmann::json* list = &document;
    if (document.is_object()) {
        const auto it = document.find("actions");
        if (it == document.end()) {
            throw ContentException(fmt::format("{}: an object script needs an \"actions\" list", source));
        }
        list = &*it;
    }
    if (!list->is_array()) {
        throw ContentException(fmt::format("{}: a script is a list of actions", source));
    }

    InputScript script;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        if (!item.is_object()) {
            Fail(source, i, fmt::format("an action is an object, got {}", item.dump()));
        }
        InputAction action;
        action.entry = static_cast<int>(i);
        const auto at = item.find("at");
        if (at == item.end() || !at->is_number() || at->get<double>() < 0) {
            Fail(source, i, "\"at\" must be a number of seconds, 0 or more");
        }
        action.at = at->get<double>();

        int kinds = 0;
        for (const auto& [key, value] : item.items()) {
            if (key == "at") {
                continue;
            }
            ++kinds;
            if (key == "joystick") {
                action.kind = InputAction::Kind::Joystick;
                action.vector = ReadPair(value, source, i, key);
            } else if (key == "tap_screen") {
                action.kind = InputAction::Kind::TapScreen;
                action.vector = ReadPair(value, source, i, key);
            } else if (key == "tap") {
                if (!value.is_string() || value.get<std::string>().empty()) {
                    Fail(source, i, "\"tap\" must name a control");
                }
                action.kind = InputAction::Kind::Tap;
                action.name = value.get<std::string>();
            } else if (key == "key") {
                const std::optional<KeyCode> keyCode =
                    value.is_string() ? ParseKeyCode(value.get<std::string>()) : std::nullopt;
                if (!keyCode || *keyCode == KeyCode::None) {
                    Fail(source, i,
                         fmt::format("\"key\" must name a key such as \"Space\", got {}", value.dump()));
                }
                action.kind = InputAction::Kind::Key;
                action.key = *keyCode;
            } else {
                Fail(source, i,
                     fmt::format("unknown action \"{}\" (expected joystick, tap, tap_screen or key)", key));
            }
        }
        if (kinds != 1) {
            Fail(source, i, "an action needs exactly one of joystick, tap, tap_screen or key");
        }
        script._actions.push_back(std::move(action));
    }
    std::stable_sort(script._actions.begin(), script._actions.end(),
                     [](const InputAction& a, const InputAction& b) { return a.at < b.at; });
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw IOException(fmt::format("Could not read the input script '{}'.", path));
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

double InputScript::duration() const {
    return _actions.empty() ? 0.0 : _actions.back().at;
}

}  // namespace Engine
