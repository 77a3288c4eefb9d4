/*
 * Defines a provider that needs no backend, together with a plain record type for its rows.
 * Initialize creates the records, fills them through their setters and stores them as interface
 * pointers in the base class, which then serves them to the list like rows of any other kind.
 * Because Initialize never calls CachePinnedCellRecord, setting `_pinPlayerCell` alone does not
 * produce a pinned row.
 */
#pragma once

#include "platform/kit/backend/ILeaderboardRecord.h"
#include "ui_template/leaderboards/LeaderboardProvider.h"

#include <cstdint>
#include <string>

namespace Lirra::Leaderboards {

// Made-up rows without any network, for trying a screen out: row i is "(i + 1)_Name", ranked
// i + 1, with 5555 - 13 i points, owned by "i". It pins nothing.
class LocalLeaderboardProvider final : public LeaderboardProvider {
    ENGINE_ASSET("LocalLeaderboardProvider")

public:
    // A dummy row; every member can be written.
    class LocalLeaderboardRecord final : public MetaKit::ILeaderboardRecord {
    public:
        std::string CreateTime() const override { return _createTime; }
        std::string ExpiryTime() const override { return _expiryTime; }
        std::string LeaderboardId() const override { return _leaderboardId; }
        int         MaxNumScore() const override { return _maxNumScore; }
        std::string Metadata() const override { return _metadata; }
        int         NumScore() const override { return _numScore; }
        // The base class compares this value when it looks up a row or a pin, so two records with
        // the same owner id would resolve to the first.
        std::string OwnerId() const override { return _ownerId; }
        // Rank and score are text in the interface, so numbers have to be converted before they
        // are set.
        std::string Rank() const override { return _rank; }
        std::string Score() const override { return _score; }
        std::string Subscore() const override { return _subscore; }
        std::string UpdateTime() const override { return _updateTime; }
        std::string Username() const override { return _username; }

        void set_CreateTime(std::string value) { _createTime = std::move(value); }
        void set_ExpiryTime(std::string value) { _expiryTime = std::move(value); }
        void set_LeaderboardId(std::string value) { _leaderboardId = std::move(value); }
        void set_MaxNumScore(int value) { _maxNumScore = value; }
        void set_Metadata(std::string value) { _metadata = std::move(value); }
        void set_NumScore(int value) { _numScore = value; }
        void set_OwnerId(std::string value) { _ownerId = std::move(value); }
        void set_Rank(std::string value) { _rank = std::move(value); }
        void set_Score(std::string value) { _score = std::move(value); }
        void set_Subscore(std::string value) { _subscore = std::move(value); }
        void set_UpdateTime(std::string value) { _updateTime = std::move(value); }
        void set_Username(std::string value) { _username = std::move(value); }

    private:
        // Initialize sets the username, rank, score and owner id; the other members keep these
        // defaults, empty text or 0.
        std::string _createTime;
        std::string _expiryTime;
        std::string _leaderboardId;
        int         _maxNumScore = 0;
        std::string _metadata;
        int         _numScore = 0;
        std::string _ownerId;
        std::string _rank;
        std::string _score;
        std::string _subscore;
        std::string _updateTime;
        std::string _username;
    };

    // Adds the row count to the fields that the base class reflects.
    void Reflect(Engine::Fields& fields) override;
    // Builds the rows at once; the task is complete when it returns.
    Engine::Task<void> Initialize() override;

    // The number of rows to make. With 0 or less, Initialize still counts as a load: LoadedRecords
    // then holds an empty list instead of no value.
    int32_t _leaderboardLength = 0;
};

}  // namespace Lirra::Leaderboards
