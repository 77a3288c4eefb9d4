/*
 * Holds what the kinds of leaderboard share: the reflected fields, the row lookups a list makes,
 * and the pin. Subclasses fill `_records`; until then the optional is empty and the lookups act as
 * if there were no rows. The pin is an owner id, so PinnedRecordId can be passed to
 * GetIndexOfItemWithId, and the index found there to InitializeCellWithRecordAtIndex.
 */
#include "ui_template/leaderboards/LeaderboardProvider.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/kit/backend/ILeaderboardRecord.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/leaderboards/KitLogger.h"
#include "ui_template/recycling/ICell.h"
#include "ui_template/recycling/LeaderboardItem.h"

#include <fmt/format.h>

namespace Lirra::Leaderboards {

void LeaderboardProvider::Reflect(Engine::Fields& fields) {
    fields.Field("_leaderboardId", _leaderboardId);
    fields.Field("_pinPlayerCell", _pinPlayerCell);
    // Comes after `_leaderboardId`, because the label takes the id's value at this moment: the id
    // "weekly" gives "LeaderboardProvider [weekly]".
    Engine::PrefabField(fields, "LeaderboardItem", LeaderboardItem,
                        "LeaderboardProvider [" + _leaderboardId + "]");
}

bool LeaderboardProvider::IsPinnedCellSet() const {
    return _pinPlayerCell && !_pinnedRecordId.empty();
}

int32_t LeaderboardProvider::GetItemCount() const {
    return _records.has_value() ? static_cast<int32_t>(_records->size()) : 0;
}

int32_t LeaderboardProvider::GetIndexOfItemWithId(const std::string& id) const {
    if (_records.has_value()) {
        for (size_t i = 0; i < _records->size(); ++i) {
            const auto& record = (*_records)[i];
            // A null record is passed over but still takes up its index, so the result matches the
            // index used for binding.
            if (record != nullptr && record->OwnerId() == id) {
                return static_cast<int32_t>(i);
            }
        }
    }
    KitLog(MetaKit::LogSeverity::Error,
           "Could not find item with ID " + id + " in current leaderboard records");
    return -1;
}

void LeaderboardProvider::InitializeCellWithRecordAtIndex(UI::ICell& cell, int32_t index) {
    auto* const item = dynamic_cast<Lirra::Leaderboards::LeaderboardItem*>(&cell);
    if (item == nullptr) {
        throw Engine::ArgumentException(
            fmt::format("The leaderboard {0} binds its rows to LeaderboardItem cells: give the list a "
                        "prototype with a LeaderboardItem.",
                        _leaderboardId));
    }
    // This check also guards the access to `_records` below: before the first load the count is 0
    // and every index is refused.
    if (index < 0 || index >= GetItemCount()) {
        throw Engine::ArgumentOutOfRangeException(fmt::format(
            "The leaderboard {0} has no row {1}: it holds {2}.", _leaderboardId, index, GetItemCount()));
    }
    item->Initialize((*_records)[static_cast<size_t>(index)]);
}

void LeaderboardProvider::CachePinnedCellRecord(const std::string& userId) {
    if (_records.has_value()) {
        for (const auto& record : *_records) {
            if (record != nullptr && record->OwnerId() == userId) {
                _pinnedRecordId = record->OwnerId();
                return;
            }
        }
    }
    // Drops the pin of an earlier load, which may name a row that is no longer there.
    _pinnedRecordId.clear();
    KitLog(MetaKit::LogSeverity::Warning,
           "[LeaderboardProvider] player ID was not found in [" + _leaderboardId + "] leaderboard");
}

}  // namespace Lirra::Leaderboards
