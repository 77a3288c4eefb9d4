/*
 * Checks how MapUnlockTimes turns a table of progressions into a MapLayerPlan: which progressions
 * count, what unlock time each gets, and which layer addresses end up in the unlock and lock
 * lists. The tests build progressions by hand, put times on the device where the order matters,
 * and call PlanRefresh. A progression is stamped with the wall clock only if neither the cache nor
 * the device has a time for it, so tests that call PlanRefresh twice depend on the cache the first
 * call filled.
 */
#include "ledger/maps/MapUnlockTimes.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace TembuPavro::Core;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int64_t Now = 1767225600;  // the fixture's wall clock, in seconds

// An absent argument leaves the property out altogether, which is not the same as adding an empty
// list.
PavroProgression MapProgression(bool unlocked, std::optional<std::string> unlock = std::nullopt,
                                std::optional<std::string> lock = std::nullopt) {
    PavroProgression progression;
    // The map tag comes second, so a lookup that read only the first tag would miss it.
    progression.Tags = {"other-tag", MapUnlockTimes::MapProgressionTag};
    progression.Unlocked = unlocked;
    if (unlock) {
        progression.AdditionalProperties.Add("map_layers_to_unlock", *unlock);
    }
    if (lock) {
        progression.AdditionalProperties.Add("map_layers_to_lock", *lock);
    }
    return progression;
}

// The unlock times a refresh finds on the device, set through the device keys.
void StoreOnDevice(const std::string& progressionId, int32_t time) {
    Engine::PlayerPrefs::SetInt(MapUnlockTimes::DeviceKey(progressionId), time);
}

class MapManagerOrderingTest : public TestSupport::EngineFixture {
protected:
    std::shared_ptr<MapUnlockTimes> times = std::make_shared<MapUnlockTimes>("TestMapManager", nullptr);
};

struct OrderCase {
    const char*              name;
    int32_t                  timeA;  // A unlocks z1 and locks w1
    int32_t                  timeB;  // B unlocks w1
    std::vector<std::string> unlock;
    std::vector<std::string> lock;
};

class MapManagerOrderingCases : public MapManagerOrderingTest,
                                public ::testing::WithParamInterface<OrderCase> {};

// With times 100 and 200, A applies first: z1 goes to unlock and w1 to lock, then B moves w1 over
// to unlock, which leaves the lock list empty. With 300 and 200, B unlocks w1 first and A then
// takes it back, so w1 ends in the lock list alone.
TEST_P(MapManagerOrderingCases, TheLaterUnlockedProgressionDecidesAnAddress) {
    const OrderCase& c = GetParam();
    ProgressionTable progressions;
    progressions.Add("A", MapProgression(true, "z1", "w1"));
    progressions.Add("B", MapProgression(true, "w1"));
    StoreOnDevice("A", c.timeA);
    StoreOnDevice("B", c.timeB);

    const MapLayerPlan plan = times->PlanRefresh(progressions);

    EXPECT_EQ(plan.Layers.LayersToUnlock, c.unlock);
    EXPECT_EQ(plan.Layers.LayersToLock, c.lock);
}

INSTANTIATE_TEST_SUITE_P(UnlockTimes, MapManagerOrderingCases,
                         ::testing::Values(OrderCase{"AFirst", 100, 200, {"z1", "w1"}, {}},
                                           OrderCase{"BFirst", 300, 200, {"z1"}, {"w1"}},
                                           // Equal times keep the ledger's order: A, then B.
                                           OrderCase{"SameTime", 200, 200, {"z1", "w1"}, {}}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                             return std::string(info.param.name);
                         });

// zeta, alpha and mid share 50 and come out as they were added, so the sort has to be stable and
// must not fall back on the ids; early, with 10, moves ahead of them.
TEST_F(MapManagerOrderingTest, EqualTimesKeepTheLedgerOrderWhateverTheIds) {
    UnlockTimeTable table;
    table.Add("zeta", 50);
    table.Add("alpha", 50);
    table.Add("early", 10);
    table.Add("mid", 50);
    EXPECT_THAT(MapUnlockTimes::OrderByUnlockTime(table), ElementsAre("early", "zeta", "alpha", "mid"));
}

TEST_F(MapManagerOrderingTest, WithinOneProgressionLockingBeatsUnlocking) {
    ProgressionTable progressions;
    progressions.Add("earlier", MapProgression(true, "z2"));
    // The blanks around z2 must be trimmed, or it would appear a second time beside the z2 that
    // "earlier" has already added. z1 is in both lists of this progression and ends up locked.
    progressions.Add("both", MapProgression(true, "z1, z2 ,z3", "z1"));
    StoreOnDevice("earlier", 100);
    StoreOnDevice("both", 200);

    const MapLayerPlan plan = times->PlanRefresh(progressions);

    EXPECT_THAT(plan.Layers.LayersToUnlock, ElementsAre("z2", "z3"));
    EXPECT_THAT(plan.Layers.LayersToLock, ElementsAre("z1"));
}

TEST_F(MapManagerOrderingTest, AnAddressNamedAgainKeepsItsFirstPlaceInItsList) {
    ProgressionTable progressions;
    progressions.Add("one", MapProgression(true, "a,b"));
    // The second "a" neither repeats the address nor moves it to the end, which would give b, c,
    // a.
    progressions.Add("two", MapProgression(true, "c,a"));
    StoreOnDevice("one", 100);
    StoreOnDevice("two", 200);
    EXPECT_THAT(times->PlanRefresh(progressions).Layers.LayersToUnlock, ElementsAre("a", "b", "c"));
}

TEST_F(MapManagerOrderingTest, OnlyUnlockedMapProgressionsGetTimesAndApply) {
    PavroProgression plain;
    plain.Unlocked = true;
    plain.AdditionalProperties.Add("map_layers_to_unlock", "not_a_map_layer");
    ProgressionTable progressions;
    progressions.Add("plain", plain);
    progressions.Add("locked", MapProgression(false, "hidden"));
    progressions.Add("open", MapProgression(true, "z1"));

    const MapLayerPlan plan = times->PlanRefresh(progressions);

    // The count takes in the locked map progression as well as the open one; plain lacks the tag
    // and is left out even though it is unlocked and names a layer.
    EXPECT_EQ(plan.MapProgressionCount, 2);
    EXPECT_THAT(plan.UnlockTimes.Keys(), ElementsAre("open"));
    EXPECT_THAT(plan.Layers.LayersToUnlock, ElementsAre("z1"));
    EXPECT_THAT(plan.Layers.LayersToLock, IsEmpty());
    // A locked progression must leave no key behind, since a time written now would later pass for
    // the moment it unlocked.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(MapUnlockTimes::DeviceKey("locked")));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(MapUnlockTimes::DeviceKey("plain")));
}

TEST_F(MapManagerOrderingTest, ANewlyUnlockedProgressionIsStampedNowOnTheDeviceOnce) {
    ProgressionTable progressions;
    // Neither list: it still gets a time, and the time is still saved.
    progressions.Add("bare", MapProgression(true));

    const MapLayerPlan first = times->PlanRefresh(progressions);
    EXPECT_TRUE(first.Stamped);
    EXPECT_FALSE(first.FromDevice);
    EXPECT_EQ(first.UnlockTimes.At("bare"), Now);
    // The key is spelled out instead of coming from DeviceKey, so a change to its form, which
    // would orphan times already stored, fails the test. The cast is exact: 1767225600 is below
    // the 32-bit limit of 2147483647.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("progression_unlock_bare"), static_cast<int32_t>(Now));
    EXPECT_EQ(times->Cache().At("bare"), static_cast<int32_t>(Now));

    // A minute passes, so a second stamp would read 1767225660 and could not be mistaken for the
    // first.
    Engine::WallClock::AdvanceMs(60'000);
    const MapLayerPlan second = times->PlanRefresh(progressions);
    EXPECT_FALSE(second.Stamped);
    EXPECT_FALSE(second.FromDevice);
    EXPECT_EQ(second.UnlockTimes.At("bare"), Now);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("progression_unlock_bare"), static_cast<int32_t>(Now));
}

TEST_F(MapManagerOrderingTest, ADeviceTimeEntersTheCacheSoItIsReportedOnce) {
    ProgressionTable progressions;
    progressions.Add("kept", MapProgression(true, "z1"));
    StoreOnDevice("kept", 1234);

    const MapLayerPlan first = times->PlanRefresh(progressions);
    EXPECT_TRUE(first.FromDevice);
    EXPECT_FALSE(first.Stamped);
    EXPECT_EQ(first.UnlockTimes.At("kept"), 1234);
    EXPECT_EQ(times->Cache().At("kept"), 1234);

    // The cache answers now, so FromDevice is false although the device still holds 1234.
    const MapLayerPlan second = times->PlanRefresh(progressions);
    EXPECT_FALSE(second.FromDevice);
    EXPECT_FALSE(second.Stamped);
}

TEST_F(MapManagerOrderingTest, ALockedProgressionKeepsItsCachedTimeAndSkipsTheLayers) {
    ProgressionTable progressions;
    progressions.Add("gate", MapProgression(true, "z1"));
    times->PlanRefresh(progressions);
    progressions.At("gate").Unlocked = false;

    const MapLayerPlan plan = times->PlanRefresh(progressions);

    EXPECT_TRUE(plan.UnlockTimes.IsEmpty());
    EXPECT_THAT(plan.Layers.LayersToUnlock, IsEmpty());
    // The time outlives the locking in the cache, while the plan's UnlockTimes holds unlocked
    // progressions only.
    EXPECT_TRUE(times->Cache().ContainsKey("gate"));
}

}  // namespace
