/*
 * Parses JSON text and carries typed fields between a JSON tree and memory, in both directions.
 * Reader and writer take the same Visit, Begin and End calls, so one routine that walks an
 * object's fields can drive either. The reader keeps a stack of open containers and finds values
 * through Child; an absent or null field comes back as a null pointer, and the target then keeps
 * what it held. The writer keeps a stack of pointers into the tree it is building and adds through
 * Add. A Begin that returned true needs its matching End, while one that returned false opened
 * nothing and must not be ended.
 */
#include "platform/engine/JsonRecordFields.h"

#include "platform/engine/Errors.h"
#include "platform/engine/MathUtil.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

// Thrown out of the parser's callback when a document nests too deep.
struct TooDeep {};

// Every quoted part of a message ('...') cut to a few characters: the parser quotes the token it
// stopped at, which may be a whole long text or number.
std::string ShortenQuotes(std::string_view message) {
    // Text outside quotes is copied as it is. Each quoted part is cut out together with its quote
    // marks, because QuoteShort puts its own marks back.
    std::string out;
    size_t      at = 0;
    while (at < message.size()) {
        const size_t open = message.find('\'', at);
        if (open == std::string_view::npos) {
            out.append(message.substr(at));
            break;
        }
        const size_t close = message.find('\'', open + 1);
        // A quote that never closes runs to the end of the message; it is shortened like the
        // others and comes out closed.
        if (close == std::string_view::npos) {
            out.append(message.substr(at, open - at));
            out += QuoteShort(message.substr(open + 1));
            break;
        }
        out.append(message.substr(at, open - at));
        out += QuoteShort(message.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return out;
}

// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string_view WithoutPrefix(std::string_view message) {
    // The result is a view into the argument, so it lives only as long as that text does. A
    // message that starts with '[' but has no "] " is returned whole.
    if (!message.empty() && message.front() == '[') {
        const size_t end = message.find("] ");
        if (end != std::string_view::npos) {
            return message.substr(end + 2);
        }
    }
    return message;
}

// A float as the shortest text that reads back as the same float.
JsonValue FloatJson(float value) {
    // JSON has no form for NaN or infinity. They are written as null, which the reader treats as
    // an absent field, so reading back leaves the target unchanged.
    if (!std::isfinite(value)) {
        return JsonValue(nullptr);
    }
    // Widening 0.1f straight to a double would give 0.10000000149011612 in the file. Going through
    // the shortest text "0.1" gives the double 0.1, which narrows to the same float again.
    return JsonValue(std::stod(fmt::format("{}", value)));
}

}  // namespace

bool ParseJsonText(std::string_view text, JsonValue& value, std::string& problem) {
    const JsonValue::parser_callback_t limitDepth = [](int depth, JsonValue::parse_event_t event,
                                                       JsonValue&) {
        // The outermost container starts at depth 0, so exactly kMaxJsonDepth nested containers
        // pass and the next one throws. Only start events are checked, since a plain value adds no
        // level. Throwing ends the parse at once, whereas returning false would merely drop the
        // value and go on.
        if (depth >= kMaxJsonDepth && (event == JsonValue::parse_event_t::object_start ||
                                       event == JsonValue::parse_event_t::array_start)) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        value = JsonValue::parse(text.begin(), text.end(), limitDepth);
        return true;
    } catch (const TooDeep&) {
        problem = fmt::format("not valid JSON: nested deeper than {} levels", kMaxJsonDepth);
    } catch (const JsonValue::out_of_range& error) {
        // A number beyond a double's range ("1e999").
        problem = "not valid JSON: " + ShortenQuotes(WithoutPrefix(error.what()));
    } catch (const JsonValue::exception& error) {
        problem = "not valid JSON: " + ShortenQuotes(WithoutPrefix(error.what()));
    }
    // A parse that throws never reaches the assignment, so the caller's old content would still be
    // there. It is reset to null so that a failure cannot be taken for a result.
    value = JsonValue();
    return false;
}

std::string QuoteShort(std::string_view text, size_t limit) {
    // The limit counts bytes of the text itself; the quote marks and the dots come on top.
    if (text.size() <= limit) {
        return fmt::format("'{}'", text);
    }
    // Never cut inside a UTF-8 sequence.
    size_t cut = limit;
    // Bytes of the form 10xxxxxx continue a character. With limit 4 and the text "abcé" (5 bytes),
    // byte 4 is such a byte, so the cut moves back to 3 and the result is 'abc...'. Reading
    // text[cut] is in range because the text is longer than the limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return fmt::format("'{}...'", text.substr(0, cut));
}

// ---- reading ----

JsonRecordReader::JsonRecordReader(const JsonValue& root, JsonRecordStyle style, std::string source,
                                   Failure fail, std::string label)
    : _style(style), _source(std::move(source)), _fail(std::move(fail)) {
    // The frame keeps the address of the root, not a copy, so the document must outlive the
    // reader. This frame is never popped by a matched pair of Begin and End.
    PushFrame(&root, std::move(label));
}

void JsonRecordReader::PushFrame(const JsonValue* node, std::string label) {
    Frame frame{node, std::move(label), 0, {}};
    if (node->is_object()) {
        // One flag per member, in the object's iteration order. Child and ReportUnread both count
        // in that order, which is what ties a flag to its key. Lists get no flags.
        frame.read.assign(node->size(), false);
    }
    _stack.push_back(std::move(frame));
}

void JsonRecordReader::ReportUnknownMembers() {
    // The root has no EndObject to report its leftovers, so this does it. Call it after the root's
    // fields have been read, or fields not yet visited are reported as unknown.
    ReportUnread(_stack.front());
}

void JsonRecordReader::ReportUnread(const Frame& frame) {
    if (!_unknown || !frame.node->is_object()) {
        return;
    }
    const auto& members = frame.node->get_ref<const JsonValue::object_t&>();
    size_t      index = 0;
    for (const auto& [key, value] : members) {
        // The index must advance for every member, read or not, to stay in step with the flags.
        if (!frame.read[index++]) {
            _unknown(frame.label.empty() ? key : frame.label + "." + key);
        }
    }
}

const JsonValue* JsonRecordReader::Child(std::string_view name) {
    Frame&           top = _stack.back();
    const JsonValue* found = nullptr;
    // In a list the name is ignored and each call takes the next element. The index is remembered
    // for FieldPath, because `next` has already moved on by the time a path is needed.
    if (top.node->is_array()) {
        if (top.next < top.node->size()) {
            _lastIndex = top.next;
            found = &(*top.node)[top.next];
        }
        // This advances for a null element too, so a null in a list uses up its position instead
        // of being read again.
        ++top.next;
    } else {
        const auto& members = top.node->get_ref<const JsonValue::object_t&>();
        size_t      index = 0;
        for (const auto& [key, value] : members) {
            if (key == name) {
                // The member counts as read even when its value is null, so a known field set to
                // null is not reported as unknown.
                top.read[index] = true;
                found = &value;
                break;
            }
            ++index;
        }
    }
    return found != nullptr && !found->is_null() ? found : nullptr;
}

std::string JsonRecordReader::FieldPath(std::string_view name) const {
    // Describes the field Child returned last, so in a list it must be called before another
    // Child. The second element of "points" gives "points[1]", or "points.[]" in the anonymous
    // style.
    const Frame& top = _stack.back();
    if (top.node->is_array()) {
        if (_style.elementPaths == JsonRecordStyle::ElementPaths::Anonymous) {
            return top.label.empty() ? std::string("[]") : top.label + ".[]";
        }
        return fmt::format("{}[{}]", top.label, _lastIndex);
    }
    return top.label.empty() ? std::string(name) : fmt::format("{}.{}", top.label, name);
}

void JsonRecordReader::Mismatch(std::string_view name, std::string_view expected) const {
    // This function never returns normally. Callers rely on that: they use the value straight
    // after the check, and Whole ends with this call instead of a return.
    _fail(FieldPath(name), expected);
    // A failure handler must throw; this one did not, so the field is refused here.
    throw FormatException(fmt::format("{}: field '{}' should be {}.", _source, FieldPath(name), expected));
}

int64_t JsonRecordReader::Whole(std::string_view name, const JsonValue& value) const {
    // Unsigned is tested first because nlohmann's is_number_integer is also true for unsigned
    // values. 9223372036854775807 passes; 9223372036854775808 would turn negative in the cast and
    // is refused.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Mismatch(name, "a whole number that fits 64 bits");
        }
        return static_cast<int64_t>(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        // 2.0 is a whole number written with a fraction; 2.5 is not one.
        const double number = value.get<double>();
        // The bounds lie just inside the range of int64_t (about 9.22e18), so the cast below is
        // always defined.
        if (std::trunc(number) == number && number >= -9.2e18 && number <= 9.2e18) {
            return static_cast<int64_t>(number);
        }
    }
    Mismatch(name, "a whole number");
}

double JsonRecordReader::Number(std::string_view name, const JsonValue& value) const {
    // Whole numbers are accepted as well, so a field holding 2 reads as 2.0.
    if (!value.is_number()) {
        Mismatch(name, "a number");
    }
    return value.get<double>();
}

void JsonRecordReader::Visit(std::string_view name, bool& value) {
    if (const JsonValue* node = Child(name)) {
        if (!node->is_boolean()) {
            Mismatch(name, "true or false");
        }
        value = node->get<bool>();
    }
}

void JsonRecordReader::Visit(std::string_view name, int32_t& value) {
    if (const JsonValue* node = Child(name)) {
        // The range is checked on the 64-bit value before narrowing: 3000000000 is a whole number
        // but is refused here instead of wrapping.
        const int64_t whole = Whole(name, *node);
        if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
            Mismatch(name, "a whole number that fits 32 bits");
        }
        value = static_cast<int32_t>(whole);
    }
}

void JsonRecordReader::Visit(std::string_view name, int64_t& value) {
    if (const JsonValue* node = Child(name)) {
        value = Whole(name, *node);
    }
}

void JsonRecordReader::Visit(std::string_view name, float& value) {
    if (const JsonValue* node = Child(name)) {
        // A double past a float's range would read as infinity.
        const double number = Number(name, *node);
        if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            Mismatch(name, "a number that fits a float");
        }
        value = static_cast<float>(number);
    }
}

void JsonRecordReader::RefuseValue(std::string_view name, std::string_view expected) {
    // The field was read last: its path is the one the open object or list gives it.
    Mismatch(name, expected);
}

void JsonRecordReader::Visit(std::string_view name, double& value) {
    if (const JsonValue* node = Child(name)) {
        value = Number(name, *node);
    }
}

void JsonRecordReader::Visit(std::string_view name, std::string& value) {
    if (const JsonValue* node = Child(name)) {
        if (!node->is_string()) {
            Mismatch(name, "a text");
        }
        value = node->get<std::string>();
    }
}

void JsonRecordReader::Members(std::string_view name, std::initializer_list<const char*> keys,
                               std::initializer_list<float*> targets) {
    // Each component is read as an ordinary field of a nested object, so a missing one keeps its
    // current value: {"y": 5} read over (1, 2, 3) gives (1, 5, 3). Keys and targets are walked in
    // step and must match in order and length.
    if (!BeginObject(name)) {
        return;
    }
    auto target = targets.begin();
    for (const char* key : keys) {
        Visit(key, **target);
        ++target;
    }
    EndObject();
}

bool JsonRecordReader::Floats(std::string_view name, float* out, size_t minCount, size_t maxCount,
                              std::string_view expected) {
    const JsonValue* node = Child(name);
    if (node == nullptr) {
        return false;
    }
    // The length is checked before anything is written, so `out` needs room for maxCount floats
    // and no more.
    if (!node->is_array() || node->size() < minCount || node->size() > maxCount) {
        Mismatch(name, expected);
    }
    for (size_t i = 0; i < node->size(); ++i) {
        // Elements are taken directly, not through Child. A bad one is therefore reported under
        // the path of the whole list, and a null element is refused instead of skipped.
        out[i] = static_cast<float>(Number(name, (*node)[i]));
    }
    // Lets the rotation reader tell three angles from four quaternion parts.
    _lastCount = node->size();
    return true;
}

void JsonRecordReader::Visit(std::string_view name, glm::vec2& value) {
    if (_style.vectors == JsonRecordStyle::Vectors::NamedMembers) {
        Members(name, {"x", "y"}, {&value.x, &value.y});
    } else {
        Floats(name, &value.x, 2, 2, "a list of 2 numbers");
    }
}

void JsonRecordReader::Visit(std::string_view name, glm::vec3& value) {
    if (_style.vectors == JsonRecordStyle::Vectors::NamedMembers) {
        Members(name, {"x", "y", "z"}, {&value.x, &value.y, &value.z});
    } else {
        Floats(name, &value.x, 3, 3, "a list of 3 numbers");
    }
}

void JsonRecordReader::Visit(std::string_view name, glm::vec4& value) {
    if (_style.vectors == JsonRecordStyle::Vectors::NamedMembers) {
        Members(name, {"x", "y", "z", "w"}, {&value.x, &value.y, &value.z, &value.w});
    } else {
        Floats(name, &value.x, 4, 4, "a list of 4 numbers");
    }
}

void JsonRecordReader::Visit(std::string_view name, glm::quat& value) {
    if (_style.vectors == JsonRecordStyle::Vectors::NamedMembers) {
        Members(name, {"x", "y", "z", "w"}, {&value.x, &value.y, &value.z, &value.w});
        return;
    }
    // Scenes give a rotation as Euler angles in degrees or as the quaternion itself.
    float parts[4] = {0, 0, 0, 1};
    // Read into a local array, so an absent or refused field leaves the rotation as it was.
    if (!Floats(name, parts, 3, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]")) {
        return;
    }
    if (_lastCount == 3) {
        value = Quaternion::Euler(glm::vec3(parts[0], parts[1], parts[2]));
    } else {
        // The list holds x, y, z, w, but this constructor takes w first. Normalizing lets a file
        // hold a scaled quaternion: [0, 0, 0, 2] becomes the identity.
        value = glm::normalize(glm::quat(parts[3], parts[0], parts[1], parts[2]));
    }
}

void JsonRecordReader::Visit(std::string_view name, Color& value) {
    if (_style.vectors == JsonRecordStyle::Vectors::NamedMembers) {
        Members(name, {"r", "g", "b", "a"}, {&value.r, &value.g, &value.b, &value.a});
        return;
    }
    // The last default is the alpha, so a list of three gives an opaque colour.
    float parts[4] = {0, 0, 0, 1};
    if (Floats(name, parts, 3, 4, "a colour [r, g, b] or [r, g, b, a]")) {
        value = Color(parts[0], parts[1], parts[2], parts[3]);
    }
}

void JsonRecordReader::VisitReference(std::string_view name, ReferenceSlot&) {
    // An absent or null reference is accepted and leaves the slot untouched; any other value is
    // refused, whatever its type.
    if (Child(name) != nullptr) {
        throw NotSupportedException(
            fmt::format("{0}: field '{1}' refers to a scene object, which a file cannot hold.", _source,
                        FieldPath(name)));
    }
}

void JsonRecordReader::VisitAsset(std::string_view name, AssetSlot&) {
    if (Child(name) != nullptr) {
        throw NotSupportedException(fmt::format(
            "{0}: field '{1}' refers to an asset, which a file cannot hold.", _source, FieldPath(name)));
    }
}

bool JsonRecordReader::BeginObject(std::string_view name) {
    const JsonValue* node = Child(name);
    if (node == nullptr) {
        return false;
    }
    if (!node->is_object()) {
        Mismatch(name, "an object");
    }
    // The path is worked out before the new frame goes on the stack, since FieldPath describes a
    // field of the container on top.
    PushFrame(node, FieldPath(name));
    return true;
}

void JsonRecordReader::EndObject() {
    // Leftover members are reported while the frame still exists, as it holds both the flags and
    // the path.
    ReportUnread(_stack.back());
    _stack.pop_back();
}

bool JsonRecordReader::BeginArray(std::string_view name, size_t& count) {
    const JsonValue* node = Child(name);
    if (node == nullptr) {
        return false;
    }
    if (!node->is_array()) {
        Mismatch(name, "a list");
    }
    // Set only when the list is present; otherwise the caller's count stays as it was.
    count = node->size();
    PushFrame(node, FieldPath(name));
    return true;
}

void JsonRecordReader::EndArray() {
    _stack.pop_back();
}

// ---- writing ----

JsonRecordWriter::JsonRecordWriter(JsonValue& root, JsonRecordStyle style) : _style(style) {
    // The tree is built in place inside the caller's value, which must outlive the writer. A null
    // root becomes an object when its first field is added.
    _stack.push_back(&root);
}

// Only the innermost container grows while its children are written, so the pointers on the stack
// (to it and its ancestors) stay valid.
JsonValue& JsonRecordWriter::Add(std::string_view name, JsonValue value) {
    JsonValue& top = *_stack.back();
    // A list ignores the name and appends. In an object, a name written twice keeps the later
    // value.
    if (top.is_array()) {
        top.push_back(std::move(value));
        return top.back();
    }
    JsonValue& slot = top[std::string(name)];
    slot = std::move(value);
    return slot;
}

void JsonRecordWriter::Put(std::string_view name, JsonValue value) {
    Add(name, std::move(value));
}

void JsonRecordWriter::Floats(std::string_view name, std::initializer_list<const char*> keys,
                              std::initializer_list<float> values) {
    // The keys matter only in the named style. The list style relies on order alone, which matches
    // the order the reader expects, such as x, y, z, w for a rotation.
    if (_style.vectors == JsonRecordStyle::Vectors::NamedMembers) {
        JsonValue object = JsonValue::object();
        auto      value = values.begin();
        for (const char* key : keys) {
            object[key] = FloatJson(*value++);
        }
        Put(name, std::move(object));
        return;
    }
    JsonValue list = JsonValue::array();
    for (const float value : values) {
        list.push_back(FloatJson(value));
    }
    Put(name, std::move(list));
}

void JsonRecordWriter::Visit(std::string_view name, bool& value) {
    Put(name, JsonValue(value));
}
void JsonRecordWriter::Visit(std::string_view name, int32_t& value) {
    Put(name, JsonValue(value));
}
void JsonRecordWriter::Visit(std::string_view name, int64_t& value) {
    Put(name, JsonValue(value));
}
void JsonRecordWriter::Visit(std::string_view name, float& value) {
    Put(name, FloatJson(value));
}
void JsonRecordWriter::Visit(std::string_view name, double& value) {
    Put(name, JsonValue(value));
}
void JsonRecordWriter::Visit(std::string_view name, std::string& value) {
    Put(name, JsonValue(value));
}
void JsonRecordWriter::Visit(std::string_view name, glm::vec2& value) {
    Floats(name, {"x", "y"}, {value.x, value.y});
}
void JsonRecordWriter::Visit(std::string_view name, glm::vec3& value) {
    Floats(name, {"x", "y", "z"}, {value.x, value.y, value.z});
}
void JsonRecordWriter::Visit(std::string_view name, glm::vec4& value) {
    Floats(name, {"x", "y", "z", "w"}, {value.x, value.y, value.z, value.w});
}
void JsonRecordWriter::Visit(std::string_view name, glm::quat& value) {
    Floats(name, {"x", "y", "z", "w"}, {value.x, value.y, value.z, value.w});
}
void JsonRecordWriter::Visit(std::string_view name, Color& value) {
    Floats(name, {"r", "g", "b", "a"}, {value.r, value.g, value.b, value.a});
}

void JsonRecordWriter::RefuseValue(std::string_view name, std::string_view expected) {
    throw FormatException(fmt::format("field '{}' should be {}.", name, expected));
}

void JsonRecordWriter::VisitReference(std::string_view name, ReferenceSlot&) {
    // Refused without looking at the slot, so even an empty reference cannot be written. The
    // reader is milder and lets an absent or null one pass.
    throw NotSupportedException(
        fmt::format("Field '{0}' refers to a scene object or asset, which a file cannot hold.", name));
}
void JsonRecordWriter::VisitAsset(std::string_view name, AssetSlot&) {
    throw NotSupportedException(
        fmt::format("Field '{0}' refers to a scene object or asset, which a file cannot hold.", name));
}

bool JsonRecordWriter::BeginObject(std::string_view name) {
    // The empty object is placed in the tree first and the pointer taken to it there, so the
    // children are written directly into their final place.
    _stack.push_back(&Add(name, JsonValue::object()));
    return true;
}
void JsonRecordWriter::EndObject() {
    _stack.pop_back();
}
// The count is left alone: the number of elements comes from how many the caller writes before
// EndArray.
bool JsonRecordWriter::BeginArray(std::string_view name, size_t& /*count*/) {
    _stack.push_back(&Add(name, JsonValue::array()));
    return true;
}
void JsonRecordWriter::EndArray() {
    _stack.pop_back();
}

}  // namespace Engine
