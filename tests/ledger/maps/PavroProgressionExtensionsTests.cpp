/*
 * Checks how two comma-separated lists of map layer addresses are read from a progression's
 * additional properties. One table of texts drives both lists, each stored under its own key, so
 * the two readers must agree on every case. An absent key gives no list, while a present key
 * without usable addresses gives an empty one.
 */
#include "ledger/maps/PavroProgressionExtensions.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Core::PavroProgression;
using TembuPavro::Core::PavroProgressionExtensions;
using Addresses = std::optional<std::vector<std::string>>;

struct SplitCase {
    const char*                name;
    std::optional<std::string> value;  // none: the key is absent
    Addresses                  expected;
};

class PavroProgressionExtensionsTest : public ::testing::TestWithParam<SplitCase> {};

// The unrelated "other" entry keeps the table from being empty and holds a comma, so a reader that
// picked up the wrong key would show in the result.
PavroProgression WithProperty(const char* key, const std::optional<std::string>& value) {
    PavroProgression progression;
    progression.AdditionalProperties.Add("other", "x, y");
    if (value) {
        progression.AdditionalProperties.Add(key, *value);
    }
    return progression;
}

TEST_P(PavroProgressionExtensionsTest, BothListsSplitTrimAndDropEmptyAddresses) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(PavroProgressionExtensions::MapLayersToUnlock(
                  WithProperty(PavroProgressionExtensions::MapLayersToUnlockKey, c.value)),
              c.expected);
    EXPECT_EQ(PavroProgressionExtensions::MapLayersToLock(
                  WithProperty(PavroProgressionExtensions::MapLayersToLockKey, c.value)),
              c.expected);
}

// For "  a , b,, c\t" the pieces are "  a ", " b", "" and " c\t"; trimming gives a, b, "" and c,
// and the empty one is dropped. Trimming has to come before the empty check, or the blank pieces
// of " , ,\t," would survive as addresses.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PavroProgressionExtensionsTest,
    ::testing::Values(
        SplitCase{"Absent", std::nullopt, std::nullopt}, SplitCase{"Empty", "", std::vector<std::string>{}},
        SplitCase{"OnlySeparatorsAndBlanks", " , ,\t,", std::vector<std::string>{}},
        SplitCase{"One", "zone_1", std::vector<std::string>{"zone_1"}},
        SplitCase{"SpacesAndEmptyEntry", "  a , b,, c\t", std::vector<std::string>{"a", "b", "c"}},
        SplitCase{"OrderAndRepeatsKept", "b,a,b", std::vector<std::string>{"b", "a", "b"}},
        SplitCase{"InnerSpaceKept", "wall north, gate", std::vector<std::string>{"wall north", "gate"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// With only the lock key set, the unlock reader must give none, not an empty list.
TEST(PavroProgressionExtensions, EachListReadsOnlyItsOwnKey) {
    PavroProgression progression;
    progression.AdditionalProperties.Add(PavroProgressionExtensions::MapLayersToLockKey, "w1");
    EXPECT_EQ(PavroProgressionExtensions::MapLayersToUnlock(progression), std::nullopt);
    EXPECT_EQ(PavroProgressionExtensions::MapLayersToLock(progression), (std::vector<std::string>{"w1"}));
    EXPECT_EQ(PavroProgressionExtensions::MapLayersToLock(PavroProgression{}), std::nullopt);
}

}  // namespace
