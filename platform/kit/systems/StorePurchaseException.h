#pragma once

#include "platform/engine/Errors.h"

#include <string>

namespace MetaKit {

// The app store could not take the payment (declined, store unavailable, unknown product). A
// player who backs out of the payment is not a failure: that purchase ends with
// Engine::OperationCanceledException instead.
class StorePurchaseException : public Engine::Exception {
public:
    explicit StorePurchaseException(const std::string& message) : Engine::Exception(message) {}
    const char* TypeName() const noexcept override { return "StorePurchaseException"; }
};

}  // namespace MetaKit
