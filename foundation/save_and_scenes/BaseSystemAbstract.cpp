/*
 * Supplies the shared parts of a system: a readable type name, hooks that do nothing by default,
 * and the completion step that marks it initialized and reports to the stored callback.
 */
#include "foundation/save_and_scenes/BaseSystemAbstract.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include <cxxabi.h>

namespace QuorVella {

std::string BaseSystemAbstract::SystemName() const {
    const char* const                            mangled = typeid(*this).name();
    int                                          status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is returned.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void BaseSystemAbstract::OnInitializeFailed(std::exception_ptr /*error*/) {}

void BaseSystemAbstract::ReleaseSystem() {}

void BaseSystemAbstract::CompleteInitialization(bool clearCallback) {
    _isInitialized = true;
    if (!_onInitializeComplete) {
        return;
    }
    if (!clearCallback) {
        // A copy: the callback may replace itself while it runs.
        const InitializeCompleteCallback callback = _onInitializeComplete;
        callback(this);
        return;
    }
    // Emptied before the call, so a callback stored during it is kept.
    const InitializeCompleteCallback callback = std::exchange(_onInitializeComplete, nullptr);
    callback(this);
}

}  // namespace QuorVella
