#pragma once

#include <exception>

namespace MetaKit {

// An observer of a kit system that derives from ObservableSystem<T>: told with the system itself
// when it subscribes and after each change the system publishes.
template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(T& value) = 0;
    // The system will publish nothing more.
    virtual void OnCompleted() {}
    // The system ran into an error it reports to its observers instead of its caller.
    virtual void OnError(std::exception_ptr /*error*/) {}
};

}  // namespace MetaKit
