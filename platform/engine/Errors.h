#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// The engine's error types. Game code derives its own errors from these and throws them with
// fixed English messages; the engine catches what escapes a component callback and logs it.
class Exception : public std::runtime_error {
public:
    Exception() : std::runtime_error("Exception of type 'Exception' was thrown.") {}
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // The type's name, as the log prints it in front of the message.
    virtual const char* TypeName() const noexcept { return "Exception"; }
};

#define ENGINE_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                                                 \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        Name() : Base(DefaultMessage) {}                                                                     \
        explicit Name(const std::string& message) : Base(message) {}                                         \
        const char* TypeName() const noexcept override { return #Name; }                                     \
    };

ENGINE_DECLARE_EXCEPTION(SystemException, Exception, "System error.")
ENGINE_DECLARE_EXCEPTION(ArgumentException, SystemException, "Value does not fall within the expected range.")
ENGINE_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException, "Value cannot be null.")
ENGINE_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException,
                         "Specified argument was out of the range of valid values.")
ENGINE_DECLARE_EXCEPTION(InvalidOperationException, SystemException,
                         "Operation is not valid due to the current state of the object.")
ENGINE_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException,
                         "Cannot access a disposed object.")
ENGINE_DECLARE_EXCEPTION(OperationCanceledException, SystemException, "The operation was canceled.")
ENGINE_DECLARE_EXCEPTION(TaskCanceledException, OperationCanceledException, "A task was canceled.")
ENGINE_DECLARE_EXCEPTION(NotSupportedException, SystemException, "Specified method is not supported.")
ENGINE_DECLARE_EXCEPTION(NotImplementedException, SystemException,
                         "The method or operation is not implemented.")
ENGINE_DECLARE_EXCEPTION(KeyNotFoundException, SystemException,
                         "The given key was not present in the dictionary.")
ENGINE_DECLARE_EXCEPTION(NullReferenceException, SystemException,
                         "Object reference not set to an instance of an object.")
ENGINE_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException,
                         "Index was outside the bounds of the array.")
ENGINE_DECLARE_EXCEPTION(OverflowException, SystemException, "Arithmetic operation resulted in an overflow.")
ENGINE_DECLARE_EXCEPTION(FormatException, SystemException, "Input string was not in a correct format.")
ENGINE_DECLARE_EXCEPTION(TimeoutException, SystemException, "The operation has timed out.")
ENGINE_DECLARE_EXCEPTION(IOException, SystemException, "I/O error occurred.")
// A handle to a scene object or component that has been destroyed was used.
ENGINE_DECLARE_EXCEPTION(MissingReferenceException, SystemException,
                         "The object of type has been destroyed but you are still trying to access it.")
// Scene, prefab or asset data that cannot be read; the message names the file, object and field.
ENGINE_DECLARE_EXCEPTION(ContentException, Exception, "Content could not be read.")

#undef ENGINE_DECLARE_EXCEPTION

}  // namespace Engine
