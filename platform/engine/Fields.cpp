/*
 * Words the range text that `Fields::Field` passes to `RefuseValue` when a loaded value falls
 * outside its domain.
 */
#include "platform/engine/Fields.h"

#include <limits>

#include <fmt/format.h>

namespace Engine {

std::string DescribeFieldRange(double min, double max, bool whole) {
    // A range open above is declared with the type's largest value.
    const double      top = whole ? static_cast<double>(std::numeric_limits<int32_t>::max())
                                  : static_cast<double>(std::numeric_limits<float>::max());
    const char* const kind = whole ? "a whole number" : "a number";
    if (whole) {
        const auto low = static_cast<int64_t>(min);
        // An upper end at or above the limit is left out: whole 1 to 2147483647 reads "a whole
        // number of 1 or more", while 0 to 5 reads "a whole number from 0 to 5".
        if (max >= top) {
            return fmt::format("{} of {} or more", kind, low);
        }
        return fmt::format("{} from {} to {}", kind, low, static_cast<int64_t>(max));
    }
    if (max >= top) {
        return fmt::format("{} of {} or more", kind, min);
    }
    return fmt::format("{} from {} to {}", kind, min, max);
}

}  // namespace Engine
