#include "foundation/events_and_popups/tasks/DefaultObjectRepository.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace DefaultObjectRepositoryTests {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Transform;
using QuorVella::DefaultObjectRepository;
using ::testing::ElementsAre;

class DefaultObjectRepositoryTest : public TestSupport::EngineFixture {
protected:
    static std::vector<Ref<Transform>> Slots(int count) {
        std::vector<Ref<Transform>> slots;
        for (int i = 0; i < count; ++i) {
            slots.emplace_back(GameObject::Create("Slot" + std::to_string(i))->transform());
        }
        return slots;
    }
    static GameObject* Item(const std::string& name) { return GameObject::Create(name); }

    // Counts the two notifications of a repository.
    void Watch(DefaultObjectRepository& repo) {
        repo.OnAddItem.Subscribe([this]() { events.push_back("add"); });
        repo.OnRemoveItem.Subscribe([this]() { events.push_back("remove"); });
    }

    static std::vector<std::string> Names(const std::vector<Ref<GameObject>>& objects) {
        std::vector<std::string> names;
        for (const Ref<GameObject>& object : objects) {
            names.push_back(object->name());
        }
        return names;
    }

    std::vector<std::string> events;
};

TEST_F(DefaultObjectRepositoryTest, CapacityQueriesFollowTheSlotCount) {
    struct Case {
        int  objects;
        bool hasSpace;
        bool hasItem;
        int  remaining;
    };
    // Add does not stop at the capacity, so four objects in three slots leave -1.
    for (const Case c : {Case{0, true, false, 3}, Case{2, true, true, 1}, Case{3, false, true, 0},
                         Case{4, false, true, -1}}) {
        SCOPED_TRACE(c.objects);
        DefaultObjectRepository repo(Slots(3));
        for (int i = 0; i < c.objects; ++i) {
            repo.Add(Item("Item"));
        }
        EXPECT_EQ(repo.GetMax(), 3);
        EXPECT_EQ(repo.HasSpace(), c.hasSpace);
        EXPECT_EQ(repo.HasItem(), c.hasItem);
        EXPECT_EQ(repo.GetRemainingSpace(), c.remaining);
    }
}

TEST_F(DefaultObjectRepositoryTest, TheNewestObjectOwnsTheSlotAtItsPositionAndLeavesFirst) {
    const std::vector<Ref<Transform>> slots = Slots(3);
    DefaultObjectRepository           repo(slots);
    Watch(repo);
    GameObject* const first = Item("First");
    GameObject* const second = Item("Second");
    repo.Add(first);
    repo.Add(second);
    EXPECT_EQ(repo.GetFirstAvailableTransform(), slots[1].Get());
    EXPECT_THAT(events, ElementsAre("add", "add"));

    EXPECT_EQ(repo.RemoveAndGet(), second);
    EXPECT_EQ(repo.GetFirstAvailableTransform(), slots[0].Get());
    EXPECT_EQ(repo.RemoveAndGet(), first);
    EXPECT_THAT(events, ElementsAre("add", "add", "remove", "remove"));
    EXPECT_FALSE(repo.HasItem());
}

TEST_F(DefaultObjectRepositoryTest, RemoveAndGetOnAnEmptyRepositoryFailsClearlyAndChangesNothing) {
    DefaultObjectRepository repo(Slots(2));
    Watch(repo);
    try {
        repo.RemoveAndGet();
        FAIL() << "an empty repository handed something out";
    } catch (const Engine::IndexOutOfRangeException& error) {
        EXPECT_STREQ(
            error.what(),
            "The repository is empty: there is no object to remove. Check HasItem() before RemoveAndGet().");
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(repo.GetRemainingSpace(), 2);
}

TEST_F(DefaultObjectRepositoryTest, SlotLookupFailsWithoutAnObjectOrBeyondTheSlots) {
    DefaultObjectRepository repo(Slots(1));
    try {
        repo.GetFirstAvailableTransform();
        FAIL() << "an empty repository named a slot";
    } catch (const Engine::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(),
                     "This index is outside of the array. First add element than take transform value");
    }
    repo.Add(Item("A"));
    repo.Add(Item("B"));
    EXPECT_THROW(repo.GetFirstAvailableTransform(), Engine::ArgumentOutOfRangeException);
}

TEST_F(DefaultObjectRepositoryTest, AGivenListIsSharedWithTheCallerAndTheSlotsAreCopied) {
    std::vector<Ref<Transform>> slots = Slots(2);
    auto                        list = std::make_shared<DefaultObjectRepository::ObjectList>();
    list->emplace_back(Item("Existing"));
    DefaultObjectRepository repo(slots, list);
    EXPECT_TRUE(repo.HasItem());

    repo.Add(Item("Added"));
    EXPECT_EQ(list->size(), 2u);
    list->pop_back();
    EXPECT_EQ(repo.GetRemainingSpace(), 1);

    slots.clear();  // the repository kept its own copy
    EXPECT_EQ(repo.GetMax(), 2);
}

TEST_F(DefaultObjectRepositoryTest, RemoveAndGetDropsTheFirstOccurrenceOfTheNewestObject) {
    DefaultObjectRepository repo(Slots(3));
    GameObject* const       twice = Item("Twice");
    repo.Add(twice);
    repo.Add(Item("Middle"));
    repo.Add(twice);
    EXPECT_EQ(repo.RemoveAndGet(), twice);
    EXPECT_THAT(Names(repo.GetAll().ToList()), ElementsAre("Middle", "Twice"));
}

TEST_F(DefaultObjectRepositoryTest, GetAllReadsTheLiveListAndQueriesAsItIsRead) {
    DefaultObjectRepository repo(Slots(4));
    repo.Add(Item("Red1"));
    repo.Add(Item("Blue1"));
    const auto everything = repo.GetAll();
    int        queried = 0;
    const auto reds = repo.GetAll([&queried](const Ref<GameObject>& object) {
        ++queried;
        return object->name().rfind("Red", 0) == 0;
    });
    EXPECT_EQ(queried, 0);  // nothing is evaluated before the sequence is read

    repo.Add(Item("Red2"));
    EXPECT_THAT(Names(everything.ToList()), ElementsAre("Red1", "Blue1", "Red2"));
    EXPECT_THAT(Names(reds.ToList()), ElementsAre("Red1", "Red2"));
    EXPECT_EQ(queried, 3);
    EXPECT_EQ(reds.Count(), 2u);
}

TEST_F(DefaultObjectRepositoryTest, UpdateChangesNothing) {
    DefaultObjectRepository repo(Slots(2));
    GameObject* const       item = Item("A");
    repo.Add(item);
    Watch(repo);
    EXPECT_FALSE(repo.Update(item));
    EXPECT_FALSE(repo.Update(Item("Stranger")));
    EXPECT_THAT(Names(repo.GetAll().ToList()), ElementsAre("A"));
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace DefaultObjectRepositoryTests
