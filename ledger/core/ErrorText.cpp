/*
 * Turns a captured exception into log text by rethrowing it, since an exception_ptr can only be
 * inspected in a catch clause. A null error gives empty text, and type names pass through the ABI
 * demangler.
 */
#include "ledger/core/ErrorText.h"

#include "platform/engine/Errors.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace TembuPavro::Core {

std::string ErrorText::Message(std::exception_ptr error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "An error of an unknown type was thrown.";
    }
}

std::string ErrorText::Trace(std::exception_ptr error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        // typeid on the reference yields the thrown object's dynamic type, not std::exception.
        return Demangle(typeid(exception));
    } catch (...) {
        return "unknown";
    }
}

std::string ErrorText::Demangle(const std::type_info& type) {
    int                                          status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace TembuPavro::Core
