/*
 * Exercises an object pool twice: as a plain ObjectPooling driven by recording callbacks, and
 * inside a component that copies a template into its own pool. In the first half, one fixture
 * creates the scene objects and logs each init and recycle call, so a test can compare what came
 * out of the pool with the callbacks that ran. In the second half, another fixture wakes a
 * component over an inactive template, and the tests then work through the component's Pool
 * member. Objects are compared by pointer, and some are destroyed midway to see how the pool
 * treats entries that have died.
 */
#include "foundation/services/GatchaTokenPool.h"
#include "foundation/services/ObjectPooling.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace ObjectPoolTests {
namespace {

using Engine::Transform;
using ObjectPools::GatchaTokenPool;
using ObjectPools::Poolable;
using QuorVella::Scripts::Optimization::ObjectPooling;

using Objects = std::vector<Transform*>;

// A pool of bare scene objects that records every callback it runs.
class ObjectPoolingTest : public TestSupport::EngineFixture {
protected:
    // The counter is raised before it is used, so names run Pooled1, Pooled2 and so on; the signal
    // test spells these names out. Objects made by a pool and by the test itself share the
    // counter.
    Transform* Make() {
        ++_created;
        return Engine::GameObject::Create("Pooled" + std::to_string(_created))->transform();
    }

    // The callbacks capture the fixture, so pools built in the same test share one counter and one
    // pair of logs.
    ObjectPooling<Transform> MakePool(std::optional<Objects> initialValues, int32_t initialSize,
                                      uint32_t maxSize) {
        return ObjectPooling<Transform>(
            [this]() { return Make(); }, [this](Transform* t) { _inits.push_back(t); },
            [this](Transform* t) { _recycles.push_back(t); }, std::move(initialValues), initialSize, maxSize);
    }

    // These objects are made outside any pool: they raise _created but run no init callback.
    Objects Several(int count) {
        Objects objects;
        for (int i = 0; i < count; ++i) {
            objects.push_back(Make());
        }
        return objects;
    }

    // Number of Make calls so far, which is also the suffix of the latest name.
    int     _created = 0;
    // Arguments of the init callback in call order. An object handed out twice appears twice.
    Objects _inits;
    Objects _recycles;
};

// Checks the exact message as well as the type. FAIL returns from the test body, so a wrongly
// accepted argument ends the test there.
TEST_F(ObjectPoolingTest, ConstructorRejectsAMissingCreatorAndANegativeSize) {
    try {
        // The init and recycle callbacks are null too, so it is the message that ties the failure
        // to the creator.
        ObjectPooling<Transform> pool(nullptr, nullptr, nullptr, std::nullopt, 0, 10);
        FAIL() << "a pool without a creator was built";
    } catch (const Engine::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "The createObject cannot be null");
    }
    // The size is checked even when initial values make it irrelevant.
    try {
        MakePool(Several(2), -1, 10);
        FAIL() << "a negative initial size was accepted";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "The initialSize cannot be negative");
    }
}

TEST_F(ObjectPoolingTest, InitialValuesReplaceTheInitialSize) {
    const Objects            values = Several(3);
    // Taken after Several has raised the counter to 3. The pool must leave it there although a
    // size of 10 is requested.
    const int                createdBefore = _created;
    ObjectPooling<Transform> pool = MakePool(values, 10, 1000);
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_EQ(_created, createdBefore);

    // Without initial values the size counts: four creator calls take the counter from 3 to 7.
    ObjectPooling<Transform> made = MakePool(std::nullopt, 4, 1000);
    EXPECT_EQ(made.Available(), 4u);
    EXPECT_EQ(_created, createdBefore + 4);
}

// An empty pool is no error, as Get falls back to the creator and runs init on the new object.
// Objects that are out do not count as content, so the pool still reads as empty after two Gets.
TEST_F(ObjectPoolingTest, EmptyPoolCreatesOnDemandWithoutBound) {
    ObjectPooling<Transform> pool = MakePool(std::nullopt, 0, 1000);
    EXPECT_TRUE(pool.IsEmpty());
    Transform* const first = pool.Get();
    Transform* const second = pool.Get();
    EXPECT_NE(first, second);
    EXPECT_EQ(_created, 2);
    EXPECT_EQ(_inits, (Objects{first, second}));
    EXPECT_TRUE(pool.IsEmpty());
}

// The queue starts as v0, v1, v2. Taking v0 and releasing it leaves v1, v2, v0, and the next three
// Gets follow that order. A pool that reused the latest return first would give v0 back at once.
TEST_F(ObjectPoolingTest, HandsOutOldestFirstAndQueuesReturnsAtTheBack) {
    const Objects            values = Several(3);
    ObjectPooling<Transform> pool = MakePool(values, 0, 1000);
    Transform* const         a = pool.Get();
    EXPECT_EQ(a, values[0]);
    pool.Release(a);
    EXPECT_EQ(_recycles, (Objects{a}));
    EXPECT_EQ(pool.Get(), values[1]);
    EXPECT_EQ(pool.Get(), values[2]);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(_created, 3);  // nothing new was needed
}

// A refused release must have no side effects: the size stays 1 and recycle is not run again. If
// the object were queued twice, two callers could end up holding the same one.
TEST_F(ObjectPoolingTest, DoubleReleaseFailsAndChangesNothing) {
    ObjectPooling<Transform> pool = MakePool(std::nullopt, 0, 1000);
    Transform* const         obj = pool.Get();
    pool.Release(obj);
    try {
        pool.Release(obj);
        FAIL() << "a second release was accepted";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(
            error.what(),
            "Problem while releasing object: Element which you want to release is already released.");
    }
    EXPECT_EQ(pool.Size(), 1u);
    EXPECT_EQ(_recycles.size(), 1u);
    // The one copy is handed out once, then the pool makes a new object.
    EXPECT_EQ(pool.Get(), obj);
    EXPECT_NE(pool.Get(), obj);
}

// The cap limits what is kept for reuse, not what may be released. With maxSize 2 and three
// releases, the first two are queued and the third is only recycled. With maxSize 0 nothing
// released is kept, yet recycle still runs three times.
TEST_F(ObjectPoolingTest, CapKeepsAtMostMaxSizeButRecyclesEveryReturn) {
    struct Case {
        uint32_t maxSize;
        int      released;
        size_t   kept;
        // False for a cap of 0, even though such a pool keeps no returns.
        bool     full;
    };
    for (const Case& c : {Case{2, 3, 2, true}, Case{2, 1, 1, false}, Case{0, 3, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "maxSize " << c.maxSize << ", released " << c.released);
        // The log belongs to the fixture and outlives each case's pool. Without this, the
        // comparison with out would also see the objects of earlier cases.
        _recycles.clear();
        ObjectPooling<Transform> pool = MakePool(std::nullopt, 0, c.maxSize);
        // None of these came from Get; the pool accepts them all the same.
        const Objects            out = Several(c.released);
        for (Transform* obj : out) {
            pool.Release(obj);
        }
        EXPECT_EQ(pool.Size(), c.kept);
        EXPECT_EQ(pool.IsFull(), c.full);
        EXPECT_EQ(_recycles, out);
    }
}

// Initial values are not trimmed to the cap: all five stay although maxSize is 0. IsFull reads 0
// as no cap and answers false, so false does not promise that the next return will be kept.
TEST_F(ObjectPoolingTest, IsFullIsFalseWithoutACapWhateverTheCount) {
    ObjectPooling<Transform> pool = MakePool(Several(5), 0, 0);
    EXPECT_EQ(pool.Size(), 5u);
    EXPECT_FALSE(pool.IsFull());
}

TEST_F(ObjectPoolingTest, ReleasingNothingOrADestroyedObjectFails) {
    ObjectPooling<Transform>     pool = MakePool(std::nullopt, 0, 1000);
    // Get leaves the pool empty, so the final checks can show that neither refused release queued
    // or recycled anything.
    Transform* const             obj = pool.Get();
    const Engine::Ref<Transform> destroyed(obj);  // taken while it lives; reads as none afterwards
    Engine::DestroyImmediate(obj->gameObject());
    for (const Engine::Ref<Transform>& handle : {Engine::Ref<Transform>(), destroyed}) {
        try {
            pool.Release(handle);
            FAIL() << "an absent object was accepted";
        } catch (const Engine::ArgumentNullException& error) {
            EXPECT_STREQ(error.what(), "Object cannot be null");
        }
    }
    EXPECT_TRUE(pool.IsEmpty());
    EXPECT_TRUE(_recycles.empty());
}

// The dead entry at the front is skipped, so the first Get gives the second object. The next Get
// finds no live entry and calls the creator: two objects from Several plus this one make 3.
TEST_F(ObjectPoolingTest, AFreeObjectDestroyedMeanwhileIsNeverHandedOut) {
    const Objects            values = Several(2);
    ObjectPooling<Transform> pool = MakePool(values, 0, 1000);
    Engine::DestroyImmediate(values[0]->gameObject());
    EXPECT_EQ(pool.Get(), values[1]);
    Transform* const fresh = pool.Get();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(_created, 3);
}

// The double-release check looks at the object itself, not at whatever later took its slot.
TEST_F(ObjectPoolingTest, ANewObjectInTheSlotOfADestroyedFreeOneIsNotTakenForIt) {
    ObjectPooling<Transform> pool = MakePool(std::nullopt, 0, 1000);
    Transform* const         first = pool.Get();
    pool.Release(first);
    // Read while the object is alive, for comparison with its successor after the destroy.
    const uint32_t slot = first->Slot();
    Engine::DestroyImmediate(first->gameObject());
    Transform* const reused = Make();  // freed slots are reused last-freed first
    // An assertion, because without slot reuse the remaining checks would pass without touching
    // the case they are meant for.
    ASSERT_EQ(reused->Slot(), slot) << "the engine did not reuse the freed slot";
    // The queue still holds the dead entry with the same slot number. A check by slot alone would
    // take this for a second release and throw.
    EXPECT_NO_THROW(pool.Release(reused));
    // The guard still catches a true double release of the new object.
    EXPECT_THROW(pool.Release(reused), Engine::InvalidOperationException);
    EXPECT_EQ(pool.Get(), reused);  // the destroyed one is skipped
}

// With a cap of 1, two Gets bring InUse to 2 and two releases bring it to 0, although only the
// first object is kept. Releasing something that is not out leaves the count at 0 instead of
// taking it lower.
TEST_F(ObjectPoolingTest, InUseCountsWhatIsOutAndTheSignalsFollowTheCallbacks) {
    ObjectPooling<Transform> pool = MakePool(std::nullopt, 0, 1);
    std::vector<std::string> heard;
    // The message stores how many inits had run when the signal fired. "Pooled1 after 1 inits" is
    // possible only if init ran before the signal; the released handler checks recycle in the same
    // way.
    pool.OnObjectAcquired.Subscribe([&](Transform* t) {
        heard.push_back("acquired " + t->gameObject()->name() + " after " + std::to_string(_inits.size()) +
                        " inits");
    });
    pool.OnObjectReleased.Subscribe([&](Transform* t) {
        heard.push_back("released " + t->gameObject()->name() + " after " + std::to_string(_recycles.size()) +
                        " recycles");
    });
    Transform* const a = pool.Get();
    Transform* const b = pool.Get();
    EXPECT_EQ(pool.InUse(), 2u);
    pool.Release(a);  // kept
    pool.Release(b);  // over the cap: not kept, yet no longer out
    EXPECT_EQ(pool.InUse(), 0u);
    EXPECT_NO_THROW(pool.Release(b));  // not in the queue, so not a double release
    EXPECT_THROW(pool.Release(a), Engine::InvalidOperationException);
    // The third Make call, hence Pooled3 in the log. The pool already holds one object, so this
    // one is recycled and announced but not kept.
    pool.Release(Make());  // never handed out: accepted, and nothing was out
    EXPECT_EQ(pool.InUse(), 0u);
    // Init runs for every handout, not just for new objects, so reusing this one logs a third
    // init.
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.InUse(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "acquired Pooled1 after 1 inits", "acquired Pooled2 after 2 inits",
                         "released Pooled1 after 1 recycles", "released Pooled2 after 2 recycles",
                         "released Pooled2 after 3 recycles", "released Pooled3 after 4 recycles",
                         "acquired Pooled1 after 3 inits"}));
}

// Callbacks run under the pool's lock; one that uses the pool again must not deadlock.
TEST_F(ObjectPoolingTest, CallbacksMayReenterThePool) {
    // The callbacks reach the pool through this pointer, which is set only after construction. No
    // callback may run before that, so the pool starts with neither initial values nor an initial
    // size.
    ObjectPooling<Transform>* self = nullptr;
    Objects                   taken;
    Transform*                spare = Make();
    ObjectPooling<Transform>  pool([this]() { return Make(); },
                                  [&self, &spare](Transform*) {
                                      if (spare != nullptr) {
                                          Transform* const giveBack = spare;
                                          // Cleared before the release, because that release leads
                                          // through recycle to a nested Get, which runs this init
                                          // again. With spare still set, the nested call would
                                          // release it once more.
                                          spare = nullptr;
                                          self->Release(giveBack);  // init releases another object
                                      }
                                  },
                                  [&self, &taken](Transform*) {
                                      // Takes an object only once; otherwise the final release
                                      // would lose its object again and the size check would fail.
                                      if (taken.empty()) {
                                          taken.push_back(self->Get());  // recycle takes one
                                      }
                                  },
                                  std::nullopt, 0, 1000);
    self = &pool;

    Transform* const first = pool.Get();  // init releases the spare, whose recycle takes it again
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_NE(taken[0], first);
    // Holds only if the spare was queued before its recycle ran. In the other order the nested Get
    // would have created a new object and left the spare in the pool.
    EXPECT_TRUE(pool.IsEmpty());
    pool.Release(first);
    EXPECT_EQ(pool.Size(), 1u);
}

// The exception from init passes through Get to the caller, and the next Get and Release must work
// as usual. The recycle callback is null here, so Release has to cope without one.
TEST_F(ObjectPoolingTest, AFailingCallbackReachesTheCallerAndThePoolGoesOn) {
    bool                     failInit = true;
    ObjectPooling<Transform> pool([this]() { return Make(); },
                                  [&failInit](Transform*) {
                                      if (failInit) {
                                          throw Engine::InvalidOperationException("init failed");
                                      }
                                  },
                                  nullptr, std::nullopt, 0, 1000);
    EXPECT_THROW(pool.Get(), Engine::InvalidOperationException);
    failInit = false;
    Transform* const obj = pool.Get();
    pool.Release(obj);
    EXPECT_EQ(pool.Size(), 1u);
}

// ---- the pool component ----

// Counts the acquire steps, so the test sees that the pool runs a subclass's override.
class CountingPool final : public Poolable<Transform> {
    ENGINE_COMPONENT("ObjectPoolTests.CountingPool")

public:
    void OnObjectAcquired(Transform* obj) override {
        ++acquired;
        // Hands on to the base step, so counting adds to the normal acquire behaviour instead of
        // replacing it.
        Poolable<Transform>::OnObjectAcquired(obj);
    }
    int acquired = 0;
};

// Pools here are built by the component itself when it wakes, and are reached through its Pool
// member.
class PoolableTest : public TestSupport::EngineFixture {
protected:
    // A pool component over an inactive template, woken only once its fields are set.
    template <class P>
    P* MakePool(int32_t maxCount) {
        _template = Engine::GameObject::Create("Template");
        // Copies take over this state, so they start out inactive until Get hands them out.
        _template->SetActive(false);
        Engine::GameObject* const host = Engine::GameObject::Create("Pool");
        // On an active host the component would wake inside AddComponent, before poolObject and
        // maxCount are set. The final SetActive is what starts it.
        host->SetActive(false);
        P* const pool = host->AddComponent<P>();
        pool->poolObject = _template->transform();
        pool->maxCount = maxCount;
        host->SetActive(true);
        return pool;
    }

    // Set by MakePool; stays null in tests that build their host by hand or load a prefab.
    Engine::GameObject* _template = nullptr;
};

// maxCount is the number of copies made on waking, so 4 gives four children and four free objects.
// The template stands outside the host here and is not among the children.
TEST_F(PoolableTest, CreationMakesTheCopiesUnderTheComponent) {
    GatchaTokenPool* const pool = MakePool<GatchaTokenPool>(4);
    ASSERT_NE(pool->Pool, nullptr);
    EXPECT_EQ(pool->transform()->childCount(), 4);
    for (int i = 0; i < pool->transform()->childCount(); ++i) {
        EXPECT_FALSE(pool->transform()->GetChild(i)->gameObject()->activeSelf());  // as the template is
    }
    // The cast gives access to Size, and a null result would mean the component had built another
    // kind of pool.
    auto* const objectPool = dynamic_cast<ObjectPooling<Transform>*>(pool->Pool.get());
    ASSERT_NE(objectPool, nullptr);
    EXPECT_EQ(objectPool->Size(), 4u);
}

TEST_F(PoolableTest, GetActivatesAndReleaseParksTheObjectUnderThePool) {
    CountingPool* const pool = MakePool<CountingPool>(1);
    Transform* const    obj = pool->Pool->Get();
    EXPECT_TRUE(obj->gameObject()->activeSelf());
    EXPECT_EQ(pool->acquired, 1);

    Engine::GameObject* const elsewhere = Engine::GameObject::Create("Elsewhere");
    // Moves, offsets and scales the object as a user might leave it, so that the release has
    // something to undo.
    obj->SetParent(elsewhere->transform(), false);
    obj->set_localPosition(glm::vec3(3, 4, 5));
    obj->set_localScale(glm::vec3(2, 2, 2));
    pool->Pool->Release(obj);
    EXPECT_FALSE(obj->gameObject()->activeSelf());
    EXPECT_EQ(obj->parent(), pool->transform());
    EXPECT_EQ(obj->localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(obj->localScale(), glm::vec3(1, 1, 1));

    // Once the first copy is out, a new one is made from the template.
    Transform* const again = pool->Pool->Get();
    Transform* const extra = pool->Pool->Get();
    EXPECT_EQ(again, obj);
    EXPECT_NE(extra, obj);
    // A copy made on demand gets the same parent as those made on waking.
    EXPECT_EQ(extra->parent(), pool->transform());
    EXPECT_TRUE(extra->gameObject()->activeSelf());
    // Two Gets of the first copy and one of the new object; the release in between adds nothing.
    EXPECT_EQ(pool->acquired, 3);
}

TEST_F(PoolableTest, ReturnsBeyondTheCapStayParkedButAreNotKept) {
    GatchaTokenPool* const pool = MakePool<GatchaTokenPool>(0);
    auto* const            objectPool = dynamic_cast<ObjectPooling<Transform>*>(pool->Pool.get());
    ASSERT_NE(objectPool, nullptr);
    Objects out;
    // The bound is inclusive, so one object more than the cap is taken. With maxCount 0 and no
    // release until the next loop, each Get has to make a new copy.
    for (uint32_t i = 0; i <= GatchaTokenPool::MaxFreeObjects; ++i) {
        out.push_back(pool->Pool->Get());
    }
    for (Transform* obj : out) {
        pool->Pool->Release(obj);
    }
    EXPECT_EQ(objectPool->Size(), GatchaTokenPool::MaxFreeObjects);
    EXPECT_TRUE(objectPool->IsFull());
    // Returns go back in the order they were taken, so the last one is the one over the cap. It
    // still goes through the release step, which deactivates it and puts it under the pool.
    EXPECT_FALSE(out.back()->gameObject()->activeSelf());
    EXPECT_EQ(out.back()->parent(), pool->transform());
}

TEST_F(PoolableTest, WithoutATemplateThePoolSaysSo) {
    Engine::GameObject* const host = Engine::GameObject::Create("Pool");
    host->SetActive(false);
    GatchaTokenPool* const pool = host->AddComponent<GatchaTokenPool>();
    // With no copies to make, the component can wake without a template, and the error surfaces at
    // the first Get.
    pool->maxCount = 0;
    host->SetActive(true);
    ASSERT_NE(pool->Pool, nullptr);
    EXPECT_THROW(pool->Pool->Get(), Engine::InvalidOperationException);
}

TEST_F(PoolableTest, TheShippedGatchaTokenPoolPrefabBuildsItsCopies) {
    // Copies the real prefab files into the fixture's content under the same relative path, where
    // Prefab::Load then finds them. The test therefore depends on the shipped data as well as on
    // the code.
    for (const char* name : {"GatchaToken", "GatchaTokenPool"}) {
        std::ifstream     file(std::filesystem::path(ARCADE_CONTENT_DIR) / "prefabs" / "Pools" /
                               (std::string(name) + ".json"));
        std::stringstream text;
        text << file.rdbuf();
        WriteContent(std::string("prefabs/Pools/") + name + ".json", text.str());
    }
    const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("Pools/GatchaTokenPool");
    ASSERT_NE(prefab, nullptr);
    Engine::GameObject* const root = Engine::Instantiate(*prefab);
    auto* const               pool = root->GetComponent<GatchaTokenPool>();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool->Pool, nullptr);
    EXPECT_EQ(root->transform()->childCount(), 1 + pool->maxCount);  // the template and its copies
    Transform* const token = pool->Pool->Get();
    EXPECT_TRUE(token->gameObject()->activeSelf());
    EXPECT_EQ(token->parent(), root->transform());
    // The half scale comes from the prefab data and must survive both the copying and the first
    // Get.
    EXPECT_EQ(token->localScale(), glm::vec3(0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace ObjectPoolTests
