/*
 * Tests a manager that finds the pool component for a PoolType by walking a list of records and
 * caching the match. The fixture builds pools that hold no copies, and managers whose records are
 * filled in after creation. A lookup has three outcomes: the pool, null when the element type
 * differs or the holder was destroyed, and an exception when no record has the type. One test
 * makes the lookup from a frame step, so that the exception goes to the engine and not to the
 * test.
 */
#include "foundation/services/GatchaTokenPool.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/PoolType.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace PoolManagerTests {
namespace {

using ObjectPools::GatchaTokenPool;
using ObjectPools::Poolable;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

// A stand-in pooled element of another kind, so a lookup can ask for the wrong element type.
class Token final : public Engine::Behaviour {
    ENGINE_COMPONENT("PoolManagerTests.Token")
};

// Holds Token elements where GatchaTokenPool holds Transforms, which makes each the wrong answer
// to a typed lookup for the other.
class TokenPool final : public Poolable<Token> {
    ENGINE_COMPONENT("PoolManagerTests.TokenPool")
};

// Asks for a pool from its frame step, as gameplay code does.
class PoolUser final : public Engine::Behaviour {
    ENGINE_COMPONENT("PoolManagerTests.PoolUser")

public:
    // The counters stand on either side of the lookup. If it throws, updates has risen and found
    // has not, so their difference is the number of failed frames. A null result would still count
    // as found.
    void Update() override {
        ++updates;
        manager->AccessPoolWithType<Engine::Transform>(wanted);
        ++found;
    }
    // Must be set before the first frame step, as Update uses it unchecked.
    PoolManager* manager = nullptr;
    PoolType     wanted = PoolType::None;
    int          updates = 0;
    int          found = 0;
};

class PoolManagerTest : public TestSupport::EngineFixture {
protected:
    // No template is set, because these tests need only the component itself. The zero maxCount
    // must be in place before the host is activated, or waking would try to make copies.
    template <class P>
    P* MakePool(const std::string& name) {
        Engine::GameObject* const host = Engine::GameObject::Create(name);
        host->SetActive(false);
        P* const pool = host->AddComponent<P>();
        pool->maxCount = 0;
        host->SetActive(true);
        return pool;
    }

    // The component already exists when its records arrive. This works because the records are
    // read at lookup time.
    PoolManager* MakeManager(std::vector<PoolManager::PoolTypeHolder> records) {
        PoolManager* const manager = Engine::GameObject::Create("Pools")->AddComponent<PoolManager>();
        manager->typeHolder = std::move(records);
        return manager;
    }
};

// An empty record list will do, since initialisation does not depend on any pool being registered.
TEST_F(PoolManagerTest, InitializesAtOnceAndKeepsItsCallback) {
    PoolManager* const manager = MakeManager({});
    int                calls = 0;
    // Must be assigned before InitializeSystem, which runs it during the call; no frame is stepped
    // before the count is checked.
    manager->OnInitializeComplete() = [&calls, manager](QuorVella::ISceneSystem* system) {
        EXPECT_EQ(system, manager);
        ++calls;
    };
    manager->InitializeSystem();
    manager->InitializeSystem();  // already initialised: nothing more
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(calls, 1);
    // The callback is still set after it has run, so the count stayed at 1 because of the
    // initialised state and not because the callback was cleared.
    EXPECT_TRUE(static_cast<bool>(manager->OnInitializeComplete()));
    EXPECT_EQ(manager->SystemName(), "Quorvella::Systems::Pool::PoolManager");
}

// GetItem returns the holder whatever its element type, while AccessPoolWithType also checks that
// type and answers a mismatch with null instead of an exception.
TEST_F(PoolManagerTest, FindsThePoolOfEachTypeAsItsElementType) {
    GatchaTokenPool* const gacha = MakePool<GatchaTokenPool>("Gacha");
    TokenPool* const       tokens = MakePool<TokenPool>("Tokens");
    PoolManager* const manager = MakeManager({{PoolType::GatchaToken, gacha}, {PoolType::RedJeton, tokens}});

    EXPECT_EQ(manager->AccessPoolWithType<Engine::Transform>(PoolType::GatchaToken), gacha);
    EXPECT_EQ(manager->AccessPoolWithType<Token>(PoolType::RedJeton), tokens);
    EXPECT_EQ(manager->GetItem(PoolType::RedJeton), tokens);
    // A holder of another element type is no pool of the asked one.
    EXPECT_EQ(manager->AccessPoolWithType<Engine::Transform>(PoolType::RedJeton), nullptr);
    // This type was found above, so the null comes from the element check and not from a missing
    // record.
    EXPECT_EQ(manager->AccessPoolWithType<Token>(PoolType::GatchaToken), nullptr);
}

TEST_F(PoolManagerTest, TheFirstRecordOfATypeWinsAndStaysCached) {
    GatchaTokenPool* const first = MakePool<GatchaTokenPool>("First");
    GatchaTokenPool* const second = MakePool<GatchaTokenPool>("Second");
    PoolManager* const     manager = MakeManager({{PoolType::Money, first}, {PoolType::Money, second}});
    EXPECT_EQ(manager->GetItem(PoolType::Money), first);

    // Replacing the list does not clear the cache. Code that changes records at run time has to
    // call AddItem for the change to show.
    manager->typeHolder = {{PoolType::Money, second}};
    EXPECT_EQ(manager->GetItem(PoolType::Money), first);   // the cache answers now
    EXPECT_EQ(manager->AddItem(PoolType::Money), second);  // a fresh walk takes the new record
    // AddItem has also overwritten the cached entry, so plain lookups now give the second pool.
    EXPECT_EQ(manager->GetItem(PoolType::Money), second);
}

TEST_F(PoolManagerTest, AnUnregisteredTypeFailsByNameAndIsNotCached) {
    GatchaTokenPool* const gacha = MakePool<GatchaTokenPool>("Gacha");
    PoolManager* const     manager = MakeManager({{PoolType::GatchaToken, gacha}});
    // Three ways of being missing: a named type without a record, None, and a number that has no
    // name.
    for (const PoolType type : {PoolType::Money, PoolType::None, static_cast<PoolType>(42)}) {
        try {
            manager->AccessPoolWithType<Engine::Transform>(type);
            FAIL() << "a missing pool was found";
        } catch (const Engine::ArgumentException& error) {
            // The expected text uses the same ToString, so this checks the wording; the names
            // themselves are checked below.
            EXPECT_EQ(std::string(error.what()), fmt::format("Error: Missing Poolable item. Type is {}",
                                                             Quorvella::Systems::Pool::ToString(type)));
        }
    }
    EXPECT_THROW(manager->GetItem(PoolType::Money), Engine::ArgumentException);
    EXPECT_EQ(fmt::format("{}", PoolType::Money), "Money");
    EXPECT_EQ(fmt::format("{}", static_cast<PoolType>(42)), "42");

    // Lookups for Money have failed twice by now, and a cached miss would hide this record. The
    // same pool may stand under two types.
    manager->typeHolder.push_back({PoolType::Money, gacha});
    EXPECT_EQ(manager->GetItem(PoolType::Money), gacha);  // the failure left nothing behind
}

// Gameplay asks from its frame steps: a missing pool is logged by the engine and the game goes on.
TEST_F(PoolManagerTest, AMissingPoolInAFrameStepIsLoggedNotFatal) {
    GatchaTokenPool* const gacha = MakePool<GatchaTokenPool>("Gacha");
    PoolManager* const     manager = MakeManager({{PoolType::GatchaToken, gacha}});
    PoolUser* const        missing = Engine::GameObject::Create("Missing")->AddComponent<PoolUser>();
    missing->manager = manager;
    missing->wanted = PoolType::CashUI;
    // Asks for a registered pool in the same frames, to show that one component's exception does
    // not stop another's step.
    PoolUser* const present = Engine::GameObject::Create("Present")->AddComponent<PoolUser>();
    present->manager = manager;
    present->wanted = PoolType::GatchaToken;

    Engine::LogCapture log;
    StepFrames(2);
    EXPECT_TRUE(log.Contains("Error: Missing Poolable item. Type is CashUI"));
    // Two updates mean the failing component was stepped again after its first exception.
    EXPECT_EQ(missing->updates, 2);
    EXPECT_EQ(missing->found, 0);
    EXPECT_EQ(present->found, 2);
}

TEST_F(PoolManagerTest, ADestroyedHolderReadsAsAbsent) {
    GatchaTokenPool* const gacha = MakePool<GatchaTokenPool>("Gacha");
    PoolManager* const     manager = MakeManager({{PoolType::GatchaToken, gacha}});
    // Puts the holder in the cache, so the lookup after the destroy meets a cached entry whose
    // object is gone. The type is still registered, which is why the result is null and not the
    // missing-pool exception.
    EXPECT_EQ(manager->GetItem(PoolType::GatchaToken), gacha);
    Engine::DestroyImmediate(gacha->gameObject());
    EXPECT_EQ(manager->AccessPoolWithType<Engine::Transform>(PoolType::GatchaToken), nullptr);
}

}  // namespace
}  // namespace PoolManagerTests
