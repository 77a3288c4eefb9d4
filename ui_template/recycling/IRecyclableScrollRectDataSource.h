#pragma once

#include <cstdint>
#include <string>

namespace Lirra::UI {

class ICell;

// The records behind a recycling list: how many there are, which one is pinned, and how a cell
// is bound to one of them.
class IRecyclableScrollRectDataSource {
public:
    virtual ~IRecyclableScrollRectDataSource() = default;

    // The id of the pinned record; empty when there is none.
    virtual std::string PinnedRecordId() const = 0;
    // A record is pinned and its copy should follow the viewport's edges.
    virtual bool    IsPinnedCellSet() const = 0;
    virtual int32_t GetItemCount() const = 0;
    // The index of the record with this id, or -1 when there is none.
    virtual int32_t GetIndexOfItemWithId(const std::string& id) const = 0;
    // Binds `cell` to the record at `index` (0 to GetItemCount() - 1).
    virtual void InitializeCellWithRecordAtIndex(ICell& cell, int32_t index) = 0;
};

}  // namespace Lirra::UI
