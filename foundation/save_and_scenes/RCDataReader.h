#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace QuorVella {

// A remote-config text that cannot be read into the record asked for: malformed JSON, or a value of
// the wrong kind. The message names where: "data.config.Magnet.spawnCooldown: expected a whole
// number, found text".
class RCDataException : public Engine::FormatException {
public:
    RCDataException(std::string path, std::string detail)
        : Engine::FormatException(path.empty() ? detail : path + ": " + detail), _path(std::move(path)),
          _detail(std::move(detail)) {}
    const char* TypeName() const noexcept override { return "RCDataException"; }

    const std::string& Path() const noexcept { return _path; }
    const std::string& Detail() const noexcept { return _detail; }

private:
    std::string _path;
    std::string _detail;
};

// One enumerator and its name. An enumeration of a remote-config record is readable once a
// function `RCEnumNames(E)` is declared next to it, for the lookup to find:
//     enum class BoosterType : int32_t { Magnet = 0, Hoverboard = 1 };
//     constexpr std::array<RCEnumName<BoosterType>, 2> RCEnumNames(BoosterType) {
//         return {{{BoosterType::Magnet, "Magnet"}, {BoosterType::Hoverboard, "Hoverboard"}}};
//     }
template <class E>
struct RCEnumName {
    E                value;
    std::string_view name;
};

class RCDataReader;

// The machinery under RCDataReader. The parsed tree lives in RCDataReader.cpp, so this header
// stays free of the JSON library.
namespace RCDataDetail {

// A value inside a parsed document; null stands for an absent value.
using Node = const void*;

enum class Kind { Null, Boolean, Integer, Float, String, Array, Object };

Kind              KindOf(Node node);
[[noreturn]] void Mismatch(Node node, std::string_view expected);
[[noreturn]] void Fail(std::string detail);
// Prefixes the location of a failure as it travels out of nested values.
[[noreturn]] void Rethrow(const RCDataException& error, std::string_view step);

// The member's value: the member named exactly `key`, else the first whose name matches it
// ignoring letter case; null when there is none or it holds JSON null.
Node   Member(Node object, std::string_view key);
size_t Size(Node container);
Node   Item(Node array, size_t index);
using MemberVisitor = void (*)(void* context, std::string_view key, Node value);
// In document order.
void ForEachMember(Node object, MemberVisitor visitor, void* context);

void Read(Node node, bool& value);
void Read(Node node, int64_t& value);
void Read(Node node, double& value);
void Read(Node node, std::string& value);

bool EqualsIgnoringCase(std::string_view left, std::string_view right);

class Document {
public:
    // Throws RCDataException when the text is not JSON.
    explicit Document(std::string_view text);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Node Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// The type helpers are the kit's: both readers take the same member types.
using MetaKit::JsonDetail::Integer;
using MetaKit::JsonDetail::IsMap;
using MetaKit::JsonDetail::IsOptional;
using MetaKit::JsonDetail::IsVector;

template <class T>
concept Record = requires(T& value, RCDataReader& reader) {
    value.Reflect(reader);
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    RCEnumNames(value);
};

template <Integer T>
T Narrow(int64_t value) {
    if (!MetaKit::JsonDetail::FitsInteger<T>(value)) {
        Fail("the number " + std::to_string(value) + " is out of range");
    }
    return static_cast<T>(value);
}

// An enumerator from its name (exactly, else ignoring letter case) or from its number in decimal
// text; any number is taken, as a cast would.
template <NamedEnum E>
E EnumFromText(std::string_view text) {
    for (const auto& entry : RCEnumNames(E{})) {
        if (entry.name == text) {
            return entry.value;
        }
    }
    for (const auto& entry : RCEnumNames(E{})) {
        if (EqualsIgnoringCase(entry.name, text)) {
            return entry.value;
        }
    }
    int64_t number = 0;
    if (!MetaKit::JsonDetail::ParseWholeText(text, number)) {
        Fail("\"" + std::string(text) + "\" names no enumerator");
    }
    return static_cast<E>(Narrow<std::underlying_type_t<E>>(number));
}

// A dictionary's key from a member name.
template <class K>
K KeyFromName(std::string_view name) {
    if constexpr (std::is_same_v<K, std::string>) {
        return std::string(name);
    } else if constexpr (NamedEnum<K>) {
        return EnumFromText<K>(name);
    } else if constexpr (Integer<K>) {
        int64_t number = 0;
        if (!MetaKit::JsonDetail::ParseWholeText(name, number)) {
            Fail("the key \"" + std::string(name) + "\" is not a whole number");
        }
        return Narrow<K>(number);
    } else {
        static_assert(sizeof(K) == 0,
                      "Remote-config keys read into text, whole numbers or named enumerations");
    }
}

template <class T>
void ReadValue(Node node, T& value);

}  // namespace RCDataDetail

// Reads remote-config records from JSON, as a general JSON reader does. A record names its members
// once, in a `Reflect` method:
//     struct LevelReward {
//         std::string type;
//         int32_t     value = 0;
//         void Reflect(RCDataReader& json) {
//             json("type", type);
//             json("value", value);
//         }
//     };
// A member whose key is absent, or JSON null, keeps the value it had: records start with every
// member zero, so missing members read as zero. Member names match exactly first and then ignoring
// letter case. Members the record does not name are ignored. Enumerations read from their number
// or their name. Members may be bool, integers, float, double, std::string, named enumerations,
// std::optional, std::vector, std::map and Engine::Dictionary (keys as text, whole numbers or
// enumerations, in document order) and records.
class RCDataReader {
public:
    template <class T>
    void operator()(std::string_view key, T& member) {
        const RCDataDetail::Node node = RCDataDetail::Member(_object, key);
        if (node == nullptr) {
            return;
        }
        try {
            RCDataDetail::ReadValue(node, member);
        } catch (const RCDataException& error) {
            RCDataDetail::Rethrow(error, key);
        }
    }

    // The record a JSON text holds, or none when the text is JSON null. Throws RCDataException for
    // malformed JSON or a value that does not fit the record.
    template <class T>
    static std::optional<T> Parse(std::string_view text) {
        const RCDataDetail::Document document(text);
        if (RCDataDetail::KindOf(document.Root()) == RCDataDetail::Kind::Null) {
            return std::nullopt;
        }
        T value{};
        RCDataDetail::ReadValue(document.Root(), value);
        return value;
    }

private:
    explicit RCDataReader(RCDataDetail::Node object) : _object(object) {}

    template <class T>
    friend void RCDataDetail::ReadValue(RCDataDetail::Node node, T& value);

    RCDataDetail::Node _object;
};

namespace RCDataDetail {

template <class T>
void ReadValue(Node node, T& value) {
    if constexpr (Record<T>) {
        if (KindOf(node) != Kind::Object) {
            Mismatch(node, "an object");
        }
        RCDataReader reader(node);
        value.Reflect(reader);
    } else if constexpr (std::is_same_v<T, bool>) {
        Read(node, value);
    } else if constexpr (NamedEnum<T>) {
        if (KindOf(node) == Kind::String) {
            std::string text;
            Read(node, text);
            value = EnumFromText<T>(text);
        } else {
            int64_t number = 0;
            Read(node, number);
            value = static_cast<T>(Narrow<std::underlying_type_t<T>>(number));
        }
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == 0, "Declare RCEnumNames(E) next to the enumeration to read it");
    } else if constexpr (Integer<T>) {
        int64_t number = 0;
        Read(node, number);
        value = Narrow<T>(number);
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0.0;
        Read(node, number);
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        Read(node, value);
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type item{};
        ReadValue(node, item);
        value = std::move(item);
    } else if constexpr (IsVector<T>::value) {
        if (KindOf(node) != Kind::Array) {
            Mismatch(node, "an array");
        }
        value.clear();
        const size_t count = Size(node);
        for (size_t i = 0; i < count; ++i) {
            typename T::value_type item{};
            const Node             child = Item(node, i);
            try {
                if (KindOf(child) != Kind::Null) {
                    ReadValue(child, item);
                }
            } catch (const RCDataException& error) {
                Rethrow(error, "[" + std::to_string(i) + "]");
            }
            value.push_back(std::move(item));
        }
    } else if constexpr (IsMap<T>::value) {
        if (KindOf(node) != Kind::Object) {
            Mismatch(node, "an object");
        }
        MetaKit::JsonDetail::Clear(value);
        auto visit = [](void* context, std::string_view name, Node child) {
            T&                      map = *static_cast<T*>(context);
            typename T::mapped_type item{};
            try {
                const auto key = KeyFromName<typename T::key_type>(name);
                if (KindOf(child) != Kind::Null) {
                    ReadValue(child, item);
                }
                map[key] = std::move(item);
            } catch (const RCDataException& error) {
                Rethrow(error, name);
            }
        };
        ForEachMember(node, visit, &value);
    } else {
        static_assert(sizeof(T) == 0, "This member type cannot be read from a remote-config record");
    }
}

}  // namespace RCDataDetail
}  // namespace QuorVella
