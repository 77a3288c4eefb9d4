#pragma once

#include "platform/kit/backend/ILeaderboardRecord.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MetaKit {

// The values of one leaderboard row, as the backend client fills them.
struct LeaderboardRecordData {
    std::string CreateTime;
    std::string ExpiryTime;
    std::string LeaderboardId;
    int         MaxNumScore = 0;
    std::string Metadata;
    int         NumScore = 0;
    std::string OwnerId;
    std::string Rank;
    std::string Score;
    std::string Subscore;
    std::string UpdateTime;
    std::string Username;
};

// A leaderboard row from the backend.
class LeaderboardRecord final : public ILeaderboardRecord {
public:
    explicit LeaderboardRecord(LeaderboardRecordData data) : _data(std::move(data)) {}

    std::string CreateTime() const override { return _data.CreateTime; }
    std::string ExpiryTime() const override { return _data.ExpiryTime; }
    std::string LeaderboardId() const override { return _data.LeaderboardId; }
    int         MaxNumScore() const override { return _data.MaxNumScore; }
    std::string Metadata() const override { return _data.Metadata; }
    int         NumScore() const override { return _data.NumScore; }
    std::string OwnerId() const override { return _data.OwnerId; }
    std::string Rank() const override { return _data.Rank; }
    std::string Score() const override { return _data.Score; }
    std::string Subscore() const override { return _data.Subscore; }
    std::string UpdateTime() const override { return _data.UpdateTime; }
    std::string Username() const override { return _data.Username; }

    const LeaderboardRecordData& Data() const { return _data; }

private:
    LeaderboardRecordData _data;
};

// One page of a leaderboard: the top records from the cursor on, and the records of the owners
// asked for, wherever they rank.
struct LeaderboardRecordList {
    std::vector<std::shared_ptr<ILeaderboardRecord>> Records;
    std::vector<std::shared_ptr<ILeaderboardRecord>> OwnerRecords;
    std::string                                      NextCursor;  // empty on the last page
    std::string                                      PrevCursor;  // empty on the first page
};

}  // namespace MetaKit
