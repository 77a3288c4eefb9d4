/*
 * Turns JSON text into three separate lists: timed actions, sequential steps and popup rules. Load
 * checks and reads a file, then hands its text to Parse, which walks the entries and sends each to
 * ReadAction, ReadRule or ReadStep depending on whether it has "at", "when_popup" or neither.
 * Those readers share small helpers that check one member each and report a refusal through Fail,
 * so the first bad entry ends the parse with an exception and no partial script is returned. The
 * entry number runs over the whole list, whichever kind an entry is, and is kept for later
 * messages. Screen points are checked against the current Screen size, so the screen must have its
 * size before a script is parsed.
 */
#include "platform/engine/input/InputScript.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Screen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Messages quote what they refuse; a quote is cut to about this many characters, so a huge or
// deeply nested value neither floods the message nor overflows the stack rendering it.
constexpr size_t kQuoteLength = 40;

// Appends `value` to `out` as JSON until `out` holds about `end` characters. A container writes
// its opening bracket before it recurses, so each level uses up at least one character and the
// recursion can go no deeper than `end` levels, however deep the value is. The result may run a
// little past `end`; Quote trims it.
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
                // The key is cut before it is copied into a Json, so a huge key costs little. The
                // subtraction cannot wrap: the loop entered with room for at least one character
                // and at most a comma was added since. With no room left the key becomes empty and
                // the call returns at once.
                AppendQuote(Json(it.key().substr(0, end - out.size())), out, end);
                out += ':';
            }
            AppendQuote(*it, out, end);
        }
        // A container that was cut short gets no closing bracket, so the quote does not look
        // complete.
        if (out.size() < end) {
            out += value.is_array() ? ']' : '}';
        }
        return;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const size_t       room = end - out.size();
        if (text.size() > room) {
            // Cutting by bytes can split a UTF-8 character. The `replace` handler writes a
            // substitute for the broken bytes, where the default strict handler would throw from
            // inside the building of an error message.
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
    // AppendQuote stops at the limit without telling whether more was to come, so reaching 40
    // characters counts as cut.
    if (out.size() >= kQuoteLength) {
        out.resize(kQuoteLength);
        out += "...";
    }
    return out;
}

// For plain text such as a member's key: the same limit as Quote, but without JSON quotes or
// escapes, since the messages put their own quotes around it.
std::string QuoteText(std::string_view text) {
    return text.size() > kQuoteLength ? fmt::format("{}...", text.substr(0, kQuoteLength))
                                      : std::string(text);
}

// The single way out for a refused entry. `entry` is the position in the top list; for a step
// inside a repeated block it is the block's position, because ReadStep passes the same index down.
[[noreturn]] void Fail(std::string_view source, size_t entry, std::string_view problem) {
    throw ContentException(fmt::format("{}: entry {}: {}", source, entry, problem));
}

glm::vec2 ReadPair(const Json& value, std::string_view source, size_t entry, std::string_view key) {
    // The type and size are tested first, so the indexing on the right is reached only for a list
    // of exactly two elements.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        Fail(source, entry, fmt::format("\"{}\" must be a list of two numbers, got {}", key, Quote(value)));
    }
    return glm::vec2(value[0].get<float>(), value[1].get<float>());
}

glm::vec2 ReadJoystick(const Json& value, std::string_view source, size_t entry) {
    const glm::vec2 vector = ReadPair(value, source, entry, "joystick");
    // Each axis is checked by itself, so the corner [1, 1] passes although its length is about
    // 1.41. The test is written as "not within range" because every comparison with a NaN is
    // false, and this form would refuse one.
    if (!(std::abs(vector.x) <= 1 && std::abs(vector.y) <= 1)) {
        Fail(source, entry,
             fmt::format("\"joystick\" values must each be from -1 to 1, got {}", Quote(value)));
    }
    return vector;
}

// `key` is only the member's name for messages; ReadDrag passes "from" or "to" so that the message
// points at the right end of the drag.
glm::vec2 ReadScreenPoint(const Json& value, std::string_view source, size_t entry,
                          std::string_view key = "tap_screen") {
    const glm::vec2 point = ReadPair(value, source, entry, key);
    const auto      width = static_cast<float>(Screen::width());
    const auto      height = static_cast<float>(Screen::height());
    // The far edges are outside: on a screen 800 wide, x = 799.5 passes and x = 800 is refused.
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
    // A missing member fails here like a wrong one, so callers need no check of their own before
    // asking for a time. Zero passes for "at" and "wait", and is refused where `positive` is set.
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
    // Checked before `at()` below, which would throw the JSON library's own exception for a
    // missing key instead of a ContentException naming the entry. "seconds" needs no such check,
    // as ReadSeconds refuses a missing member.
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

// {"field": "Name", "text": "..."}: a text field's name (or path) and the text typed into it.
void ReadType(const Json& value, std::string_view source, size_t entry, InputAction& action) {
    if (!value.is_object()) {
        Fail(
            source, entry,
            fmt::format("\"type\" must be {{\"field\": \"Name\", \"text\": \"...\"}}, got {}", Quote(value)));
    }
    for (const auto& [key, member] : value.items()) {
        if (key != "field" && key != "text") {
            Fail(source, entry, fmt::format("a text entry takes no \"{}\"", QuoteText(key)));
        }
    }
    const auto field = value.find("field");
    // The field's name must not be empty, while the text may be: an empty text is how a script
    // clears a field.
    if (field == value.end() || !field->is_string() || field->get_ref<const std::string&>().empty()) {
        Fail(source, entry, "a text entry needs \"field\", the name of a text field");
    }
    const auto text = value.find("text");
    if (text == value.end() || !text->is_string()) {
        Fail(source, entry, "a text entry needs \"text\", the text to type (\"\" clears the field)");
    }
    action.kind = InputAction::Kind::Type;
    action.name = field->get<std::string>();
    action.text = text->get<std::string>();
}

// Reads a timed action. Every member other than "at" must be a known action, so a stray member
// such as "limit" is refused as an unknown action.
void ReadAction(const Json& item, size_t i, std::string_view source, InputAction& action) {
    action.at = ReadSeconds(item, "at", false, source, i);
    int kinds = 0;
    for (const auto& [key, value] : item.items()) {
        if (key == "at") {
            continue;
        }
        // Counted rather than stopped at the first, since a later kind overwrites what an earlier
        // one stored in `action`. The check after the loop throws such a mix away: {"at": 1,
        // "tap": "A", "key": "Space"} gives 2, and {"at": 1} alone gives 0; both are refused.
        ++kinds;
        if (key == "joystick") {
            action.kind = InputAction::Kind::Joystick;
            action.vector = ReadJoystick(value, source, i);
        } else if (key == "tap_screen") {
            action.kind = InputAction::Kind::TapScreen;
            action.vector = ReadScreenPoint(value, source, i);
        } else if (key == "drag") {
            ReadDrag(value, source, i, action);
        } else if (key == "type") {
            ReadType(value, source, i, action);
        } else if (key == "tap") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                Fail(source, i, "\"tap\" must name a control");
            }
            action.kind = InputAction::Kind::Tap;
            action.name = value.get<std::string>();
        } else if (key == "key") {
            const std::optional<KeyCode> keyCode =
                value.is_string() ? ParseKeyCode(value.get<std::string>()) : std::nullopt;
            // A name that parses to KeyCode::None is refused too, because None is the value of an
            // action without a key.
            if (!keyCode || *keyCode == KeyCode::None) {
                Fail(source, i,
                     fmt::format("\"key\" must name a key such as \"Space\", got {}", Quote(value)));
            }
            action.kind = InputAction::Kind::Key;
            action.key = *keyCode;
        } else {
            Fail(source, i,
                 fmt::format("unknown action \"{}\" (expected joystick, tap, tap_screen, drag, type or key)",
                             QuoteText(key)));
        }
    }
    if (kinds != 1) {
        Fail(source, i, "an action needs exactly one of joystick, tap, tap_screen, drag, type or key");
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

// The caller must know that `key` is present: `at()` throws the JSON library's exception when it
// is not. `what` completes the message, as in "must name a control".
std::string ReadName(const Json& item, std::string_view key, std::string_view what, std::string_view source,
                     size_t entry) {
    const Json& value = item.at(key);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        Fail(source, entry, fmt::format("\"{}\" must name {}, got {}", key, what, Quote(value)));
    }
    return value.get<std::string>();
}

// "value" (a number, a flag or a text) or "at_most" (a number) under a field's step.
void ReadTarget(const Json& item, std::string_view source, size_t entry, InputStep& step) {
    // Shared by "wait_for", "repeat" and the "if" of a popup rule, so all three accept the same
    // targets. Only `value` and `atMost` of the step are written.
    const auto value = item.find("value");
    const auto atMost = item.find("at_most");
    if (value != item.end() && atMost != item.end()) {
        Fail(source, entry, "a step takes \"value\" or \"at_most\", not both");
    }
    if (atMost != item.end()) {
        if (!atMost->is_number()) {
            Fail(source, entry, "\"at_most\" must be a number");
        }
        // The limit goes into the same variant as a plain value, and `atMost` alone tells the two
        // apart: "at_most": 0 is stored as 0.0 with the flag set, "value": 0 as 0.0 without it.
        step.value = atMost->get<double>();
        step.atMost = true;
        return;
    }
    if (value == item.end() || !(value->is_number() || value->is_boolean() || value->is_string())) {
        Fail(source, entry, "\"value\" must be a number, true, false or a text");
    }
    // The type asked for picks the variant's alternative. Whole numbers are stored as double as
    // well, so 3 and 3.0 give the same target.
    if (value->is_number()) {
        step.value = value->get<double>();
    } else if (value->is_boolean()) {
        step.value = value->get<bool>();
    } else {
        step.value = value->get<std::string>();
    }
}

float ReadDistance(const Json& item, std::string_view source, size_t entry) {
    const auto within = item.find("within");
    // Finiteness is tested on the float, the type that is stored: 1e39 is a fine double but is
    // beyond a float's range.
    if (within == item.end() || !within->is_number() || !(within->get<double>() > 0) ||
        !std::isfinite(within->get<float>())) {
        Fail(source, entry, "\"within\" must be a distance more than 0");
    }
    return within->get<float>();
}

constexpr const char* kStepKinds =
    "walk_to, walk_to_nearest, walk_to_cheapest, wait, wait_for, tap, repeat or end";

// The list of scene objects' names or paths under `key`.
std::vector<std::string> ReadNames(const Json& item, const char* key, std::string_view source, size_t entry) {
    // Like ReadName, this needs `key` to be present. The order of the names and any repeated ones
    // are kept, and one bad name refuses the whole list.
    const Json& names = item.at(key);
    if (!names.is_array() || names.empty()) {
        Fail(source, entry,
             fmt::format("\"{}\" must be a list of scene objects' names, got {}", key, Quote(names)));
    }
    std::vector<std::string> read;
    for (const Json& name : names) {
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            Fail(source, entry,
                 fmt::format("\"{}\" must list scene objects' names, got {}", key, Quote(name)));
        }
        read.push_back(name.get<std::string>());
    }
    return read;
}

// Reads one step (and, for a block, the steps inside it) onto the end of `steps`. `inner` is the
// step's position inside a block, or -1 at the top of the script.
void ReadStep(const Json& item, size_t i, int inner, std::string_view source, std::vector<InputStep>& steps) {
    InputStep step;
    step.entry = static_cast<int>(i);
    step.inner = inner;
    // The first kind found in this chain decides how the entry is read, and OnlyMembers then
    // refuses members of another kind: {"walk_to": "A", "tap": "B"} is read as a walk and fails on
    // "tap". A new kind needs its branch here, its name in kStepKinds and a case in StepKindName.
    if (item.contains("walk_to")) {
        OnlyMembers(item, {"walk_to", "within", "limit"}, "walk_to", source, i);
        step.kind = InputStep::Kind::WalkTo;
        step.name = ReadName(item, "walk_to", "a scene object", source, i);
        step.distance = ReadDistance(item, source, i);
        step.limit = ReadSeconds(item, "limit", true, source, i);
    } else if (item.contains("walk_to_nearest")) {
        OnlyMembers(item, {"walk_to_nearest", "within", "limit"}, "walk_to_nearest", source, i);
        step.kind = InputStep::Kind::WalkToNearest;
        step.names = ReadNames(item, "walk_to_nearest", source, i);
        step.distance = ReadDistance(item, source, i);
        step.limit = ReadSeconds(item, "limit", true, source, i);
    } else if (item.contains("walk_to_cheapest")) {
        OnlyMembers(item, {"walk_to_cheapest", "price", "within", "limit"}, "walk_to_cheapest", source, i);
        step.kind = InputStep::Kind::WalkToCheapest;
        step.names = ReadNames(item, "walk_to_cheapest", source, i);
        // Tested by hand because ReadName expects the member to be there, and to explain what the
        // price is for.
        if (!item.contains("price")) {
            Fail(source, i,
                 "a \"walk_to_cheapest\" step needs \"price\", the path of a text label under each object");
        }
        step.price = ReadName(item, "price", "the path of a text label", source, i);
        step.distance = ReadDistance(item, source, i);
        step.limit = ReadSeconds(item, "limit", true, source, i);
    } else if (item.contains("tap")) {
        OnlyMembers(item, {"tap", "limit"}, "tap", source, i);
        step.kind = InputStep::Kind::Tap;
        step.name = ReadName(item, "tap", "a control", source, i);
        step.limit = ReadSeconds(item, "limit", true, source, i);
    } else if (item.contains("wait")) {
        OnlyMembers(item, {"wait"}, "wait", source, i);
        step.kind = InputStep::Kind::Wait;
        // The length of the wait is stored as the step's limit, so a wait has no separate "limit"
        // member. Zero is allowed.
        step.limit = ReadSeconds(item, "wait", false, source, i);
    } else if (item.contains("wait_for")) {
        OnlyMembers(item, {"wait_for", "value", "at_most", "limit"}, "wait_for", source, i);
        step.kind = InputStep::Kind::WaitFor;
        step.name = ReadName(item, "wait_for", "a report field", source, i);
        ReadTarget(item, source, i, step);
        step.limit = ReadSeconds(item, "limit", true, source, i);
    } else if (item.contains("repeat")) {
        OnlyMembers(item, {"repeat", "until", "value", "at_most", "limit"}, "repeat", source, i);
        // Keeps blocks one level deep. This also bounds the recursion of ReadStep to a single
        // nested call, whatever the text holds.
        if (inner >= 0) {
            Fail(source, i, "a repeated block cannot hold another");
        }
        const Json& body = item.at("repeat");
        if (!body.is_array() || body.empty()) {
            Fail(source, i, fmt::format("\"repeat\" must be a list of steps, got {}", Quote(body)));
        }
        step.kind = InputStep::Kind::Repeat;
        if (!item.contains("until")) {
            Fail(source, i, "a \"repeat\" block needs \"until\", a report field");
        }
        step.name = ReadName(item, "until", "a report field", source, i);
        ReadTarget(item, source, i, step);
        step.limit = ReadSeconds(item, "limit", true, source, i);
        // An index, not a reference, because the pushes that follow may move the vector's
        // elements. With 2 steps already read and a body of 3, the Repeat lands at 2, the body at
        // 3 to 5 and the RepeatEnd at 6.
        const size_t begin = steps.size();
        steps.push_back(std::move(step));
        for (size_t j = 0; j < body.size(); ++j) {
            const Json& inside = body[j];
            // Actions and rules go into lists of their own and have no place in a sequence of
            // steps, so they are refused inside a block.
            if (!inside.is_object() || inside.contains("at") || inside.contains("when_popup")) {
                Fail(
                    source, i,
                    fmt::format("a \"repeat\" block holds steps only; its entry {} is {}", j, Quote(inside)));
            }
            if (inside.contains("end")) {
                Fail(source, i, "an \"end\" step cannot be repeated");
            }
            // Passes the block's own entry number on and adds the position inside the body, so a
            // step can still be told from its neighbours by `inner`.
            ReadStep(inside, i, static_cast<int>(j), source, steps);
        }
        InputStep close;
        close.kind = InputStep::Kind::RepeatEnd;
        close.entry = static_cast<int>(i);
        close.block = begin;
        // Must come before the push below: at this moment the size is the index that the RepeatEnd
        // is about to take. In the example above, steps[2].block becomes 6 and steps[6].block is
        // 2.
        steps[begin].block = steps.size();
        steps.push_back(std::move(close));
        return;
    } else if (item.contains("end")) {
        OnlyMembers(item, {"end"}, "end", source, i);
        // Compared as JSON values, so false, 1 and "true" are all refused.
        if (item.at("end") != Json(true)) {
            Fail(source, i, "\"end\" must be true");
        }
        step.kind = InputStep::Kind::End;
    } else {
        // An entry that names an action but no time was most likely meant as an action.
        for (const char* const action : {"joystick", "tap_screen", "drag", "type", "key"}) {
            if (item.contains(action)) {
                // Called for its failure: no entry with "at" reaches this function, so it throws
                // the message about the missing time. "tap" is not in the list, being a valid step
                // without a time.
                ReadSeconds(item, "at", false, source, i);
            }
        }
        // An empty object has no first member to name, so it is shown as {}.
        const std::string kind = item.empty() ? std::string("{}") : QuoteText(item.begin().key());
        Fail(source, i,
             fmt::format("unknown step \"{}\" (expected {}, or an action with \"at\")", kind, kStepKinds));
    }
    steps.push_back(std::move(step));
}

// Fills a rule that taps a control while a popup is on show. Without "if", `field` stays empty,
// which marks the rule as having no gate.
void ReadRule(const Json& item, size_t i, std::string_view source, InputRule& rule) {
    OnlyMembers(item, {"when_popup", "tap", "if", "value", "at_most"}, "when_popup", source, i);
    rule.entry = static_cast<int>(i);
    rule.popup = ReadName(item, "when_popup", "a popup", source, i);
    if (!item.contains("tap")) {
        Fail(source, i, "a \"when_popup\" rule needs \"tap\", a control");
    }
    rule.control = ReadName(item, "tap", "a control", source, i);
    if (!item.contains("if")) {
        // A target without "if" would have nothing to be compared with, so it is refused rather
        // than ignored.
        if (item.contains("value") || item.contains("at_most")) {
            Fail(source, i, "a rule's \"value\" or \"at_most\" belongs to its \"if\", a report field");
        }
        return;
    }
    rule.field = ReadName(item, "if", "a report field", source, i);
    // Read as a wait for's target is, then kept with the rule.
    InputStep gate;
    ReadTarget(item, source, i, gate);
    rule.value = std::move(gate.value);
    rule.atMost = gate.atMost;
}

// A path for a message: quoted, and cut short past 200 characters.
std::string PathText(std::string_view path) {
    return path.size() > 200 ? fmt::format("'{}...'", path.substr(0, 200)) : fmt::format("'{}'", path);
}

// Why a file of this status cannot be a script, or "".
std::string StatusProblem(const std::string& path, const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        return fmt::format("{} is not a regular file (an input script is a file of JSON text)",
                           PathText(path));
    }
    // A file of exactly the limit passes. The size means something only for a regular file, hence
    // the order of the two checks.
    if (status.st_size > InputScript::kMaxFileBytes) {
        return fmt::format("{} is larger than {} bytes", PathText(path), InputScript::kMaxFileBytes);
    }
    return "";
}

// Closes the descriptor on every way out of Load, including the exceptions. It owns the
// descriptor, so a copy of this object would close it twice.
struct FileCloser {
    int descriptor;
    ~FileCloser() { ::close(descriptor); }
};

// Counts the entries the parser finished before it stopped, so a failure inside the text (a number
// too large for a double, a syntax error) names the entry it happened in. It is run only on a text
// that failed to parse, and keeps no values: one pass, whatever the length of the script.
class EntryCounter final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& name) override {
        // Only keys of the outermost object matter here; an "actions" key nested deeper leaves the
        // state alone. A following top-level key turns the flag off again.
        if (_depth == 1) {
            _inActions = name == "actions";
        }
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Returning false ends the pass without an exception, so Parse can go on to build its own
        // message.
        return false;
    }

    // The entry being read when the parse stopped, or -1 when it stopped outside the list.
    int Current() const { return _topIsObject && !_inActions ? -1 : _finished; }

private:
    // An entry is a value directly inside the list: the top list, or the top object's "actions".
    bool InList() const { return _depth == (_topIsObject ? 2 : 1) && (!_topIsObject || _inActions); }
    bool Value() {
        if (InList()) {
            ++_finished;
        }
        return true;
    }
    bool Open(bool object) {
        if (_depth == 0 && object) {
            _topIsObject = true;
        }
        ++_depth;
        return true;
    }
    bool Close() {
        // The depth drops first, so the closed container is counted as a value of the one around
        // it. In [{"at": 1}, {"at": 1e999}] the first brace to close brings the depth back to 1
        // and the count to 1; the parse then stops on the number, and Current gives entry 1.
        --_depth;
        return Value();
    }

    int  _depth = 0;  // containers open
    int  _finished = 0;
    bool _topIsObject = false;
    bool _inActions = false;
};

}  // namespace

std::string_view StepKindName(InputStep::Kind kind) {
    // There is no `default`, so compilers that check switches over enums can point out a kind that
    // was added without a name. The return at the end serves only values outside the enum.
    switch (kind) {
    case InputStep::Kind::WalkTo:
        return "walk_to";
    case InputStep::Kind::Wait:
        return "wait";
    case InputStep::Kind::WaitFor:
        return "wait_for";
    case InputStep::Kind::WalkToNearest:
        return "walk_to_nearest";
    case InputStep::Kind::WalkToCheapest:
        return "walk_to_cheapest";
    case InputStep::Kind::Repeat:
    case InputStep::Kind::RepeatEnd:
        return "repeat";
    case InputStep::Kind::End:
        return "end";
    case InputStep::Kind::Tap:
        return "tap";
    }
    return "step";
}

InputScript InputScript::Parse(std::string_view json, std::string_view source) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::exception& error) {
        EntryCounter counter;
        // The second pass runs over the same text and should stop at the same place. Its result is
        // not needed, as the message comes from the first exception.
        Json::sax_parse(json, &counter);
        const int entry = counter.Current();
        if (entry >= 0) {
            throw ContentException(
                fmt::format("{}: not valid JSON: entry {}: {}", source, entry, error.what()));
        }
        throw ContentException(fmt::format("{}: not valid JSON: {}", source, error.what()));
    }
    // Points into `document` and copies nothing, so `document` must outlive the loop below. Other
    // members of an object script are not looked at.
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
        // "at" is tested first, then "when_popup". A rule also has a "tap" member and would be
        // taken for a tap step if it reached ReadStep.
        if (item.contains("at")) {
            InputAction action;
            action.entry = static_cast<int>(i);
            ReadAction(item, i, source, action);
            script._actions.push_back(std::move(action));
        } else if (item.contains("when_popup")) {
            InputRule rule;
            ReadRule(item, i, source, rule);
            script._rules.push_back(std::move(rule));
        } else {
            ReadStep(item, i, -1, source, script._steps);
        }
    }
    // Stable, so actions with equal times run in the order written. duration() relies on this sort
    // as well.
    std::stable_sort(script._actions.begin(), script._actions.end(),
                     [](const InputAction& a, const InputAction& b) { return a.at < b.at; });
    return script;
}

// Judges the path without opening it, so the answer holds only for that moment; Load asks
// StatusProblem again about the file it has opened.
std::string InputScript::FileProblem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return fmt::format("{} cannot be read: {}", PathText(path), std::strerror(errno));
    }
    return StatusProblem(path, status);
}

InputScript InputScript::Load(const std::string& path) {
    // Opened without waiting (a pipe with no writer would block here), then judged by what was
    // opened, so a file swapped in between is judged as well.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        throw IOException(
            fmt::format("Could not read the input script {}: {}.", PathText(path), std::strerror(errno)));
    }
    const FileCloser closer{descriptor};
    struct stat      status {};
    if (::fstat(descriptor, &status) != 0) {
        throw IOException(fmt::format("Could not read the input script {}.", PathText(path)));
    }
    if (const std::string problem = StatusProblem(path, status); !problem.empty()) {
        throw IOException(fmt::format("Could not read the input script: {}.", problem));
    }
    // Read once, to the end or one byte past the limit (a file that grew meanwhile).
    std::string text;
    text.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (true) {
        if (done == text.size()) {
            if (text.size() > static_cast<size_t>(kMaxFileBytes)) {
                throw IOException(fmt::format("Could not read the input script: {} is larger than {} bytes.",
                                              PathText(path), kMaxFileBytes));
            }
            // Makes room for another read even when the expected size is already filled. A read of
            // zero bytes would return 0 and look like the end of the file. For a file of 100 bytes
            // the buffer fills, grows to 4196, and the next read returns 0 and ends the loop.
            text.resize(text.size() + 4096);
        }
        const ssize_t got = ::read(descriptor, text.data() + done, text.size() - done);
        // A signal arrived before any data was read; nothing is lost, so the read is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw IOException(
                fmt::format("Could not read the input script {}: {}.", PathText(path), std::strerror(errno)));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    // Drops the unused tail of the buffer, so Parse sees only the bytes that were read.
    text.resize(done);
    return Parse(text, path);
}

double InputScript::duration() const {
    // The last element is the latest one only because Parse has sorted the actions by time.
    return _actions.empty() ? 0.0 : _actions.back().at;
}

}  // namespace Engine
