// The store card's and the shop's rules that need no scene: count and duration texts, the reward
// rows' icon table, the first-day rush's milestone credit, the integer properties and the owned
// filter.
#include "platform/engine/Errors.h"
#include "platform/kit/systems/Achievement.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "shop/ShopItemContent.h"
#include "shop/Store.h"
#include "shop/StoreItem.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::Scripts::Core::UI::ShopItemContent;
using QuorVella::Scripts::Core::UI::Store;
using QuorVella::Scripts::Core::UI::StoreItem;
using Kind = StoreItem::RewardKind;

// Calls the static rules of StoreItem, ShopItemContent and Store directly and compares the answers
// with tables of literal cases. The rush tests build an achievement in memory with Milestone and
// Rush, pass Levels as the lookup for entity levels, and then damage one part of it at a time to
// see which exception comes out. The listing tests do the same with store items: Granting makes an
// item with chosen rewards, and a lambda over a set of ids plays the player's inventory. Nothing
// is kept between tests, so their order does not matter.
TEST(StoreCardTexts, CountsFromTwoAndWholeHours) {
    struct Count {
        int64_t     count;
        const char* text;
    };
    // A fraction shows in 1500 and 2500000 but is dropped from 12345, which gives +12K and not
    // +12.3K; 999 is still written out.
    for (const Count c : {Count{2, "+2"}, Count{999, "+999"}, Count{1500, "+1.5K"}, Count{12345, "+12K"},
                          Count{2000000, "+2M"}, Count{2500000, "+2.5M"}}) {
        EXPECT_EQ(ShopItemContent::CountText(c.count), c.text) << c.count;
    }
    struct Hours {
        int64_t     seconds;
        const char* text;
    };
    // Hours are cut, not rounded: 5400 seconds are one and a half hours and give 1h, 3599 give 0h.
    // There is no unit for days, so 259200 seconds read 72h.
    for (const Hours h : {Hours{86400, "24h"}, Hours{5400, "1h"}, Hours{3599, "0h"}, Hours{259200, "72h"}}) {
        EXPECT_EQ(StoreItem::HoursText(h.seconds), h.text) << h.seconds;
    }
}

TEST(StoreCardTexts, RewardIconTable) {
    struct Row {
        Kind        kind;
        const char* id;
        const char* icon;  // "" : no row
    };
    // The kind is part of the key: "gem" has an icon as a currency and none as an item, and
    // "no_ads" has none as an energy modifier, where the id is "no_ads_energy". The cash rows mark
    // the edges, with map07 known and map08 and the one-digit map1 not.
    const std::vector<Row> rows = {
        {Kind::Item, "no_ads", "9"},
        {Kind::Item, "robot_helper", "10"},
        {Kind::Item, "gamer_road", "12"},
        {Kind::Item, "first_day_rush", "26"},
        {Kind::Item, "gem", ""},
        {Kind::Currency, "gem", "23"},
        {Kind::Currency, "player_coin", "25"},
        {Kind::Currency, "cash_map01", "40"},
        {Kind::Currency, "cash_map07", "40"},
        {Kind::Currency, "cash_map08", ""},
        {Kind::Currency, "cash_map1", ""},
        {Kind::Currency, "gatcha_token", ""},
        {Kind::EnergyModifier, "no_ads_energy", "9"},
        {Kind::EnergyModifier, "robot_helper_energy", "10"},
        {Kind::EnergyModifier, "no_ads", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StoreItem::IconIdOf(row.kind, row.id), row.icon) << row.id;
    }
}

// The level is passed as text, as the property holds it, which lets a test hand in a level that is
// no number.
MetaKit::SubAchievement Milestone(const std::string& entity, const std::string& level) {
    MetaKit::SubAchievement milestone;
    milestone.AdditionalProperties.Add(StoreItem::MilestoneEntityKey, entity);
    milestone.AdditionalProperties.Add(StoreItem::MilestoneLevelKey, level);
    return milestone;
}

// Three milestones over three entities: one at its milestone's level, one above, one below.
MetaKit::Achievement Rush() {
    MetaKit::Achievement rush;
    rush.Id = StoreItem::FirstDayRushItemId;
    // The keys matter beyond this object: a credited milestone appears under its key in the
    // counts.
    rush.SubAchievements.Add("first_day_rush_1", Milestone("pc_a", "2"));
    rush.SubAchievements.Add("first_day_rush_2", Milestone("pc_b", "3"));
    rush.SubAchievements.Add("first_day_rush_3", Milestone("pc_c", "3"));
    return rush;
}

int32_t Levels(const std::string& entity) {
    if (entity == "pc_a") {
        return 2;
    }
    if (entity == "pc_b") {
        return 4;
    }
    if (entity == "pc_c") {
        return 1;
    }
    // Throws instead of returning 0, so an unknown entity cannot pass for one below its milestone.
    throw Engine::KeyNotFoundException("no entity " + entity);
}

TEST(RushMilestoneCredit, OnlyEntitiesAboveTheMilestoneLevelCount) {
    // The keys are compared as a vector, so their order counts too: the purchase entry comes
    // before the milestones. pc_c, at level 1 against a milestone of 3, adds no key.
    const auto counts = StoreItem::RushMilestoneCounts(Rush(), Levels);
    // The purchase achievement always; pc_a at exactly level 2 is not credited, pc_b above 3 is.
    EXPECT_EQ(counts.Keys(), (std::vector<std::string>{"first_day_rush_purhcase", "first_day_rush_2"}));
    EXPECT_EQ(counts.At("first_day_rush_purhcase"), 1);
    EXPECT_EQ(counts.At("first_day_rush_2"), 1);
}

TEST(RushMilestoneCredit, MissingMilestoneEntityOrBadLevelThrows) {
    // Swapping one milestone for another keeps their number at three, so it is the absent
    // first_day_rush_2 that has to be noticed, not a short list.
    MetaKit::Achievement gap = Rush();
    gap.SubAchievements.Remove("first_day_rush_2");
    gap.SubAchievements.Add("first_day_rush_9", Milestone("pc_b", "3"));
    EXPECT_THROW(StoreItem::RushMilestoneCounts(gap, Levels), Engine::KeyNotFoundException);

    MetaKit::Achievement unknown = Rush();
    // The key exists and the level is valid; only the entity is unknown to Levels, whose exception
    // must come through to the caller.
    unknown.SubAchievements.At("first_day_rush_3") = Milestone("pc_gone", "1");
    EXPECT_THROW(StoreItem::RushMilestoneCounts(unknown, Levels), Engine::KeyNotFoundException);

    // The entity pc_a is known, so the level text alone is at fault. A number followed by a space
    // is refused like a word, with no trimming.
    for (const char* level : {"", "two", "2.5", "3 "}) {
        MetaKit::Achievement bad = Rush();
        bad.SubAchievements.At("first_day_rush_1") = Milestone("pc_a", level);
        EXPECT_THROW(StoreItem::RushMilestoneCounts(bad, Levels), Engine::FormatException) << level;
    }
}

TEST(StoreListingRules, IntegerPropertiesAreWholeNumbersOnly) {
    MetaKit::EconomyStoreItem item;
    // Asked before the loop sets the property, as the same item is reused below; an absent
    // property gives no value and does not throw.
    EXPECT_FALSE(Store::IntegerProperty(item, "order").has_value());
    struct Text {
        const char*            text;
        std::optional<int32_t> value;
    };
    // Zero is a value of its own, distinct from none. The whole text must be the number, so "3a"
    // and " 3" give nothing, and so does 99999999999, which is beyond the 2147483647 an int32_t
    // can hold.
    for (const Text t : {Text{"7", 7}, Text{"-2", -2}, Text{"0", 0}, Text{"", std::nullopt},
                         Text{"x", std::nullopt}, Text{"1.5", std::nullopt}, Text{"3a", std::nullopt},
                         Text{" 3", std::nullopt}, Text{"99999999999", std::nullopt}}) {
        item.AdditionalProperties["order"] = t.text;
        EXPECT_EQ(Store::IntegerProperty(item, "order"), t.value) << t.text;
    }
}

MetaKit::EconomyStoreItem Granting(std::vector<std::string> items, std::vector<std::string> modifiers = {}) {
    MetaKit::EconomyStoreItem item;
    for (const std::string& id : items) {
        item.Reward.Items.Add(id, MetaKit::CountRange{1, 1});
    }
    for (const std::string& id : modifiers) {
        MetaKit::RewardEnergyModifier modifier;
        modifier.Id = id;
        item.Reward.EnergyModifiers.push_back(modifier);
    }
    // Every item grants gems as well, so a row is hidden although part of its reward could still
    // be had, and Granting({}) is an item of gems alone.
    item.Reward.Currencies.Add("gem", MetaKit::CountRange{300, 300});
    return item;
}

TEST(StoreListingRules, OwnedFilter) {
    struct Row {
        const char*               what;
        MetaKit::EconomyStoreItem item;
        std::set<std::string>     owned;
        bool                      hidden;
    };
    // Owning the lasting item hides the timed version too: no_ads takes away what grants
    // no_ads_energy. Ownership of something else does not, as the robot stays on offer to an owner
    // of no_ads.
    const std::vector<Row> rows = {
        {"no ads, owned", Granting({"no_ads"}), {"no_ads"}, true},
        {"a day without ads, no ads owned", Granting({}, {"no_ads_energy"}), {"no_ads"}, true},
        {"a day without ads, nothing owned", Granting({}, {"no_ads_energy"}), {}, false},
        {"the robot, owned", Granting({"robot_helper"}), {"robot_helper"}, true},
        {"robot days, robot owned", Granting({}, {"robot_helper_energy"}), {"robot_helper"}, true},
        {"the robot, no ads owned", Granting({"robot_helper"}), {"no_ads"}, false},
        {"the pass, owned", Granting({"gamer_road"}), {"gamer_road"}, true},
        {"the rush, owned", Granting({"first_day_rush"}), {"first_day_rush"}, true},
        {"the rush, pass owned", Granting({"first_day_rush"}), {"gamer_road"}, false},
        {"gems, everything owned",
         Granting({}),
         {"no_ads", "robot_helper", "gamer_road", "first_day_rush"},
         false},
    };
    for (const Row& row : rows) {
        // The filter asks for ownership through a callback, so a set of ids is enough and no
        // inventory has to exist. The lambda refers to the current row and is used only within
        // this pass.
        const auto hasItem = [&row](const std::string& id) { return row.owned.count(id) > 0; };
        EXPECT_EQ(Store::IsOwned(row.item, hasItem), row.hidden) << row.what;
    }
}

}  // namespace
}  // namespace ShopTests
