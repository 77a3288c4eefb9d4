/*
 * Keeps the JSON library behind opaque handles, so the templates in the headers can read and write
 * records without including it. Reading starts with a Document, which owns the parsed tree; the
 * functions that take a Node walk that tree, and a Node is valid only while its Document lives.
 * Typed readers throw JsonException on a wrong kind, and Rethrow adds the location while the
 * exception travels outwards. Writing goes through a Writer, which grows its own tree value by
 * value and prints it in Text. Json's dynamic parsers build on ReadAny.
 */
#include "platform/kit/backend/Json.h"

#include "platform/engine/JsonRecordFields.h"

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace MetaKit {
namespace JsonDetail {
namespace {

// Objects keep their members in document order, which Engine::Dictionary enumerations show.
using Value = nlohmann::ordered_json;

// The node must be non-null and point to a Value of a live tree; the cast cannot check either.
const Value& At(Node node) {
    return *static_cast<const Value*>(node);
}

}  // namespace

// Gives Null both for an absent value (a null pointer) and for a JSON null inside an array, whose
// node is a real pointer. The parser stores 5 as Unsigned and -5 as Integer, so code that wants a
// whole number must handle both.
Kind KindOf(Node node) {
    if (node == nullptr) {
        return Kind::Null;
    }
    switch (At(node).type()) {
    case Value::value_t::boolean:
        return Kind::Boolean;
    case Value::value_t::number_integer:
        return Kind::Integer;
    case Value::value_t::number_unsigned:
        return Kind::Unsigned;
    case Value::value_t::number_float:
        return Kind::Float;
    case Value::value_t::string:
        return Kind::String;
    case Value::value_t::array:
        return Kind::Array;
    case Value::value_t::object:
        return Kind::Object;
    default:
        return Kind::Null;
    }
}

std::string_view KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return "true or false";
    case Kind::Integer:
    case Kind::Unsigned:
        return "a whole number";
    case Kind::Float:
        return "a number with a fraction";
    case Kind::String:
        return "text";
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    }
    return "a value";
}

void Mismatch(Node node, std::string_view expected) {
    throw JsonException(fmt::format("expected {}, found {}", expected, KindName(KindOf(node))));
}

// Puts the outer step in front of the path gathered so far, with a dot unless that path begins
// with an index. An error at item 2 of "levels" inside "e1" grows from "[2]" to "levels[2]" and
// then "e1.levels[2]". Building the new exception from Path and Detail, not from the full message,
// keeps the location from being repeated.
void Rethrow(const JsonException& error, std::string_view step) {
    std::string path(step);
    if (!error.Path().empty()) {
        path += error.Path().front() == '[' ? error.Path() : "." + error.Path();
    }
    throw JsonException(std::move(path), error.Detail());
}

Node Member(Node object, std::string_view key) {
    const Value& value = At(object);
    const auto   found = value.find(key);
    if (found == value.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

size_t Size(Node container) {
    return At(container).size();
}

// The index must be below Size(array): nothing checks it here.
Node Item(Node array, size_t index) {
    return &At(array)[index];
}

// A plain function pointer with a context lets the templated map reader pass its target map
// without naming the library's types.
void ForEachMember(Node object, MemberVisitor visitor, void* context) {
    for (const auto& [key, value] : At(object).items()) {
        visitor(context, key, &value);
    }
}

void Read(Node node, bool& value) {
    if (KindOf(node) != Kind::Boolean) {
        Mismatch(node, "true or false");
    }
    value = At(node).get<bool>();
}

void Read(Node node, int64_t& value) {
    switch (KindOf(node)) {
    case Kind::Integer:
        value = At(node).get<int64_t>();
        return;
    case Kind::Unsigned: {
        const uint64_t number = At(node).get<uint64_t>();
        // Checked before the cast: 9223372036854775808, one above the int64_t maximum, would
        // otherwise come out negative.
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            throw JsonException(fmt::format("the number {} is out of range", number));
        }
        value = static_cast<int64_t>(number);
        return;
    }
    case Kind::Float: {
        // 5.0 is a whole number written with a fraction; 5.5 is not one.
        const double number = At(node).get<double>();
        // The bounds sit just inside the int64_t range of about 9.223e18, since casting a double
        // beyond it is undefined. So 1e3 reads as 1000, while 5.5 and 1e19 are refused.
        if (std::trunc(number) != number || number < -9.2e18 || number > 9.2e18) {
            throw JsonException(fmt::format("expected a whole number, found {}", number));
        }
        value = static_cast<int64_t>(number);
        return;
    }
    default:
        Mismatch(node, "a whole number");
    }
}

void Read(Node node, uint64_t& value) {
    // Only this branch can carry values above the int64_t maximum; the rest go through the signed
    // overload, which turns 5.0 into 5 and lets -1 reach the sign check below.
    if (KindOf(node) == Kind::Unsigned) {
        value = At(node).get<uint64_t>();
        return;
    }
    int64_t number = 0;
    Read(node, number);
    if (number < 0) {
        throw JsonException(fmt::format("the number {} is out of range", number));
    }
    value = static_cast<uint64_t>(number);
}

void Read(Node node, double& value) {
    const Kind kind = KindOf(node);
    if (kind != Kind::Integer && kind != Kind::Unsigned && kind != Kind::Float) {
        Mismatch(node, "a number");
    }
    value = At(node).get<double>();
}

void Read(Node node, std::string& value) {
    if (KindOf(node) != Kind::String) {
        Mismatch(node, "text");
    }
    value = At(node).get<std::string>();
}

std::any ReadAny(Node node) {
    switch (KindOf(node)) {
    case Kind::Null:
        return {};
    case Kind::Boolean:
        return At(node).get<bool>();
    case Kind::Integer:
    case Kind::Unsigned: {
        // Tested first because such a number does not fit the int64_t read below. The type follows
        // the size: 7 comes back as int32_t, 3000000000 as int64_t and 9223372036854775808 as
        // uint64_t.
        if (KindOf(node) == Kind::Unsigned &&
            At(node).get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return At(node).get<uint64_t>();
        }
        const int64_t number = At(node).get<int64_t>();
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(number);
        }
        return number;
    }
    case Kind::Float:
        return At(node).get<double>();
    case Kind::String:
        return At(node).get<std::string>();
    case Kind::Array: {
        std::vector<std::any> items;
        items.reserve(Size(node));
        for (const Value& item : At(node)) {
            items.push_back(ReadAny(&item));
        }
        return items;
    }
    case Kind::Object: {
        Engine::Dictionary<std::string, std::any> members;
        for (const auto& [key, value] : At(node).items()) {
            members[key] = ReadAny(&value);
        }
        return members;
    }
    }
    return {};
}

struct Document::Impl {
    Value root;
};

Document::Document(std::string_view text) : _impl(std::make_unique<Impl>()) {
    // The engine's parse refuses nesting the recursive readers here could not walk, and quotes
    // the token it stopped at only in part.
    std::string problem;
    if (!Engine::ParseJsonText(text, _impl->root, problem)) {
        throw JsonException(fmt::format("the text is {}", problem));
    }
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Document::~Document() = default;

Node Document::Root() const {
    return _impl->root.is_null() ? nullptr : &_impl->root;
}

struct Writer::Impl {
    Value               root;
    std::vector<Value*> open;  // the containers being filled, innermost last
    std::string         key;
    bool                hasRoot = false;

    // Puts a value where the writer stands: as the root, at the end of the innermost array, or
    // under the last Key in the innermost object, and returns its final address. BeginObject and
    // BeginArray keep that address in open. It stays valid because only the innermost container
    // grows, so no ancestor's storage moves while a child is open.
    Value& Place(Value value) {
        if (open.empty()) {
            if (hasRoot) {
                throw Engine::InvalidOperationException(
                    "A JSON writer holds one value; it is already written.");
            }
            hasRoot = true;
            root = std::move(value);
            return root;
        }
        Value& container = *open.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return container.back();
        }
        // Writing the same key twice replaces the first value and keeps its place in the order.
        Value& slot = container[key];
        slot = std::move(value);
        return slot;
    }
};

Writer::Writer() : _impl(std::make_unique<Impl>()) {}
Writer::~Writer() = default;

void Writer::BeginObject() {
    _impl->open.push_back(&_impl->Place(Value::object()));
}
// Must pair with a BeginObject: pop_back needs a container to remove.
void Writer::EndObject() {
    _impl->open.pop_back();
}
void Writer::BeginArray() {
    _impl->open.push_back(&_impl->Place(Value::array()));
}
void Writer::EndArray() {
    _impl->open.pop_back();
}
void Writer::Key(std::string_view key) {
    _impl->key.assign(key);
}
void Writer::Null() {
    _impl->Place(Value());
}
void Writer::Bool(bool value) {
    _impl->Place(Value(value));
}
void Writer::Int(int64_t value) {
    _impl->Place(Value(value));
}
void Writer::UInt(uint64_t value) {
    _impl->Place(Value(value));
}
void Writer::Double(double value) {
    _impl->Place(Value(value));
}

void Writer::Float(float value) {
    if (!std::isfinite(value)) {
        Null();  // JSON has no NaN or infinity
        return;
    }
    // The text is the shortest that reads back as the same float. Parsed as a double it prints
    // with those digits, while widening 0.2f directly would print 0.20000000298023224.
    const std::string shortest = fmt::format("{}", value);
    Double(std::strtod(shortest.c_str(), nullptr));
}

void Writer::String(std::string_view value) {
    _impl->Place(Value(std::string(value)));
}

// Matches the held type exactly, as std::any does no conversions; long and long long are both
// listed because int64_t is one or the other depending on the platform. Lists and tables recurse,
// and an empty std::any inside them becomes null.
void Writer::Any(const std::any& value) {
    if (!value.has_value()) {
        Null();
        return;
    }
    const std::type_info& type = value.type();
    if (type == typeid(bool)) {
        Bool(std::any_cast<bool>(value));
    } else if (type == typeid(int)) {
        Int(std::any_cast<int>(value));
    } else if (type == typeid(long)) {
        Int(std::any_cast<long>(value));
    } else if (type == typeid(long long)) {
        Int(std::any_cast<long long>(value));
    } else if (type == typeid(short)) {
        Int(std::any_cast<short>(value));
    } else if (type == typeid(unsigned)) {
        UInt(std::any_cast<unsigned>(value));
    } else if (type == typeid(unsigned long)) {
        UInt(std::any_cast<unsigned long>(value));
    } else if (type == typeid(unsigned long long)) {
        UInt(std::any_cast<unsigned long long>(value));
    } else if (type == typeid(float)) {
        Float(std::any_cast<float>(value));
    } else if (type == typeid(double)) {
        Double(std::any_cast<double>(value));
    } else if (type == typeid(std::string)) {
        String(std::any_cast<const std::string&>(value));
    } else if (type == typeid(const char*)) {
        String(std::any_cast<const char*>(value));
    } else if (type == typeid(std::string_view)) {
        String(std::any_cast<std::string_view>(value));
    } else if (type == typeid(std::vector<std::any>)) {
        BeginArray();
        for (const std::any& item : std::any_cast<const std::vector<std::any>&>(value)) {
            Any(item);
        }
        EndArray();
    } else if (type == typeid(Engine::Dictionary<std::string, std::any>)) {
        BeginObject();
        for (const auto& [key, item] :
             std::any_cast<const Engine::Dictionary<std::string, std::any>&>(value)) {
            Key(key);
            Any(item);
        }
        EndObject();
    } else if (type == typeid(std::map<std::string, std::any>)) {
        BeginObject();
        for (const auto& [key, item] : std::any_cast<const std::map<std::string, std::any>&>(value)) {
            Key(key);
            Any(item);
        }
        EndObject();
    } else {
        throw Engine::ArgumentException(
            fmt::format("A value of type '{}' cannot be written as JSON.", type.name()));
    }
}

std::string Writer::Text() const {
    return _impl->root.dump();
}

}  // namespace JsonDetail

Engine::Dictionary<std::string, std::any> Json::ParseObject(std::string_view text) {
    const JsonDetail::Document document(text);
    // Checked before the cast below, so a list or a null gives a JsonException naming what was
    // found instead of std::bad_any_cast. The cast matches because ReadAny returns this very
    // Dictionary type for an object.
    if (JsonDetail::KindOf(document.Root()) != JsonDetail::Kind::Object) {
        JsonDetail::Mismatch(document.Root(), "an object");
    }
    return std::any_cast<Engine::Dictionary<std::string, std::any>>(JsonDetail::ReadAny(document.Root()));
}

std::any Json::ParseAny(std::string_view text) {
    const JsonDetail::Document document(text);
    // ReadAny copies everything out of the tree, so the result outlives the document.
    return JsonDetail::ReadAny(document.Root());
}

}  // namespace MetaKit
