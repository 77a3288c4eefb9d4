/*
 * Awaits the tasks one by one, holding back any failure until the last has finished.
 */
#include "platform/engine/async/WhenAll.h"

namespace Engine {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr firstError;
    for (Task<void>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            // Failures after the first are swallowed here.
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

}  // namespace Engine
