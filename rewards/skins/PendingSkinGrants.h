#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {
class SavedData;
}  // namespace QuorVella

namespace SkinSystem {

// The skins the player has won (on the gamer road, from the daily reward or from the gacha
// machine) whose grant has not gone through yet, kept in the player's document under
// "PendingSkinGrants" (a list as JSON text: {"skin", "expires"}), so a grant that fails, or a
// reward no cell takes, is granted again when the skins panel next starts. "expires" is the unix
// second a timed reward runs out (0: for good); an entry past it is dropped unclaimed.
class PendingSkinGrants {
public:
    static constexpr const char* Key = "PendingSkinGrants";

    struct Entry {
        std::string skinId;
        int64_t     expiresAt = 0;  // unix seconds; 0: for good
    };

    // The entries in the order they were won; none when the key is missing. A value that is not
    // such a list is logged and read as none.
    static std::vector<Entry> List(const QuorVella::SavedData& document);
    // Keeps the skin as won; a skin already listed keeps the later expiry (for good above all).
    static void Add(QuorVella::SavedData& document, const std::string& skinId, int64_t expiresAt);
    // Drops every entry of the skin; writes nothing when it has none.
    static void Remove(QuorVella::SavedData& document, const std::string& skinId);
    // The seconds left of a timed entry at `nowSec`, at least 1; 0 for one held for good.
    static int64_t RemainingSeconds(const Entry& entry, int64_t nowSec);
    // The player's document of the running game, or none before the save system is up.
    static QuorVella::SavedData* PlayerDocument();
};

}  // namespace SkinSystem
