#pragma once

#include "platform/engine/ScriptableObject.h"
#include "platform/engine/async/Task.h"
#include "ui_template/recycling/IRecyclableScrollRectDataSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Prefab;
}
namespace MetaKit {
class ILeaderboardRecord;
}

namespace Lirra::Leaderboards {

// One leaderboard as a data asset: it loads the leaderboard's rows (Initialize) and serves them
// to a recycling list as its data source, the player's own row as the pinned record when
// `_pinPlayerCell` is set. A provider keeps its last rows and pinned id until its next load; a
// failed load leaves them as they were.
class LeaderboardProvider : public Engine::ScriptableObject, public UI::IRecyclableScrollRectDataSource {
public:
    using Records = std::vector<std::shared_ptr<MetaKit::ILeaderboardRecord>>;
    // What a field holding any kind of provider names in its errors.
    static constexpr std::string_view StaticTypeName = "LeaderboardProvider";

    void Reflect(Engine::Fields& fields) override;

    const std::string& LeaderboardId() const { return _leaderboardId; }

    // The owner id of the player's row when the last load found it; empty otherwise.
    std::string PinnedRecordId() const override { return _pinnedRecordId; }
    void        set_PinnedRecordId(std::string value) { _pinnedRecordId = std::move(value); }
    bool        IsPinnedCellSet() const override;
    // 0 until the first load.
    int32_t GetItemCount() const override;
    // The first row owned by `id`; -1 and an error through the kit's logger when there is none.
    int32_t GetIndexOfItemWithId(const std::string& id) const override;
    // Hands row `index` to the cell, which must be a LeaderboardItem.
    void InitializeCellWithRecordAtIndex(UI::ICell& cell, int32_t index) override;

    // Loads the rows (and, for the backend kinds with pinning on, the pinned id).
    virtual Engine::Task<void> Initialize() = 0;

    // Pins the first row owned by `userId`, or none with a warning through the kit's logger.
    void CachePinnedCellRecord(const std::string& userId);

    // The rows of the last load, none before the first.
    const std::optional<Records>& LoadedRecords() const { return _records; }

    // The row template; its rectangle becomes the list's prototype cell.
    std::shared_ptr<Engine::Prefab> LeaderboardItem;

    std::string _leaderboardId;
    bool        _pinPlayerCell = false;

protected:
    std::optional<Records> _records;
    std::string            _pinnedRecordId;
};

}  // namespace Lirra::Leaderboards
