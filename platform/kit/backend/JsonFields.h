#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/Errors.h"

#include <any>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace MetaKit {

// A JSON text that cannot be read into the record asked for: malformed JSON, or a value of the
// wrong kind. The message names where: "entities.e1.level: expected a whole number, found text".
class JsonException : public Engine::FormatException {
public:
    explicit JsonException(std::string detail) : JsonException(std::string(), std::move(detail)) {}
    JsonException(std::string path, std::string detail)
        : Engine::FormatException(path.empty() ? detail : path + ": " + detail), _path(std::move(path)),
          _detail(std::move(detail)) {}
    const char* TypeName() const noexcept override { return "JsonException"; }

    const std::string& Path() const noexcept { return _path; }
    const std::string& Detail() const noexcept { return _detail; }

private:
    std::string _path;
    std::string _detail;
};

// One enumerator and the name JSON carries it under. An enumeration is written by its names once
// a function `JsonEnumNames(E)` is declared next to it, for the lookup to find:
//     enum class Operator { Add, Multiply };
//     constexpr std::array<MetaKit::JsonEnumName<Operator>, 2> JsonEnumNames(Operator) {
//         return {{{Operator::Add, "Add"}, {Operator::Multiply, "Multiply"}}};
//     }
// Reading takes the name or the enumerator's number.
template <class E>
struct JsonEnumName {
    E                value;
    std::string_view name;
};

class JsonFields;

// The machinery under JsonFields and Json. The parsed tree and the writer are kept in Json.cpp,
// so this header stays free of the JSON library. The remote-config reader (RCDataReader) shares
// the tree and the type helpers below and keeps its own wire rules (members matched ignoring
// letter case, enumerators named loosely, absent members kept).
namespace JsonDetail {

// A value inside a parsed document; null stands for an absent value.
using Node = const void*;

enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

Kind              KindOf(Node node);
std::string_view  KindName(Kind kind);
[[noreturn]] void Mismatch(Node node, std::string_view expected);

// The member's value; null when the key is absent or holds JSON null.
Node   Member(Node object, std::string_view key);
size_t Size(Node container);
Node   Item(Node array, size_t index);
using MemberVisitor = void (*)(void* context, std::string_view key, Node value);
// In document order.
void ForEachMember(Node object, MemberVisitor visitor, void* context);

void     Read(Node node, bool& value);
void     Read(Node node, int64_t& value);
void     Read(Node node, uint64_t& value);
void     Read(Node node, double& value);
void     Read(Node node, std::string& value);
std::any ReadAny(Node node);

// Prefixes the location of a failure as it travels out of nested values.
[[noreturn]] void Rethrow(const JsonException& error, std::string_view step);

class Document {
public:
    // Throws JsonException when the text is not JSON.
    explicit Document(std::string_view text);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Node Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Builds one JSON value, members in the order written, and prints it without blanks.
class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Names the next value written into the open object.
    void Key(std::string_view key);
    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Double(double value);
    // The float's shortest decimal form, so 0.1f is written 0.1 and not 0.10000000149011612.
    void Float(float value);
    void String(std::string_view value);
    // The dynamic values ReadAny gives (and their usual C++ relatives); ArgumentException for
    // any other type.
    void Any(const std::any& value);

    std::string Text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E>
struct IsMap<Engine::Dictionary<K, V, H, E>> : std::true_type {};

template <class T>
concept Record = requires(T& value, JsonFields& fields) {
    value.Reflect(fields);
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    JsonEnumNames(value);
};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Whether `value` fits T.
template <Integer T>
constexpr bool FitsInteger(int64_t value) {
    return value >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
           (value <= 0 ||
            static_cast<uint64_t>(value) <= static_cast<uint64_t>(std::numeric_limits<T>::max()));
}

// A whole number written as decimal text, all of it ("12", "-3"; not "", "1x" or " 1").
inline bool ParseWholeText(std::string_view text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

template <class E>
E EnumFromName(std::string_view name) {
    for (const auto& entry : JsonEnumNames(E{})) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    throw JsonException(std::string("unknown enumerator name \"") + std::string(name) + "\"");
}

template <class E>
std::string_view EnumName(E value) {
    for (const auto& entry : JsonEnumNames(E{})) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    throw Engine::ArgumentOutOfRangeException(
        "The enumerator has no JSON name: add it to its JsonEnumNames.");
}

template <Integer T>
T NarrowInteger(Node node) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(uint64_t)) {
        uint64_t value = 0;
        Read(node, value);
        return static_cast<T>(value);
    } else {
        int64_t value = 0;
        Read(node, value);
        if (!FitsInteger<T>(value)) {
            throw JsonException("the number " + std::to_string(value) + " is out of range");
        }
        return static_cast<T>(value);
    }
}

// Empties a text, list or table, whichever spelling of clear its type has.
template <class T>
void Clear(T& container) {
    if constexpr (requires { container.Clear(); }) {
        container.Clear();
    } else {
        container.clear();
    }
}

template <class T>
void ResetValue(T& value);
template <class T>
void ReadValue(Node node, T& value);
template <class T>
void WriteValue(Writer& writer, const T& value);

// A map's key from a member name, and back.
template <class K>
K KeyFromName(std::string_view name) {
    if constexpr (std::is_same_v<K, std::string>) {
        return std::string(name);
    } else if constexpr (NamedEnum<K>) {
        return EnumFromName<K>(name);
    } else if constexpr (Integer<K>) {
        K key{};
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), key);
        if (error != std::errc() || end != name.data() + name.size()) {
            throw JsonException("the key \"" + std::string(name) + "\" is not a whole number");
        }
        return key;
    } else {
        static_assert(sizeof(K) == 0, "JSON object keys read into text, whole numbers or named enumerations");
    }
}

template <class K>
std::string KeyName(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (NamedEnum<K>) {
        return std::string(EnumName(key));
    } else if constexpr (Integer<K>) {
        return std::to_string(key);
    } else {
        static_assert(sizeof(K) == 0,
                      "JSON object keys are written from text, whole numbers or named enumerations");
    }
}

}  // namespace JsonDetail

// The visitor a record's `Reflect` receives, to name its members under their wire names:
//     struct EnergyModifier {
//         std::string            EnergyId;
//         std::optional<int64_t> DurationSec;
//         void Reflect(MetaKit::JsonFields& json) {
//             json("energy_id", EnergyId);
//             json("duration_sec", DurationSec);
//         }
//     };
// The same method serves reading and writing, and the member order is the written order.
//
// Reading: a member whose key is absent (or JSON null) is set to its type's zero value: 0, false,
// empty text, table or list, no value for an optional, a nested record with every member zero.
// So a record read from JSON never keeps defaults of its own constructor, and keys the record
// does not name are ignored. Writing: an optional without a value is left out; everything else is
// written, tables and lists even when empty.
//
// Members may be bool, integers, float, double, std::string, named enumerations (JsonEnumName),
// std::optional, std::vector, std::map and Engine::Dictionary (keys as text, whole numbers or
// enumerations), std::any (JSON of any shape, read as Json::ParseAny gives it), and records.
class JsonFields {
public:
    bool IsReading() const { return _mode == Mode::Read; }
    bool IsWriting() const { return _mode == Mode::Write; }

    template <class T>
    void operator()(std::string_view key, T& member) {
        switch (_mode) {
        case Mode::Read: {
            const JsonDetail::Node node = JsonDetail::Member(_object, key);
            if (node == nullptr) {
                JsonDetail::ResetValue(member);
                return;
            }
            try {
                JsonDetail::ReadValue(node, member);
            } catch (const JsonException& error) {
                JsonDetail::Rethrow(error, key);
            }
            return;
        }
        case Mode::Write:
            if constexpr (JsonDetail::IsOptional<T>::value) {
                if (!member) {
                    return;
                }
            }
            _writer->Key(key);
            JsonDetail::WriteValue(*_writer, member);
            return;
        case Mode::Reset:
            JsonDetail::ResetValue(member);
            return;
        }
    }

private:
    enum class Mode { Read, Write, Reset };

    explicit JsonFields(Mode mode) : _mode(mode) {}

    template <class T>
    friend void JsonDetail::ResetValue(T& value);
    template <class T>
    friend void JsonDetail::ReadValue(JsonDetail::Node node, T& value);
    template <class T>
    friend void JsonDetail::WriteValue(JsonDetail::Writer& writer, const T& value);

    Mode                _mode;
    JsonDetail::Node    _object = nullptr;
    JsonDetail::Writer* _writer = nullptr;
};

namespace JsonDetail {

template <class T>
void ResetValue(T& value) {
    if constexpr (Record<T>) {
        JsonFields fields(JsonFields::Mode::Reset);
        value.Reflect(fields);
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(0);
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = T{};
    } else if constexpr (std::is_same_v<T, std::any>) {
        value.reset();
    } else if constexpr (IsOptional<T>::value) {
        value.reset();
    } else {
        Clear(value);  // text, lists and tables
    }
}

template <class T>
void ReadValue(Node node, T& value) {
    if constexpr (Record<T>) {
        if (KindOf(node) != Kind::Object) {
            Mismatch(node, "an object");
        }
        JsonFields fields(JsonFields::Mode::Read);
        fields._object = node;
        value.Reflect(fields);
    } else if constexpr (std::is_same_v<T, bool>) {
        Read(node, value);
    } else if constexpr (NamedEnum<T>) {
        if (KindOf(node) == Kind::String) {
            std::string name;
            Read(node, name);
            value = EnumFromName<T>(name);
        } else {
            value = static_cast<T>(NarrowInteger<std::underlying_type_t<T>>(node));
        }
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == 0, "Declare JsonEnumNames(E) next to the enumeration to read or write it");
    } else if constexpr (Integer<T>) {
        value = NarrowInteger<T>(node);
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0.0;
        Read(node, number);
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        Read(node, value);
    } else if constexpr (std::is_same_v<T, std::any>) {
        value = ReadAny(node);
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type item{};
        ReadValue(node, item);
        value = std::move(item);
    } else if constexpr (IsVector<T>::value) {
        if (KindOf(node) != Kind::Array) {
            Mismatch(node, "an array");
        }
        Clear(value);
        const size_t count = Size(node);
        for (size_t i = 0; i < count; ++i) {
            typename T::value_type item{};
            const Node             child = Item(node, i);
            try {
                if (KindOf(child) == Kind::Null) {
                    ResetValue(item);
                } else {
                    ReadValue(child, item);
                }
            } catch (const JsonException& error) {
                Rethrow(error, "[" + std::to_string(i) + "]");
            }
            value.push_back(std::move(item));
        }
    } else if constexpr (IsMap<T>::value) {
        if (KindOf(node) != Kind::Object) {
            Mismatch(node, "an object");
        }
        Clear(value);
        auto visit = [](void* context, std::string_view name, Node child) {
            T&                      map = *static_cast<T*>(context);
            typename T::mapped_type item{};
            try {
                const auto key = KeyFromName<typename T::key_type>(name);
                if (KindOf(child) == Kind::Null) {
                    ResetValue(item);
                } else {
                    ReadValue(child, item);
                }
                map[key] = std::move(item);
            } catch (const JsonException& error) {
                Rethrow(error, name);
            }
        };
        ForEachMember(node, visit, &value);
    } else {
        static_assert(sizeof(T) == 0, "This member type cannot be read from JSON");
    }
}

template <class T>
void WriteValue(Writer& writer, const T& value) {
    if constexpr (Record<T>) {
        writer.BeginObject();
        JsonFields fields(JsonFields::Mode::Write);
        fields._writer = &writer;
        // Reflect serves both directions and is not const; in writing mode it only reads.
        const_cast<T&>(value).Reflect(fields);
        writer.EndObject();
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (NamedEnum<T>) {
        writer.String(EnumName(value));
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == 0, "Declare JsonEnumNames(E) next to the enumeration to read or write it");
    } else if constexpr (Integer<T> && std::is_signed_v<T>) {
        writer.Int(static_cast<int64_t>(value));
    } else if constexpr (Integer<T>) {
        writer.UInt(static_cast<uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        writer.Double(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        writer.String(std::string_view(value));
    } else if constexpr (std::is_same_v<T, std::any>) {
        writer.Any(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(writer, *value);
        } else {
            writer.Null();
        }
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (const auto& item : value) {
            WriteValue(writer, static_cast<const typename T::value_type&>(item));
        }
        writer.EndArray();
    } else if constexpr (IsMap<T>::value) {
        writer.BeginObject();
        for (const auto& [key, item] : value) {
            writer.Key(KeyName(key));
            WriteValue(writer, item);
        }
        writer.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "This member type cannot be written as JSON");
    }
}

}  // namespace JsonDetail
}  // namespace MetaKit
