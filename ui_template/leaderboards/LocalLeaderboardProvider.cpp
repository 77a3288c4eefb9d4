/*
 * Generates rows in memory from their index, so the list can be filled without a backend call.
 */
#include "ui_template/leaderboards/LocalLeaderboardProvider.h"

#include "platform/engine/Fields.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Lirra::Leaderboards {

ENGINE_REGISTER_ASSET(LocalLeaderboardProvider);

void LocalLeaderboardProvider::Reflect(Engine::Fields& fields) {
    LeaderboardProvider::Reflect(fields);
    fields.Field("_leaderboardLength", _leaderboardLength);
}

Engine::Task<void> LocalLeaderboardProvider::Initialize() {
    Records records;
    // A negative length would turn into a huge size_t in reserve; clamped to 0, it gives an empty
    // list, as the loop does not run either.
    records.reserve(static_cast<size_t>(std::max(_leaderboardLength, 0)));
    for (int32_t i = 0; i < _leaderboardLength; ++i) {
        auto record = std::make_shared<LocalLeaderboardRecord>();
        record->set_Username(std::to_string(i + 1) + "_Name");
        record->set_Rank(std::to_string(i + 1));
        // Row 2 scores 5529; from row 428 on the score is negative.
        record->set_Score(std::to_string(5555 - 13 * i));
        record->set_OwnerId(std::to_string(i));
        records.push_back(std::move(record));
    }
    _records = std::move(records);
    co_return;
}

}  // namespace Lirra::Leaderboards
