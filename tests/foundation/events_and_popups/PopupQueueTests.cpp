/*
 * Pins down the observable behaviour of PriorityQueue: the order entries leave in, what happens on
 * an empty queue, and how removal, copying, walking and resizing act. Queues are filled through
 * Enqueue, the constructors or EnqueueRange, then usually emptied with DrainElements and compared
 * with a written-out order. Orders among equal priorities are part of what is checked, so a heap
 * that sifts entries differently fails here even if it still sorts correctly. The default comparer
 * puts small priorities first; tests that pass Descending turn that round.
 */
#include "foundation/events_and_popups/PriorityQueue.h"
#include "platform/engine/Errors.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace PopupQueueTests {
namespace {

using QuorVella::PriorityQueue;
using Queue = PriorityQueue<std::string, int>;
using Strings = std::vector<std::string>;

// The popup queue's order: larger priorities first.
int Descending(const int& x, const int& y) {
    // A negative result puts x ahead of y, so Descending(100, 2) gives -1 and 100 leaves first.
    // Equal priorities give 0, which leaves their order to the heap.
    return y < x ? -1 : (y > x ? 1 : 0);
}

// Empties the queue it is given, so checks on the count or contents must come before this call.
Strings DrainElements(Queue& queue) {
    Strings order;
    while (!queue.IsEmpty()) {
        order.push_back(queue.Dequeue().first);
    }
    return order;
}

struct TieCase {
    const char*                              name;
    bool                                     descending;
    std::vector<std::pair<std::string, int>> requests;  // in request order
    Strings                                  expected;  // dequeue order
};

class PriorityQueueTieTest : public ::testing::TestWithParam<TieCase> {};

// Ties follow the heap's moves. With A, B, C stored in that order, taking A moves the last entry,
// C, to the root; B is equal and does not pass it, so the result is A, C, B.
TEST_P(PriorityQueueTieTest, EntriesComeOutInHeapOrderNotRequestOrder) {
    const TieCase& tie = GetParam();
    Queue          queue = tie.descending ? Queue(Descending) : Queue();
    for (const auto& [element, priority] : tie.requests) {
        queue.Enqueue(element, priority);
    }
    EXPECT_EQ(DrainElements(queue), tie.expected);
}

// The name field becomes the suffix of the generated test's name, so it must be unique in this
// list and hold nothing but letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Orders, PriorityQueueTieTest,
    ::testing::Values(
        TieCase{"ThreeEqual", true, {{"A", 0}, {"B", 0}, {"C", 0}}, {"A", "C", "B"}},
        TieCase{"FourEqual", true, {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}}, {"A", "D", "C", "B"}},
        TieCase{
            "FiveEqual", true, {{"A", 7}, {"B", 7}, {"C", 7}, {"D", 7}, {"E", 7}}, {"A", "E", "D", "C", "B"}},
        // A shop (100) and a daily reward (2) among priority-0 popups: the two zeros swap.
        TieCase{"MixedDescending",
                true,
                {{"A", 0}, {"Shop", 100}, {"C", 0}, {"Daily", 2}},
                {"Shop", "Daily", "C", "A"}},
        TieCase{"DistinctDescending", true, {{"Low", 1}, {"Top", 9999}, {"Mid", 2}}, {"Top", "Mid", "Low"}},
        TieCase{
            "DefaultIsAscending", false, {{"Five", 5}, {"One", 1}, {"Three", 3}}, {"One", "Three", "Five"}},
        TieCase{"AscendingTies", false, {{"A", 1}, {"B", 1}, {"C", 1}}, {"A", "C", "B"}}),
    [](const ::testing::TestParamInfo<TieCase>& info) { return std::string(info.param.name); });

TEST(PriorityQueueTest, AnEmptyQueueFailsToDequeueOrPeekAndTriesGiveDefaults) {
    Queue queue;
    EXPECT_TRUE(queue.IsEmpty());
    // Caught by hand because the message is compared too, which EXPECT_THROW cannot do. FAIL is
    // reached when nothing was thrown.
    try {
        queue.Dequeue();
        FAIL() << "Dequeue of an empty queue must throw";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The queue is empty.");
    }
    EXPECT_THROW(queue.Peek(), Engine::InvalidOperationException);

    // Both outputs start with leftover values so that the failed call can be seen to overwrite
    // them; a caller cannot rely on its old values surviving.
    std::string element = "left over";
    int         priority = 42;
    EXPECT_FALSE(queue.TryDequeue(element, priority));
    EXPECT_EQ(element, "");
    EXPECT_EQ(priority, 0);
    // Set again because TryDequeue has just written 0, which would hide a TryPeek that leaves the
    // output alone.
    priority = 42;
    EXPECT_FALSE(queue.TryPeek(element, priority));
    EXPECT_EQ(priority, 0);

    queue.Enqueue("A", 3);
    EXPECT_TRUE(queue.TryPeek(element, priority));
    EXPECT_EQ(std::make_pair(element, priority), std::make_pair(std::string("A"), 3));
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_TRUE(queue.TryDequeue(element, priority));
    EXPECT_EQ(element, "A");
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(PriorityQueueTest, EnqueueDequeueHandsBackAnElementThatWouldComeOutFirst) {
    Queue queue;
    EXPECT_EQ(queue.EnqueueDequeue("Alone", 5), "Alone");
    EXPECT_TRUE(queue.IsEmpty());

    queue.Enqueue("Top", 2);
    queue.Enqueue("Next", 4);
    // Priority 1 beats the top's 2, so the new element comes straight back and the two stored
    // entries stay as they were.
    EXPECT_EQ(queue.EnqueueDequeue("Before", 1), "Before");
    EXPECT_EQ(queue.Count(), 2);
    // An equal priority does not come out first: the top leaves and the new one is queued.
    EXPECT_EQ(queue.EnqueueDequeue("Tie", 2), "Top");
    EXPECT_EQ(DrainElements(queue), (Strings{"Tie", "Next"}));
}

TEST(PriorityQueueTest, ContainsMatchesTheElementAndOptionallyAPriorityTheComparerFindsEqual) {
    Queue queue(Descending);
    queue.Enqueue("A", 1);
    queue.Enqueue("B", 5);
    EXPECT_TRUE(queue.Contains("A"));
    EXPECT_FALSE(queue.Contains("Z"));
    EXPECT_TRUE(queue.Contains("B", 5));
    // B is stored with 5, so asking for it with 1 fails: element and priority must match in the
    // same entry, although 1 does occur beside A.
    EXPECT_FALSE(queue.Contains("B", 1));
    EXPECT_FALSE(queue.Contains("Z", 5));
}

// Removal from every position leaves a valid heap: what is left comes out in priority order.
TEST(PriorityQueueTest, RemovingAnyEntryKeepsTheRestInPriorityOrder) {
    // The listed order 1, 10, 2, 11, 12, 3, 4 is already a valid binary heap. Taking out 11 puts
    // the last entry, 4, beneath 10, so it has to move up; a Remove that sifted downwards alone
    // would break the order here.
    const std::vector<std::pair<std::string, int>> pairs = {{"p1", 1},   {"p10", 10}, {"p2", 2}, {"p11", 11},
                                                            {"p12", 12}, {"p3", 3},   {"p4", 4}};
    for (const auto& [removed, removedPriority] : pairs) {
        Queue queue(pairs);
        ASSERT_TRUE(queue.Remove(removed)) << removed;
        EXPECT_EQ(queue.Count(), 6);
        EXPECT_FALSE(queue.Contains(removed));
        std::vector<int> order;
        while (!queue.IsEmpty()) {
            order.push_back(queue.Dequeue().second);
        }
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "after removing " << removed;
    }
    Queue queue(pairs);
    EXPECT_FALSE(queue.Remove("absent"));
    EXPECT_EQ(queue.Count(), 7);
}

// The entries are equal in element and priority, so one call must take out a single one of them
// and leave the other findable.
TEST(PriorityQueueTest, OnlyTheFirstEntryInStorageOrderIsRemoved) {
    Queue queue(Descending);
    queue.Enqueue("Dup", 1);
    queue.Enqueue("Dup", 1);
    queue.Enqueue("Other", 0);
    EXPECT_TRUE(queue.Remove("Dup"));
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_TRUE(queue.Contains("Dup"));
}

TEST(PriorityQueueTest, ConstructorsAndRangesEnqueueInOrderWithTheGivenComparer) {
    const Queue fromPairs({{"A", 0}, {"B", 0}, {"C", 0}}, Descending);
    Queue       copy = fromPairs.ShallowCopy();
    copy.Enqueue("Top", 3);
    EXPECT_EQ(copy.Peek().first, "Top");
    // The copy has its own storage: adding Top to it leaves the source at three entries.
    EXPECT_EQ(fromPairs.Count(), 3);
    // Top starts in the fourth slot, below B, and rises past B and A, which leaves Top, A, C, B.
    // Taking Top brings B to the root, and then C overtakes A in the same way.
    EXPECT_EQ(DrainElements(copy), (Strings{"Top", "B", "C", "A"}));

    Queue ranged(8, Descending);
    ranged.EnqueueRange(Strings{"A", "B", "C"}, 0);
    ranged.EnqueueRange({{"Low", -1}, {"High", 9}});
    // Shows that the comparer given to the constructor is the one kept: Descending(1, 2) is 1, as
    // the larger 2 goes first.
    EXPECT_EQ(ranged.GetComparer()(1, 2), 1);
    EXPECT_EQ(DrainElements(ranged), (Strings{"High", "B", "A", "C", "Low"}));
}

TEST(PriorityQueueTest, WalksFollowStorageOrderAndAChangeEndsAWalk) {
    Queue queue;
    queue.Enqueue("C", 3);
    queue.Enqueue("A", 1);
    queue.Enqueue("B", 2);
    Strings stored;
    for (const auto& [element, priority] : queue) {
        stored.push_back(element);
    }
    // A rises above C when it is added and B stays in the third slot, so the walk gives A, C, B
    // and not the sorted A, B, C.
    EXPECT_EQ(stored, (Strings{"A", "C", "B"}));
    EXPECT_EQ(queue.ToArray(), queue.UnorderedItems());

    Queue::Enumerator walk = queue.GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current().first, "A");
    // Any enumerator taken before this change is stale and throws on its next step; a new one has
    // to be fetched, as below.
    queue.Enqueue("D", 4);
    EXPECT_THROW(walk.MoveNext(), Engine::InvalidOperationException);

    Queue::Enumerator fresh = queue.GetEnumerator();
    int               count = 0;
    while (fresh.MoveNext()) {
        ++count;
    }
    EXPECT_EQ(count, 4);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(PriorityQueueTest, StorageSizeFollowsTheTrimAndCapacityRules) {
    Queue queue(10);
    EXPECT_EQ(queue.Capacity(), 10);
    for (int i = 0; i < 9; ++i) {
        queue.Enqueue("e" + std::to_string(i), i);
    }
    queue.TrimExcess();  // 9 of 10 is not below 90%
    EXPECT_EQ(queue.Capacity(), 10);
    // Takes out e0 with priority 0, so 1 is the smallest left, which the last check of this test
    // depends on.
    queue.Dequeue();
    queue.TrimExcess();  // 8 of 10 is
    EXPECT_EQ(queue.Capacity(), 8);

    // EnsureCapacity sets a lower bound and does not shrink: asking for 4 leaves 8 in place.
    queue.EnsureCapacity(4);
    EXPECT_EQ(queue.Capacity(), 8);
    queue.EnsureCapacity(20);
    EXPECT_EQ(queue.Capacity(), 20);
    queue.TrimToSize();
    EXPECT_EQ(queue.Capacity(), 8);
    queue.SetCapacity(12);
    EXPECT_EQ(queue.Capacity(), 12);
    try {
        // Eight entries are stored, so 7 is refused with an exception, and the count checked
        // afterwards shows that none was dropped.
        queue.SetCapacity(7);
        FAIL() << "a capacity below the count must throw";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Capacity cannot be set to a value less than the current count.");
    }
    EXPECT_EQ(queue.Count(), 8);
    // The order survives the moves between storages.
    EXPECT_EQ(queue.Dequeue().second, 1);
}

}  // namespace
}  // namespace PopupQueueTests
