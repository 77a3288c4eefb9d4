#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the kit's seed data defines (content/backend/kit, described in its README.md): the item
// codex, the energies, the store catalogue, the achievements and the progressions. Lists keep the
// order the seed wrote them in, which is the order the client walks them in.
namespace Backend {

using OrderedStrings = std::vector<std::pair<std::string, std::string>>;
using OrderedAmounts = std::vector<std::pair<std::string, int64_t>>;

// A reward amount: exactly Min when Max is not above it, else a draw from Min to Max inclusive.
struct CountRange {
    int64_t Min = 0;
    int64_t Max = 0;
};

// A modifier a reward puts on one of the player's energies for a while.
struct EnergyModifierReward {
    std::string EnergyId;
    std::string Operator;
    CountRange  Value;
    CountRange  DurationSec;  // 0 keeps the modifier for good
};

struct RewardContents {
    std::vector<std::pair<std::string, CountRange>> Items;
    std::vector<std::pair<std::string, CountRange>> Currencies;
    std::vector<std::pair<std::string, CountRange>> Energies;  // hundredths
    std::vector<EnergyModifierReward>               EnergyModifiers;

    bool Empty() const {
        return Items.empty() && Currencies.empty() && Energies.empty() && EnergyModifiers.empty();
    }
};

// One energy modifier as applied: active from StartTimeSec until EndTimeSec (0: no end).
struct EnergyModifierGrant {
    std::string EnergyId;
    std::string Source;  // the procedure or the reward that put it there
    std::string Operator;
    int64_t     Value = 0;
    int64_t     StartTimeSec = 0;
    int64_t     EndTimeSec = 0;
};

// What a grant actually gave, amounts drawn.
struct GrantedReward {
    OrderedAmounts                   Items;
    OrderedAmounts                   Currencies;
    OrderedAmounts                   Energies;
    std::vector<EnergyModifierGrant> EnergyModifiers;
    int64_t                          GrantTimeSec = 0;

    void Append(const GrantedReward& other);
};

struct CodexItem {
    std::string    Id;
    std::string    Name;
    std::string    Description;
    std::string    Category;
    bool           Stackable = false;  // a non-stackable item is held once at most
    int64_t        MaxCount = 0;       // for stackable items; 0 means no limit
    bool           ClientGrantable = true;
    OrderedStrings StringProperties;
    std::vector<std::pair<std::string, double>> NumericProperties;

    int64_t Cap() const { return Stackable ? MaxCount : 1; }
};

// Counts in hundredths, refill period in whole seconds.
struct EnergyDefinition {
    std::string Id;
    int32_t     MaxCount = 0;
    int32_t     StartCount = 0;
    int32_t     RefillCount = 0;
    int64_t     RefillTimeSec = 0;
};

// One centre level's energy settings, in hundredths as the game sends them: the maximum, the refill
// period and the refill count.
struct CenterEnergyLevel {
    int64_t MaxCount = 0;
    int64_t RefillSec = 0;
    int64_t RefillCount = 0;
};

// The server's copy of the centre-level energy table: the energies the game's level settings may
// touch, and the settings of every level.
struct CenterEnergyTable {
    std::vector<std::string>       Energies;
    std::vector<CenterEnergyLevel> Levels;
};

struct StoreCost {
    std::string    Sku;         // a store product paid with real money; empty for soft currency
    OrderedAmounts Currencies;  // soft-currency price
};

struct StoreItemDefinition {
    std::string    Id;
    std::string    Name;
    std::string    Description;
    std::string    Category;
    StoreCost      Cost;
    RewardContents Reward;
    OrderedStrings AdditionalProperties;
};

struct AchievementDefinition {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string Category;
    int64_t     MaxCount = 1;
    bool        AutoClaim = false;       // claimed as soon as its count reaches MaxCount
    bool        AutoClaimTotal = false;  // claimed as soon as all its sub-achievements are claimed
    // An item the player must own for the automatic claim (empty: none). Without it the count
    // still rises, and the completed achievement waits unclaimed.
    std::string    AutoClaimRequiredItem;
    RewardContents Reward;
    RewardContents TotalReward;  // granted with the claim that completes the sub-achievements
    OrderedStrings AdditionalProperties;
    std::vector<AchievementDefinition> SubAchievements;
    std::string                        ParentId;        // of a sub-achievement
    bool                               Repeat = false;  // starts afresh every reset interval
    int64_t                            ResetIntervalSec = 0;
};

struct ProgressionPreconditionsDefinition {
    std::vector<std::string> Progressions;  // must be unlocked
    std::vector<std::string> Achievements;  // must be claimed
    OrderedAmounts           ItemsMin;
    OrderedAmounts           ItemsMax;
    OrderedAmounts           CurrenciesMin;
    OrderedAmounts           CurrenciesMax;
    OrderedAmounts           EnergiesMin;  // hundredths
    OrderedAmounts           EnergiesMax;
    OrderedAmounts           StatsMin;  // statistics the backend does not keep count as 0
    OrderedAmounts           StatsMax;
};

struct ProgressionDefinition {
    std::string                        Id;
    std::string                        Name;
    std::string                        Description;
    std::string                        Category;
    OrderedStrings                     AdditionalProperties;
    ProgressionPreconditionsDefinition Preconditions;
};

}  // namespace Backend
