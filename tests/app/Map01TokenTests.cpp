// Tokens on the first centre's real floor: a machine's tokens land beside it and stay there until
// collected, and a stack's tokens go quietly with the scene when it is torn down.
#include "centre/CentreRunCounters.h"
#include "centre/devices/ArcadeMachines.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenCollector.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/support/BootedMap01.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using Collectables::Token;
using Quorvella::Systems::Pool::PoolType;

constexpr int kFramesPerSecond = 60;

QuorVella::ArcadeMachines* MachineOf(const char* entityId) {
    for (QuorVella::ArcadeMachines* machine : Engine::FindObjectsOfType<QuorVella::ArcadeMachines>()) {
        if (machine->GetEntityId() == entityId) {
            return machine;
        }
    }
    return nullptr;
}

// The active, uncollected tokens of a pool.
std::vector<Token*> FloorTokens(PoolType pool) {
    std::vector<Token*> found;
    for (Token* token : Engine::FindObjectsOfType<Token>()) {
        if (token->poolType == pool && token->isActiveAndEnabled() && !token->IsCollected()) {
            found.push_back(token);
        }
    }
    return found;
}

TEST(Map01TokenTest, AMachinesTokensComeToRestOnTheFloorBesideItAndStayThere) {
    TestSupport::BootedMap01         world;
    QuorVella::ArcadeMachines* const machine = MachineOf("pc_map01_01");  // a new game's machine at level 1
    ASSERT_NE(machine, nullptr);
    const glm::vec3 drop =
        QuorVella::ArcadeMachines::DropTarget(machine->GetEntityId(), *machine->transform(), nullptr);
    // The player stands well away, so nothing is picked up.
    General::GameManager* const host = General::GameManager::Instance();
    ASSERT_NE(host->PlayerTransform.Get(), nullptr);
    host->PlayerTransform.Get()->set_position(drop + glm::vec3(12, 0, 12));
    const int32_t caught = QuorVella::CentreRunCounters::Current().catchPlaneMoves;
    ASSERT_TRUE(FloorTokens(PoolType::GreenJeton).empty());

    machine->StartWorking(true, false).Forget();
    TestSupport::BootedMap01::Step(9 * kFramesPerSecond);  // four tokens, 1.75 s apart, and 2 s more
    for (const int afterSeconds : {2, 60}) {
        SCOPED_TRACE(afterSeconds);
        const std::vector<Token*> tokens = FloorTokens(PoolType::GreenJeton);
        ASSERT_EQ(tokens.size(), 4u);
        for (const Token* token : tokens) {
            const glm::vec3 at = token->transform()->position();
            EXPECT_LT(glm::length(glm::vec2(at.x - drop.x, at.z - drop.z)), 3.0f) << at.x << ", " << at.z;
            // Lying on the floor, whose top is 0.1 above the machine's base, and at rest.
            EXPECT_NEAR(at.y, 0.1f + token->RestingLift(), 0.02f);
            EXPECT_LT(glm::length(token->tokenRb.Get()->velocity()), 0.5f);
        }
        TestSupport::BootedMap01::Step(58 * kFramesPerSecond);
    }
    EXPECT_EQ(QuorVella::CentreRunCounters::Current().catchPlaneMoves, caught);
}

TEST(Map01TokenTest, TheTokensOfAStackGoWithTheSceneWithoutAWarning) {
    TestSupport::BootedMap01    world;
    General::GameManager* const host = General::GameManager::Instance();
    auto* const                 collector = host->PlayerTransform.Get()
                                ->gameObject()
                                ->GetComponentInChildren<TokenAndMoneySystem::TokenCollector>();
    ASSERT_NE(collector, nullptr);
    auto* const pools = host->GetSystem<Quorvella::Systems::Pool::PoolManager>();
    for (int i = 0; i < 3; ++i) {
        collector->Collect(pools->AccessPoolWithType<Token>(PoolType::GreenJeton)->Pool->Get());
    }
    ASSERT_EQ(collector->GetStorageAmount(), 3);

    Engine::LogCapture log;
    Engine::Runtime::Reset();
    EXPECT_FALSE(log.Contains("no token pool serves"));
}

}  // namespace
