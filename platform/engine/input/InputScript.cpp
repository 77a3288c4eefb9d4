#include "platform/engine/input/InputScript.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Screen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Messages quote what they refuse; a quote is cut to about this many characters, so a huge or
// deeply nested value neither floods the message nor overflows the stack rendering it.
constexpr size_t kQuoteLength = 40;

void AppendQuote(const Json& value, std::string& out, size_t end) {
    if (out.size() >= end) {
        return;
    }
    if (value.is_array() || value.is_object()) {
        out += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() < end; ++it) {
            if (!first) {
                out += ',';
            }
            first = false;
            if (value.is_object()) {
                AppendQuote(Json(it.key().substr(0, end - out.size())), out, end);
                out += ':';
            }
            AppendQuote(*it, out, end);
        }
        if (out.size() < end) {
            out += value.is_array() ? ']' : '}';
        }
        return;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const size_t       room = end - out.size();
        if (text.size() > room) {
            out += Json(text.substr(0, room)).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
    }
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The value as JSON, cut short ("...") past kQuoteLength characters.
std::string Quote(const Json& value) {
    std::string out;
    AppendQuote(value, out, kQuoteLength);
    if (out.size() >= kQuoteLength) {
        out.resize(kQuoteLength);
        out += "...";
    }
    return out;
}

std::string QuoteText(std::string_view text) {
    return text.size() > kQuoteLength ? fmt::format("{}...", text.substr(0, kQuoteLength))
                                      : std::string(text);
}

[[noreturn]] void Fail(std::string_view source, size_t entry, std::string_view problem) {
    throw ContentException(fmt::format("{}: entry {}: {}", source, entry, problem));
}

glm::vec2 ReadPair(const Json& value, std::string_view source, size_t entry, std::string_view key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        Fail(source, entry, fmt::format("\"{}\" must be a list of two numbers, got {}", key, Quote(value)));
    }
    return glm::vec2(value[0].get<float>(), value[1].get<float>());
}

glm::vec2 ReadJoystick(const Json& value, std::string_view source, size_t entry) {
    const glm::vec2 vector = ReadPair(value, source, entry, "joystick");
    if (!(std::abs(vector.x) <= 1 && std::abs(vector.y) <= 1)) {
        Fail(source, entry,
             fmt::format("\"joystick\" values must each be from -1 to 1, got {}", Quote(value)));
    }
    return vector;
}

glm::vec2 ReadScreenPoint(const Json& value, std::string_view source, size_t entry,
                          std::string_view key = "tap_screen") {
    const glm::vec2 point = ReadPair(value, source, entry, key);
    const auto      width = static_cast<float>(Screen::width());
    const auto      height = static_cast<float>(Screen::height());
    if (!(point.x >= 0 && point.x < width && point.y >= 0 && point.y < height)) {
        Fail(source, entry,
             fmt::format("\"{}\" must be a point on the {} x {} screen, got {}", key, Screen::width(),
                         Screen::height(), Quote(value)));
    }
    return point;
}

// A number of seconds under `key`, 0 or more (more than 0 when `positive`).
double ReadSeconds(const Json& item, std::string_view key, bool positive, std::string_view source,
                   size_t entry) {
    const auto it = item.find(key);
    if (it == item.end() || !it->is_number() || it->get<double>() < 0 ||
        (positive && it->get<double>() <= 0)) {
        Fail(source, entry,
             fmt::format("\"{}\" must be a number of seconds, {}", key,
                         positive ? "more than 0" : "0 or more"));
    }
    return it->get<double>();
}

// {"from": [x, y], "to": [x, y], "seconds": s}: two points on the screen and a time above 0.
void ReadDrag(const Json& value, std::string_view source, size_t entry, InputAction& action) {
    if (!value.is_object()) {
        Fail(source, entry,
             fmt::format("\"drag\" must be {{\"from\": [x, y], \"to\": [x, y], \"seconds\": s}}, got {}",
                         Quote(value)));
    }
    for (const auto& [key, member] : value.items()) {
        if (key != "from" && key != "to" && key != "seconds") {
            Fail(source, entry, fmt::format("a drag takes no \"{}\"", QuoteText(key)));
        }
    }
    for (const char* const key : {"from", "to"}) {
        if (!value.contains(key)) {
            Fail(source, entry, fmt::format("a drag needs \"{}\", a point on the screen", key));
        }
    }
    action.kind = InputAction::Kind::Drag;
    action.vector = ReadScreenPoint(value.at("from"), source, entry, "from");
    action.to = ReadScreenPoint(value.at("to"), source, entry, "to");
    action.seconds = ReadSeconds(value, "seconds", true, source, entry);
}

void ReadAction(const Json& item, size_t i, std::string_view source, InputAction& action) {
    action.at = ReadSeconds(item, "at", false, source, i);
    int kinds = 0;
    for (const auto& [key, value] : item.items()) {
        if (key == "at") {
            continue;
        }
        ++kinds;
        if (key == "joystick") {
            action.kind = InputAction::Kind::Joystick;
            action.vector = ReadJoystick(value, source, i);
        } else if (key == "tap_screen") {
            action.kind = InputAction::Kind::TapScreen;
            action.vector = ReadScreenPoint(value, source, i);
        } else if (key == "drag") {
            ReadDrag(value, source, i, action);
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
                     fmt::format("\"key\" must name a key such as \"Space\", got {}", Quote(value)));
            }
            action.kind = InputAction::Kind::Key;
            action.key = *keyCode;
        } else {
            Fail(source, i,
                 fmt::format("unknown action \"{}\" (expected joystick, tap, tap_screen, drag or key)",
                             QuoteText(key)));
        }
    }
    if (kinds != 1) {
        Fail(source, i, "an action needs exactly one of joystick, tap, tap_screen, drag or key");
    }
}

// Refuses members a step of this kind does not read, so a misspelt limit is not silently dropped.
void OnlyMembers(const Json& item, std::initializer_list<std::string_view> allowed, std::string_view kind,
                 std::string_view source, size_t entry) {
    for (const auto& [key, value] : item.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            Fail(source, entry, fmt::format("a \"{}\" step takes no \"{}\"", kind, QuoteText(key)));
        }
    }
}

std::string ReadName(const Json& item, std::string_view key, std::string_view what, std::string_view source,
                     size_t entry) {
    const Json& value = item.at(key);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        Fail(source, entry, fmt::format("\"{}\" must name {}, got {}", key, what, Quote(value)));
    }
    return value.get<std::string>();
}

void ReadStep(const Json& item, size_t i, std::string_view source, InputStep& step) {
    if (item.contains("walk_to")) {
        OnlyMembers(item, {"walk_to", "within", "limit"}, "walk_to", source, i);
        step.kind = InputStep::Kind::WalkTo;
        step.name = ReadName(item, "walk_to", "a scene object", source, i);
        const auto within = item.find("within");
        if (within == item.end() || !within->is_number() || !(within->get<double>() > 0) ||
            !std::isfinite(within->get<float>())) {
            Fail(source, i, "\"within\" must be a distance more than 0");
        }
        step.distance = within->get<float>();
        step.limit = ReadSeconds(item, "limit", true, source, i);
    } else if (item.contains("wait")) {
        OnlyMembers(item, {"wait"}, "wait", source, i);
        step.kind = InputStep::Kind::Wait;
        step.limit = ReadSeconds(item, "wait", false, source, i);
    } else if (item.contains("wait_for")) {
        OnlyMembers(item, {"wait_for", "value", "limit"}, "wait_for", source, i);
        step.kind = InputStep::Kind::WaitFor;
        step.name = ReadName(item, "wait_for", "a report field", source, i);
        const auto value = item.find("value");
        if (value == item.end() || !(value->is_number() || value->is_boolean() || value->is_string())) {
            Fail(source, i, "\"value\" must be a number, true, false or a text");
        }
        if (value->is_number()) {
            step.value = value->get<double>();
        } else if (value->is_boolean()) {
            step.value = value->get<bool>();
        } else {
            step.value = value->get<std::string>();
        }
        step.limit = ReadSeconds(item, "limit", true, source, i);
    } else {
        // Without "at" and without a step's member, the entry was most likely meant as an action.
        ReadSeconds(item, "at", false, source, i);
    }
}

// Counts the entries the parser has finished, so a failure inside the text (a number too large
// for a double, a syntax error) names the entry it happened in.
class EntryCounter {
public:
    bool operator()(int depth, Json::parse_event_t event, const Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key) {
            _inActions = parsed == "actions";
        }
        const int  entryDepth = _topIsObject ? 2 : 1;
        const bool ends = event == Json::parse_event_t::value || event == Json::parse_event_t::object_end ||
                          event == Json::parse_event_t::array_end;
        if (depth == 0 && event == Json::parse_event_t::object_start) {
            _topIsObject = true;
        }
        if (ends && depth == entryDepth && (!_topIsObject || _inActions)) {
            ++_finished;
        }
        return true;
    }
    // The entry being read when the parse stopped, or -1 when it stopped outside the list.
    int Current() const { return _topIsObject && !_inActions ? -1 : _finished; }

private:
    int  _finished = 0;
    bool _topIsObject = false;
    bool _inActions = false;
};

}  // namespace

InputScript InputScript::Parse(std::string_view json, std::string_view source) {
    Json         document;
    EntryCounter counter;
    try {
        document = Json::parse(json, std::ref(counter));
    } catch (const Json::exception& error) {
        const int entry = counter.Current();
        if (entry >= 0) {
            throw ContentException(
                fmt::format("{}: not valid JSON: entry {}: {}", source, entry, error.what()));
        }
        throw ContentException(fmt::format("{}: not valid JSON: {}", source, error.what()));
    }
    const Json* list = &document;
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
        const Json& item = (*list)[i];
        if (!item.is_object()) {
            Fail(source, i, fmt::format("an action is an object, got {}", Quote(item)));
        }
        if (item.contains("at")) {
            InputAction action;
            action.entry = static_cast<int>(i);
            ReadAction(item, i, source, action);
            script._actions.push_back(std::move(action));
        } else {
            InputStep step;
            step.entry = static_cast<int>(i);
            ReadStep(item, i, source, step);
            script._steps.push_back(std::move(step));
        }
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
