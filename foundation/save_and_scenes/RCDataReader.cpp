#include "foundation/save_and_scenes/RCDataReader.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella {
namespace RCDataDetail {
namespace {

// Objects keep their members in document order: dictionaries of the records (tutorials, offers,
// notifications) are walked in the order the configuration gives them.
using Value = nlohmann::ordered_json;

const Value& At(Node node) {
    return *static_cast<const Value*>(node);
}

std::string_view KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return "true or false";
    case Kind::Integer:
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

}  // namespace

Kind KindOf(Node node) {
    if (node == nullptr) {
        return Kind::Null;
    }
    switch (At(node).type()) {
    case Value::value_t::boolean:
        return Kind::Boolean;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
        return Kind::Integer;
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

void Mismatch(Node node, std::string_view expected) {
    Fail(fmt::format("expected {}, found {}", expected, KindName(KindOf(node))));
}

void Fail(std::string detail) {
    throw RCDataException(std::string(), std::move(detail));
}

void Rethrow(const RCDataException& error, std::string_view step) {
    std::string path(step);
    if (!error.Path().empty()) {
        path += error.Path().front() == '[' ? error.Path() : "." + error.Path();
    }
    throw RCDataException(std::move(path), error.Detail());
}

Node Member(Node object, std::string_view key) {
    const Value& value = At(object);
    auto         found = value.find(key);
    if (found == value.end()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (EqualsIgnoringCase(it.key(), key)) {
                found = it;
                break;
            }
        }
    }
    if (found == value.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

size_t Size(Node container) {
    return At(container).size();
}

Node Item(Node array, size_t index) {
    return &At(array)[index];
}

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
    const Value& json = At(node);
    switch (json.type()) {
    case Value::value_t::number_integer:
        value = json.get<int64_t>();
        return;
    case Value::value_t::number_unsigned: {
        const uint64_t number = json.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            Fail(fmt::format("the number {} is out of range", number));
        }
        value = static_cast<int64_t>(number);
        return;
    }
    case Value::value_t::number_float: {
        // 5.0 is a whole number written with a fraction; 5.5 is not one.
        const double number = json.get<double>();
        if (std::trunc(number) != number || number < -9.2e18 || number > 9.2e18) {
            Fail(fmt::format("expected a whole number, found {}", number));
        }
        value = static_cast<int64_t>(number);
        return;
    }
    default:
        Mismatch(node, "a whole number");
    }
}

void Read(Node node, double& value) {
    const Kind kind = KindOf(node);
    if (kind != Kind::Integer && kind != Kind::Float) {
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

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (size_t i = 0; i < left.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(left[i])) !=
            std::tolower(static_cast<unsigned char>(right[i]))) {
            return false;
        }
    }
    return true;
}

struct Document::Impl {
    Value root;
};

Document::Document(std::string_view text) : _impl(std::make_unique<Impl>()) {
    try {
        _impl->root = Value::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        Fail(fmt::format("not valid JSON ({})", error.what()));
    }
}

Document::~Document() = default;

Node Document::Root() const {
    return &_impl->root;
}

}  // namespace RCDataDetail
}  // namespace QuorVella
