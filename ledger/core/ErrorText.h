#pragma once

#include <exception>
#include <functional>
#include <string>
#include <typeinfo>

namespace TembuPavro::Core {

// What the ledger's and the timers' failure logs print of an error.
//
// C++ exceptions carry no stack trace, so where a message names one the error's type stands in:
// with the text of the message it tells a reader where the error came from.
struct ErrorText {
    // The error's message: what() of a std::exception, else a fixed text.
    static std::string Message(std::exception_ptr error);
    // The error's type, readable ("Engine::InvalidOperationException").
    static std::string Trace(std::exception_ptr error);
    // The readable type name of what a std::function holds, for logs that name a subscriber
    // ("MyComponent::Start()::{lambda(...)#1}").
    static std::string Demangle(const std::type_info& type);

    template <class Signature>
    static std::string CallableName(const std::function<Signature>& callable) {
        return callable ? Demangle(callable.target_type()) : std::string();
    }
};

}  // namespace TembuPavro::Core
