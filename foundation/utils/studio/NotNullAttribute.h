#pragma once

#include <optional>
#include <string>
#include <utility>

namespace QuorVella::Scripts::Attributes {

// Marks a field that must be filled in before use, with an optional note saying why. Nothing in
// the game reads it: it documents intent where the declaration is.
class NotNullAttribute {
public:
    NotNullAttribute() = default;
    explicit NotNullAttribute(std::string reason) : Reason(std::move(reason)) {}

    std::optional<std::string> Reason;  // none unless given
};

}  // namespace QuorVella::Scripts::Attributes
