/*
 * Checks that Dictionary behaves like C#'s, above all in its enumeration order: a new key takes
 * the most recently freed slot and goes to the end only when no slot is free. The order is tested
 * with short hand-written scripts, and with long random runs compared against ReferenceOrder, a
 * deliberately simple model of the same rule. The remaining tests cover exception messages,
 * lookups, changes made while enumerating, and copying and moving. Several of them remove a key
 * first, so that a free slot is there to influence the result.
 */
#include "platform/engine/Dictionary.h"

#include "platform/engine/Errors.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts every key in one bucket, so every lookup and removal walks a chain.
struct OneBucketHash {
    // The value itself does not matter, only that it is the same for every key.
    std::size_t operator()(int) const { return 42; }
};

// A key fmt cannot print.
struct Opaque {
    // Has equality and, through OpaqueHash, a hash, which is enough to serve as a key; the
    // exception messages then have to do without its text.
    int  id;
    bool operator==(const Opaque&) const = default;
};
struct OpaqueHash {
    std::size_t operator()(const Opaque& key) const { return std::hash<int>()(key.id); }
};

// Collects keys by iterating the map, so it tests the iterators independently of the map's own
// Keys().
template <class Map>
std::vector<typename Map::key_type> KeysInOrder(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

// The order C#'s Dictionary gives, written as plainly as possible: a slot array and a stack of freed
// slots.
class ReferenceOrder {
public:
    // Does not look for duplicates: the caller must add a key only when it is absent, or it would
    // be listed twice.
    void Add(int key) {
        if (!_free.empty()) {
            _slots[_free.back()] = key;
            _free.pop_back();
        } else {
            _slots.push_back(key);
        }
    }
    // Searches linearly and empties the slot in place, so the keys after it keep their positions.
    // A key that is not there changes nothing.
    void Remove(int key) {
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i] == key) {
                _slots[i].reset();
                _free.push_back(i);
                return;
            }
        }
    }
    std::vector<int> Keys() const {
        std::vector<int> keys;
        for (const auto& slot : _slots) {
            if (slot) {
                keys.push_back(*slot);
            }
        }
        return keys;
    }

private:
    std::vector<std::optional<int>> _slots;
    std::vector<std::size_t>        _free;
};

// A script of operations and the key order it must leave. The name becomes part of the test's
// name, so it must be unique and without spaces or punctuation.
struct OrderCase {
    const char*                               name;
    std::vector<std::pair<char, std::string>> steps;  // '+' add, '-' remove, '=' set, 'c' clear
    std::vector<std::string>                  expected;
};

class DictionaryOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DictionaryOrderTest, EnumeratesAsCSharpDoes) {
    Dictionary<std::string, int> map;
    int                          value = 0;
    for (const auto& [op, key] : GetParam().steps) {
        switch (op) {
        case '+':
            map.Add(key, ++value);
            break;
        case '-':
            map.Remove(key);
            break;
        case '=':
            map.Set(key, ++value);
            break;
        case 'c':
            map.Clear();
            break;
        }
    }
    // The order is read twice, through iteration and through Keys(), since the two could disagree
    // about freed slots; Count() must leave those out as well.
    EXPECT_EQ(KeysInOrder(map), GetParam().expected);
    EXPECT_EQ(map.Keys(), GetParam().expected);
    EXPECT_EQ(map.Count(), static_cast<int>(GetParam().expected.size()));
}

// In FreedSlotsAreReusedLastFreedFirst, a to d fill slots 0 to 3, then b frees slot 1 and d frees
// slot 3. The last one freed is used first, so e goes to slot 3 and f to slot 1, giving a, f, c,
// e. Emptying a map by removals keeps such a history, whereas Clear drops it and filling starts
// again at slot 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryOrderTest,
    ::testing::Values(
        OrderCase{"InsertionOrderWithoutRemovals", {{'+', "a"}, {'+', "b"}, {'+', "c"}}, {"a", "b", "c"}},
        OrderCase{"NewKeyTakesTheFreedSlot",
                  {{'+', "a"}, {'+', "b"}, {'+', "c"}, {'-', "b"}, {'+', "d"}},
                  {"a", "d", "c"}},
        OrderCase{
            "FreedSlotsAreReusedLastFreedFirst",
            {{'+', "a"}, {'+', "b"}, {'+', "c"}, {'+', "d"}, {'-', "b"}, {'-', "d"}, {'+', "e"}, {'+', "f"}},
            {"a", "f", "c", "e"}},
        OrderCase{"AfterTheFreeSlotsRunOutKeysGoToTheEnd",
                  {{'+', "a"}, {'+', "b"}, {'-', "a"}, {'+', "c"}, {'+', "d"}},
                  {"c", "b", "d"}},
        OrderCase{"ReAddedKeyReturnsToItsOldSlot",
                  {{'+', "a"}, {'+', "b"}, {'+', "c"}, {'-', "a"}, {'+', "a"}},
                  {"a", "b", "c"}},
        OrderCase{"SetOnAnExistingKeyKeepsItsPlace", {{'+', "a"}, {'+', "b"}, {'=', "a"}}, {"a", "b"}},
        OrderCase{
            "SetOnANewKeyUsesTheFreeSlot", {{'+', "a"}, {'+', "b"}, {'-', "a"}, {'=', "z"}}, {"z", "b"}},
        OrderCase{
            "EmptiedMapRefillsLastFreedFirst",
            {{'+', "a"}, {'+', "b"}, {'+', "c"}, {'-', "a"}, {'-', "b"}, {'-', "c"}, {'+', "x"}, {'+', "y"}},
            {"y", "x"}},
        OrderCase{"ClearForgetsTheFreeSlots",
                  {{'+', "a"}, {'+', "b"}, {'-', "a"}, {'c', ""}, {'+', "x"}, {'+', "y"}},
                  {"x", "y"}},
        OrderCase{"RemovingAMissingKeyChangesNothing", {{'+', "a"}, {'-', "zz"}, {'+', "b"}}, {"a", "b"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// Long random runs against the reference, through table growth and, with one bucket, long chains.
template <class Map>
void CheckAgainstReference(unsigned seed) {
    // Three records run side by side: the map under test, the reference for order, and a vector
    // indexed by key that holds the expected value, or nothing when the key is absent. With 300
    // keys and 4000 steps, keys are added, removed and added again many times over.
    Map                             map;
    ReferenceOrder                  reference;
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937                    random(seed);
    std::vector<std::optional<int>> values(300);
    for (int step = 0; step < 4000; ++step) {
        const int key = static_cast<int>(random() % values.size());
        const int value = static_cast<int>(random() % 1000);
        // Half of the draws try to add, a quarter remove and a quarter set, so the map tends to
        // grow while freed slots keep being reused.
        switch (random() % 4) {
        case 0:
        case 1:
            // A refused TryAdd must also leave the old value alone; the loop at the end would
            // reveal an overwrite.
            ASSERT_EQ(map.TryAdd(key, value), !values[key].has_value());
            if (!values[key]) {
                values[key] = value;
                reference.Add(key);
            }
            break;
        case 2:
            ASSERT_EQ(map.Remove(key), values[key].has_value());
            if (values[key]) {
                values[key].reset();
                reference.Remove(key);
            }
            break;
        default:
            // This has to be asked before values[key] is assigned below. Setting a present key
            // keeps its slot, so the reference hears only about new keys.
            if (!values[key]) {
                reference.Add(key);
            }
            map.Set(key, value);
            values[key] = value;
            break;
        }
    }
    ASSERT_EQ(KeysInOrder(map), reference.Keys());
    // Looks up each possible key, including the absent ones, so an entry lost from its chain or
    // left behind in it is found even if the enumeration order is right.
    for (int key = 0; key < static_cast<int>(values.size()); ++key) {
        const int* found = map.Find(key);
        ASSERT_EQ(found != nullptr, values[key].has_value()) << key;
        if (found != nullptr) {
            ASSERT_EQ(*found, *values[key]) << key;
        }
    }
}

TEST(DictionaryTest, MatchesTheReferenceOrderOverLongRuns) {
    CheckAgainstReference<Dictionary<int, int>>(1);
    CheckAgainstReference<Dictionary<int, int>>(2);
}

TEST(DictionaryTest, MatchesTheReferenceOrderWhenAllKeysCollide) {
    // With a single bucket, each removal has to unlink an entry from somewhere in one long chain,
    // which well-spread keys would seldom exercise.
    CheckAgainstReference<Dictionary<int, int, OneBucketHash>>(3);
}

TEST(DictionaryTest, AddOfAPresentKeyThrowsWithTheKey) {
    Dictionary<std::string, int> map;
    map.Add("apple", 1);
    try {
        map.Add("apple", 2);
        // FAIL records the failure and returns from the test; it throws nothing, so the catch
        // below sees only exceptions from the map.
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: apple");
    }
    // Neither the Add that threw nor the TryAdd that was refused may have replaced the value.
    EXPECT_EQ(map.At("apple"), 1);
    EXPECT_FALSE(map.TryAdd("apple", 3));
    EXPECT_EQ(map.At("apple"), 1);
}

TEST(DictionaryTest, ReadingAMissingKeyThrowsKeyNotFound) {
    Dictionary<int, int> map{{1, 10}};
    try {
        map.At(7);
        FAIL() << "expected KeyNotFoundException";
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "The given key '7' was not present in the dictionary.");
    }
    // Reads through a const reference so that the const access path is checked for the same
    // exception.
    const Dictionary<int, int>& constMap = map;
    EXPECT_THROW(constMap.Get(8), KeyNotFoundException);
}

TEST(DictionaryTest, MessagesLeaveOutKeysThatCannotBePrinted) {
    Dictionary<Opaque, int, OpaqueHash> map;
    map.Add(Opaque{1}, 1);
    try {
        map.Add(Opaque{1}, 2);
        // For a key without a printable form the message ends early, with no "Key:" part, and the
        // lookup message below likewise drops the quoted key.
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added.");
    }
    try {
        map.At(Opaque{2});
        FAIL() << "expected KeyNotFoundException";
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "The given key was not present in the dictionary.");
    }
}

TEST(DictionaryTest, BoolKeysPrintAsCSharpDoes) {
    Dictionary<bool, int> map{{true, 1}};
    try {
        map.Add(true, 2);
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& error) {
        // The capital letter is the point: C# prints True where C++ formatting would give true.
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: True");
    }
}

TEST(DictionaryTest, CollectionInitializerRejectsRepeatedKeys) {
    using Map = Dictionary<std::string, int>;
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_THROW((Map{{"a", 1}, {"a", 2}}), ArgumentException);
}

TEST(DictionaryTest, LookupsReadAsTheirCSharpCounterparts) {
    Dictionary<std::string, int> map{{"a", 1}, {"b", 2}};

    int value = -1;
    EXPECT_TRUE(map.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(map.TryGetValue("zz", value));
    EXPECT_EQ(value, 0);  // an out parameter is set to the default on a miss

    EXPECT_TRUE(map.ContainsKey("a"));
    EXPECT_FALSE(map.ContainsKey("zz"));
    EXPECT_TRUE(map.ContainsValue(2));
    EXPECT_FALSE(map.ContainsValue(3));
    // Without a fallback argument a miss gives the value type's default, 0 for int. A fallback is
    // ignored when the key exists, as the last of these three checks shows.
    EXPECT_EQ(map.GetValueOrDefault("zz"), 0);
    EXPECT_EQ(map.GetValueOrDefault("zz", 9), 9);
    EXPECT_EQ(map.GetValueOrDefault("a", 9), 1);
    EXPECT_EQ(map.Find("zz"), nullptr);
    EXPECT_THAT(map.Values(), ElementsAre(1, 2));

    int removed = 0;
    // This overload hands the removed value back; the second attempt then finds nothing to remove.
    EXPECT_TRUE(map.Remove("a", removed));
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(map.Remove("a"));
}

TEST(DictionaryTest, IndexerCreatesADefaultInTheNextFreeSlot) {
    Dictionary<std::string, int> map{{"a", 1}, {"b", 2}};
    map.Remove("a");

    // The missing key is inserted with value 0 before 5 is added, and it takes slot 0, freed by
    // "a", so it comes before "b". Indexing an existing key returns its value in place.
    map["new"] += 5;
    map["b"] += 1;

    EXPECT_THAT(KeysInOrder(map), ElementsAre("new", "b"));
    EXPECT_EQ(map.At("new"), 5);
    EXPECT_EQ(map.At("b"), 3);
}

TEST(DictionaryTest, EntriesCanBeChangedAndRemovedWhileEnumerating) {
    Dictionary<int, int> map;
    for (int i = 0; i < 10; ++i) {
        map.Add(i, i);
    }
    std::vector<int> seen;
    // Removing the current entry must neither move the others nor disturb the iterator, so each
    // key is still visited exactly once. The binding is a reference, which lets the multiplication
    // reach the stored value: 7 ends up as 70.
    for (auto& [key, value] : map) {
        seen.push_back(key);
        value *= 10;
        // The removal comes last in the body because key and value refer to the entry being
        // removed.
        if (key % 2 == 0) {
            map.Remove(key);
        }
    }
    EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_THAT(KeysInOrder(map), ElementsAre(1, 3, 5, 7, 9));
    EXPECT_EQ(map.At(7), 70);
}

TEST(DictionaryTest, CopiesAreIndependentAndMovesLeaveAnEmptyMap) {
    Dictionary<std::string, int> original{{"a", 1}, {"b", 2}, {"c", 3}};
    // Leaves slot 1 free, so copying and moving have to deal with a gap and not just with a
    // compact table.
    original.Remove("b");

    Dictionary<std::string, int> copy;
    // Assigns to an existing map on purpose, which exercises copy assignment; the move below
    // exercises construction.
    copy = original;
    copy.Add("d", 4);  // takes the freed slot in the copy only
    EXPECT_THAT(KeysInOrder(copy), ElementsAre("a", "d", "c"));
    EXPECT_THAT(KeysInOrder(original), ElementsAre("a", "c"));

    Dictionary<std::string, int> moved(std::move(original));
    EXPECT_THAT(KeysInOrder(moved), ElementsAre("a", "c"));
    EXPECT_EQ(original.Count(), 0);  // NOLINT(bugprone-use-after-move): a moved-from map is empty
    // The source must be usable again after the move, not merely empty.
    original.Add("x", 1);
    EXPECT_THAT(KeysInOrder(original), ElementsAre("x"));
}

TEST(DictionaryTest, EmptyMapHasNothingToEnumerate) {
    // Nothing was ever added, so iteration and lookup must cope with a table that has no entries.
    // The map is const, so these calls must be available without write access.
    const Dictionary<int, int> map;
    EXPECT_THAT(KeysInOrder(map), IsEmpty());
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.ContainsKey(1));
}

}  // namespace
}  // namespace Engine
