/*
 * Checks that a spawner moves pooled objects onto slots one period apart and stops at its maximum
 * or when the slots are full. The fixture builds a pool, a row of slots and a space to parent
 * under, then activates the spawner, and the tests step game time and count the filled slots. Once
 * idle, the spawner stays idle until OnTake is called. The test subclass replaces the animation
 * with an instant move, so positions can be compared at once.
 */
#include "foundation/events_and_popups/tasks/DefaultObjectRepository.h"
#include "foundation/events_and_popups/tasks/PoolableBase.h"
#include "foundation/utils/spawner/Spawner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace SpawnerTests {
namespace {

using Engine::GameObject;
using Engine::Transform;
using QuorVella::DefaultObjectRepository;
using QuorVella::Scripts::ObjectSpawnerSystem::Spawner;

class CoinPool final : public QuorVella::PoolableBase {};

// Moves each spawned object straight onto its slot and records the pair.
class CoinSpawner final : public Spawner<CoinPool> {
public:
    std::vector<std::pair<Transform*, Transform*>> animations;  // (target, object)
    std::vector<glm::vec3>                         worldBeforeAnimation;

protected:
    void SpawnAnimation(Transform* targetTra, Transform* obj) override {
        // Has to be read before set_position below overwrites it; it shows where the object was
        // after being put under its new parent.
        worldBeforeAnimation.push_back(obj->position());
        animations.emplace_back(targetTra, obj);
        obj->set_position(targetTra->position());
    }
};

class SpawnerTest : public TestSupport::EngineFixture {
protected:
    CoinSpawner* MakeSpawner(int32_t maxSpawnCount, int slotCount, float period = 1.0f) {
        GameObject* const poolHost = GameObject::Create("CoinPool");
        // The slots lie along the x axis at z = 0, so z = -5 marks an object that still stands at
        // the pool.
        poolHost->transform()->set_position({0, 0, -5});
        poolHost->SetActive(false);
        pool = poolHost->AddComponent<CoinPool>();
        pool->poolObject = GameObject::Create("Coin");
        // This does not cap what the pool gives out: the first test gets three separate coins with
        // a value of 2.
        pool->maxCount = 2;
        poolHost->SetActive(true);

        GameObject* const slotsRoot = GameObject::Create("Slots");
        for (int i = 0; i < slotCount; ++i) {
            GameObject* const slot = GameObject::Create("Slot" + std::to_string(i), slotsRoot->transform());
            slot->transform()->set_position({static_cast<float>(i), 0, 0});
            slots.push_back(slot->transform());
        }
        space = GameObject::Create("Space")->transform();

        GameObject* const host = GameObject::Create("Spawner");
        // Inactive until its fields are set; on an active host, AddComponent reports the missing
        // posParent at once, as the last test shows.
        host->SetActive(false);
        CoinSpawner* const spawner = host->AddComponent<CoinSpawner>();
        spawner->maxSpawnCount = maxSpawnCount;
        spawner->interpolationPeriod = period;
        spawner->posParent = slotsRoot->transform();
        spawner->parentSpace = space;
        spawner->pool = pool;
        host->SetActive(true);
        return spawner;
    }

    // Needs a spawner whose repository is set: a null one must not be dereferenced, and another
    // repository type makes the cast throw std::bad_cast.
    static DefaultObjectRepository& SlotsOf(CoinSpawner* spawner) {
        return dynamic_cast<DefaultObjectRepository&>(*spawner->Repo());
    }
    // Steps game time in frames of 0.1 s.
    static void StepSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.7 s gives 7 frames and 1.2 s gives 12.
        const int frames = static_cast<int>(seconds * 10.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Engine::Runtime::Step(0.1f);
        }
    }

    CoinPool*               pool = nullptr;
    Transform*              space = nullptr;
    std::vector<Transform*> slots;
};

TEST_F(SpawnerTest, FillsOneSlotPerPeriodUpToTheMaximumThenIdles) {
    CoinSpawner* const spawner = MakeSpawner(3, 5);
    EXPECT_EQ(SlotsOf(spawner).GetMax(), 5);
    StepSeconds(0.5f);
    EXPECT_TRUE(spawner->IsActive());
    EXPECT_EQ(SlotsOf(spawner).Count(), 0);

    // The time is now 1.2 s, and later checks fall at 2.2 and 3.2 s. Staying 0.2 s past each
    // period keeps small sums of float error from changing the count.
    StepSeconds(0.7f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 2);
    StepSeconds(1.0f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 3);
    // Two of the five slots are still free, so it is the maximum of 3 that stops the spawner.
    StepSeconds(5.0f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 3);
    EXPECT_FALSE(spawner->IsActive());

    // Each object went under the space, keeping its world place, then to its own slot in order.
    ASSERT_EQ(spawner->animations.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(spawner->animations[i].first, slots[i]);
        Transform* const obj = spawner->animations[i].second;
        EXPECT_EQ(obj->parent(), space);
        EXPECT_TRUE(obj->gameObject()->activeSelf());
        EXPECT_EQ(spawner->worldBeforeAnimation[i], glm::vec3(0, 0, -5));
        EXPECT_EQ(obj->position(), slots[i]->position());
    }
}

TEST_F(SpawnerTest, OnTakeResumesSpawningAfterAnObjectWasTaken) {
    CoinSpawner* const spawner = MakeSpawner(2, 2);
    StepSeconds(3.0f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 2);
    ASSERT_FALSE(spawner->IsActive());

    // Frees the newest slot, slots[1], which the last expectation sees filled again.
    SlotsOf(spawner).RemoveAndGet();
    StepSeconds(2.0f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 1);  // nothing happens until told

    spawner->OnTake();
    EXPECT_TRUE(spawner->IsActive());
    spawner->OnTake();  // already running: no second routine
    StepSeconds(1.1f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 2);
    StepSeconds(3.0f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 2);
    // Two objects from the first fill and one replacement.
    EXPECT_EQ(spawner->animations.size(), 3u);
    EXPECT_EQ(spawner->animations.back().first, slots[1]);
}

TEST_F(SpawnerTest, FullSlotsStopSpawningBeforeTheMaximum) {
    CoinSpawner* const spawner = MakeSpawner(10, 2, 0.5f);
    // At 0.5 s per object both slots are full after about 1 s; the rest of the time shows that the
    // remaining eight are not attempted.
    StepSeconds(4.0f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 2);
    EXPECT_FALSE(spawner->IsActive());
}

TEST_F(SpawnerTest, ARoutineEndedByDeactivationDoesNotBlockOnTake) {
    CoinSpawner* const spawner = MakeSpawner(3, 3);
    StepSeconds(1.2f);
    ASSERT_TRUE(spawner->IsActive());
    // Deactivation ends the routine with one object placed. If the spawner still took it for
    // running, OnTake would do nothing and the count would stay at 1; instead two more periods
    // bring it to 3.
    spawner->gameObject()->SetActive(false);
    spawner->gameObject()->SetActive(true);
    spawner->OnTake();
    StepSeconds(2.1f);
    EXPECT_EQ(SlotsOf(spawner).Count(), 3);
}

TEST_F(SpawnerTest, AMissingSlotParentOrPoolIsReported) {
    Engine::LogCapture capture;
    GameObject* const  host = GameObject::Create("Spawner");
    CoinSpawner* const spawner = host->AddComponent<CoinSpawner>();
    EXPECT_TRUE(capture.Contains("needs posParent"));
    EXPECT_EQ(spawner->Repo(), nullptr);
    StepSeconds(2.0f);  // no repository: the routine ends at once instead of failing each frame
    EXPECT_FALSE(spawner->IsActive());

    // With a repository in place, the pool is the piece still unset when SpawnObject throws.
    spawner->set_Repo(std::make_shared<DefaultObjectRepository>(std::vector<Engine::Ref<Transform>>{}));
    EXPECT_THROW(spawner->SpawnObject(), Engine::InvalidOperationException);
}

}  // namespace
}  // namespace SpawnerTests
