#pragma once

#include <string>

namespace MetaKit {

// One row of a leaderboard as the game reads it. Numbers the server ranks by (rank, score,
// subscore) are decimal texts; times are ISO 8601 UTC texts, the expiry empty for a leaderboard
// that never resets.
class ILeaderboardRecord {
public:
    virtual ~ILeaderboardRecord() = default;

    virtual std::string CreateTime() const = 0;
    virtual std::string ExpiryTime() const = 0;
    virtual std::string LeaderboardId() const = 0;
    virtual int         MaxNumScore() const = 0;
    virtual std::string Metadata() const = 0;  // JSON object text
    virtual int         NumScore() const = 0;  // how many scores the owner submitted
    virtual std::string OwnerId() const = 0;
    virtual std::string Rank() const = 0;  // "1" for the best
    virtual std::string Score() const = 0;
    virtual std::string Subscore() const = 0;
    virtual std::string UpdateTime() const = 0;
    virtual std::string Username() const = 0;
};

}  // namespace MetaKit
