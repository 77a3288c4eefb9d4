#pragma once

#include "platform/engine/Errors.h"

#include <string>

namespace QuorVella {

// The event bus's error type.
class ExistEventException : public Engine::Exception {
public:
    ExistEventException() : Engine::Exception("Exception of type 'ExistEventException' was thrown.") {}
    explicit ExistEventException(const std::string& message) : Engine::Exception(message) {}
    const char* TypeName() const noexcept override { return "ExistEventException"; }
};

// Raised when a listener is removed from an event name that has no listeners.
class NotExistEventException : public ExistEventException {
public:
    NotExistEventException()
        : ExistEventException("Exception of type 'NotExistEventException' was thrown.") {}
    explicit NotExistEventException(const std::string& message) : ExistEventException(message) {}
    const char* TypeName() const noexcept override { return "NotExistEventException"; }
};

}  // namespace QuorVella
