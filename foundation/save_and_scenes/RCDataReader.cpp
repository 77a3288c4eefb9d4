/*
 * Carries the typed templates of RCDataReader down to the kit's JSON parser. Nodes pass through as
 * opaque pointers, the kit's value kinds are mapped to local ones, and a kit JsonException leaves
 * as an RCDataException with the same path and detail. A failure starts at the innermost value,
 * and Rethrow puts the enclosing members and indexes in front of its path on the way out.
 */
#include "foundation/save_and_scenes/RCDataReader.h"

#include "platform/kit/backend/JsonFields.h"

#include <cctype>

namespace QuorVella {
namespace RCDataDetail {
namespace {

namespace Kit = MetaKit::JsonDetail;

// The kit's reader fails with its own exception; remote-config reads report theirs.
template <class Read>
auto Translated(Read read) {
    try {
        return read();
    } catch (const MetaKit::JsonException& error) {
        throw RCDataException(error.Path(), error.Detail());
    }
}

}  // namespace

// Member passes a null pointer here when no name matched, so the kit's KindOf has to accept one.
Kind KindOf(Node node) {
    switch (Kit::KindOf(node)) {
    case Kit::Kind::Boolean:
        return Kind::Boolean;
    case Kit::Kind::Integer:
    case Kit::Kind::Unsigned:
        return Kind::Integer;
    case Kit::Kind::Float:
        return Kind::Float;
    case Kit::Kind::String:
        return Kind::String;
    case Kit::Kind::Array:
        return Kind::Array;
    case Kit::Kind::Object:
        return Kind::Object;
    case Kit::Kind::Null:
        break;
    }
    return Kind::Null;
}

void Mismatch(Node node, std::string_view expected) {
    try {
        Kit::Mismatch(node, expected);
    } catch (const MetaKit::JsonException& error) {
        throw RCDataException(error.Path(), error.Detail());
    }
}

void Fail(std::string detail) {
    // The path starts empty because callers such as Narrow do not know where the value stands; the
    // catch blocks around them add it.
    throw RCDataException(std::string(), std::move(detail));
}

void Rethrow(const RCDataException& error, std::string_view step) {
    std::string path(step);
    // An index joins without a dot. A failure at "cost" becomes "[2].cost" after the step "[2]",
    // then "levels[2].cost" after the step "levels".
    if (!error.Path().empty()) {
        path += error.Path().front() == '[' ? error.Path() : "." + error.Path();
    }
    throw RCDataException(std::move(path), error.Detail());
}

Node Member(Node object, std::string_view key) {
    // The member named exactly `key` wins, wherever it stands; else the first whose name matches
    // ignoring letter case.
    struct Search {
        std::string_view key;
        Node             exact = nullptr;
        bool             exactFound = false;
        Node             loose = nullptr;
    } search{key};
    Kit::ForEachMember(
        object,
        [](void* context, std::string_view name, Node value) {
            auto& found = *static_cast<Search*>(context);
            if (!found.exactFound && name == found.key) {
                found.exact = value;
                found.exactFound = true;
            } else if (found.loose == nullptr && EqualsIgnoringCase(name, found.key)) {
                found.loose = value;
            }
        },
        &search);
    // An exact match holding JSON null still wins: {"type": null, "Type": 1} read for "type" gives
    // null, so the record's member keeps its value.
    const Node found = search.exactFound ? search.exact : search.loose;
    return KindOf(found) == Kind::Null ? nullptr : found;
}

size_t Size(Node container) {
    return Kit::Size(container);
}

Node Item(Node array, size_t index) {
    return Kit::Item(array, index);
}

void ForEachMember(Node object, MemberVisitor visitor, void* context) {
    Kit::ForEachMember(object, visitor, context);
}

void Read(Node node, bool& value) {
    Translated([&] { Kit::Read(node, value); });
}

void Read(Node node, int64_t& value) {
    Translated([&] { Kit::Read(node, value); });
}

void Read(Node node, double& value) {
    Translated([&] { Kit::Read(node, value); });
}

void Read(Node node, std::string& value) {
    Translated([&] { Kit::Read(node, value); });
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (size_t i = 0; i < left.size(); ++i) {
        // The casts matter where char is signed: std::tolower is undefined for negative values
        // other than EOF.
        if (std::tolower(static_cast<unsigned char>(left[i])) !=
            std::tolower(static_cast<unsigned char>(right[i]))) {
            return false;
        }
    }
    return true;
}

struct Document::Impl {
    explicit Impl(std::string_view text) : document(text) {}
    Kit::Document document;
};

Document::Document(std::string_view text) : _impl(Translated([&] { return std::make_unique<Impl>(text); })) {}

// Defined here because unique_ptr can delete Impl only where the type is complete.
Document::~Document() = default;

// The node points into the tree this Document owns, so the Document must outlive all reading from
// it.
Node Document::Root() const {
    return _impl->document.Root();
}

}  // namespace RCDataDetail
}  // namespace QuorVella
