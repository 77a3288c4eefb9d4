#pragma once

#include "platform/engine/async/Task.h"

#include <cstdint>
#include <string>

namespace Lirra::UI {

// A cell of a recycling list: a component on the cell's object, bound to one record at a time.
class ICell {
public:
    virtual ~ICell() = default;

    // The id of the record the cell shows; the list finds the pinned record's cell by it.
    virtual std::string Id() const = 0;
    // The cell's entry animation, played once when the list makes the cell; `index` orders the
    // cells' starts.
    virtual Engine::Task<void> ShowInitialAnimation(int32_t index) = 0;
};

}  // namespace Lirra::UI
