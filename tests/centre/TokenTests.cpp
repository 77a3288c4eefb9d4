/*
 * Checks the generic storage on its own, then tokens on the floor of a loaded map together with
 * the registry that counts them and their cash. A dropped token waits one second before it
 * registers; collecting it or putting it back into its pool takes it out again. Many tests
 * therefore step time to just before and just after that second. The last tests cover the
 * registry's limit, clearing the floor and the plane that catches fallen tokens.
 */
#include "centre/interaction_systems/IInteraction.h"
#include "centre/interaction_systems/Interactions.h"
#include "centre/interaction_systems/Interactor.h"
#include "centre/tokens/JetonPool.h"
#include "centre/tokens/Storage.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/centre/TokenFixture.h"

#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Collectables::Token;
using Quorvella::Core::Storage;
using Quorvella::Systems::Pool::PoolType;

TEST(StorageTest, AFullStorageRefusesAnAddWithoutRaisingAndHasSpaceFollowsTheCapacity) {
    Storage<int> storage(2);
    int          added = 0;
    int          removed = 0;
    storage.OnAddedItem.Subscribe([&added]() { ++added; });
    storage.OnRemovedItem.Subscribe([&removed]() { ++removed; });
    EXPECT_TRUE(storage.HasSpace());
    EXPECT_TRUE(storage.AddToStorage(1));
    EXPECT_TRUE(storage.AddToStorage(2));
    EXPECT_FALSE(storage.HasSpace());
    EXPECT_FALSE(storage.AddToStorage(3));
    EXPECT_EQ(storage.GetStorageItemsList(), (std::vector<int>{1, 2}));
    // The refused third add raised nothing, so listeners can count on one event per stored item.
    EXPECT_EQ(added, 2);

    // A lowered capacity keeps what is there and only refuses more; a raised one takes more.
    storage.ChangeMaxCapacity(1);
    EXPECT_EQ(storage.GetStorageCount(), 2);
    EXPECT_FALSE(storage.HasSpace());
    // The increase counts from the current limit of 1, not from the two items held: 1 + 2 = 3
    // leaves exactly one free place.
    storage.IncreaseStorageCapacity(2);
    EXPECT_TRUE(storage.AddToStorage(3));
    EXPECT_FALSE(storage.HasSpace());
    // This brings the limit to 0 with three items inside. Lowering it never drops items.
    storage.IncreaseStorageCapacity(-3);
    EXPECT_EQ(storage.GetStorageItemsList(), (std::vector<int>{1, 2, 3}));

    // Removal by index raises; out of range does nothing; removal by value raises nothing.
    EXPECT_EQ(storage.GetItemFromStorageAt(0), 1);
    storage.RemoveItemFromStorageAt(5);
    EXPECT_EQ(removed, 1);
    // 7 is not in the list and is ignored. 3 is removed silently, so a listener of OnRemovedItem
    // does not learn of removals by value.
    storage.RemoveItemFromStorage(7);
    storage.RemoveItemFromStorage(3);
    EXPECT_EQ(storage.GetStorageItemsList(), (std::vector<int>{2}));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(storage.PeekItemFromStorage(0), 2);
}

TEST(StorageTest, ARandomItemComesFromTheListAndAnEmptyOneGivesNone) {
    Storage<int> storage(4);
    // An empty storage returns the default value of its type, which is 0 for int. The items start
    // at 1 so that 0 can stand for "none" in the counts.
    EXPECT_EQ(storage.GetRandomItem(), 0);
    for (int i = 1; i <= 4; ++i) {
        storage.AddToStorage(i);
    }
    std::vector<int> seen(5, 0);
    // With an even choice among four items, one of them missing from 200 draws is practically
    // impossible. The draws also show that an item stays in the storage, since four removals would
    // have emptied it.
    for (int i = 0; i < 200; ++i) {
        ++seen[static_cast<size_t>(storage.GetRandomItem())];
    }
    EXPECT_EQ(seen[0], 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_GT(seen[static_cast<size_t>(i)], 0) << i;
    }
}

class TokenRegistryTest : public TokenFixture {};

TEST_F(TokenRegistryTest, AJetonPoolStampsItsTypeAndTheRegistryIsReachedThroughTheHost) {
    LoadTokenMap();
    ASSERT_NE(Registry(), nullptr);
    EXPECT_TRUE(Registry()->IsInitialized());
    // The key starts with the map's id, so each map keeps its own saved total.
    EXPECT_EQ(Registry()->GetLastTokensTotalValueSaveId(), "map01LastTokensTotalValue");
    Token* const red = Drop(PoolType::RedJeton);
    Token* const purple = Drop(PoolType::PurpleJeton);
    EXPECT_EQ(red->poolType, PoolType::RedJeton);
    EXPECT_EQ(purple->poolType, PoolType::PurpleJeton);
    EXPECT_EQ(red->moneyCount, 4);
    EXPECT_TRUE(red->gameObject()->activeSelf());
    // The token reports the collect interaction, which the player's interactor examines and
    // passes on (the token's own Interact does nothing).
    EXPECT_EQ(red->InteractionType().type, typeid(Quorvella::InteractionSystems::CollectInteraction));
    Quorvella::InteractionSystems::Interactor interactor;
    int                                       handled = 0;
    // The handler is registered for the general IInteraction although the token reports
    // CollectInteraction, so the match is not limited to the exact type.
    interactor.AddInteraction(
        Quorvella::InteractionSystems::RuntimeType::Of<Quorvella::InteractionSystems::IInteraction>(),
        [&handled](Quorvella::InteractionSystems::IInteractable&, Engine::GameObject*) { ++handled; },
        nullptr);
    Quorvella::InteractionSystems::IInteractable* const interactable =
        red->gameObject()->GetComponent<Quorvella::InteractionSystems::IInteractable>();
    // The lookup by interface has to find the token component itself, since this is how a caller
    // that knows nothing of tokens reaches it.
    ASSERT_EQ(interactable, red);
    EXPECT_TRUE(interactor.CheckForInteraction(*interactable, red->gameObject(), nullptr));
    EXPECT_EQ(handled, 1);
    // Passing the interaction on does not collect the token. That is left to the handler, and this
    // one only counts.
    EXPECT_FALSE(red->IsCollected());
}

TEST_F(TokenRegistryTest, FloorTokensRegisterAfterASecondAndCountTheirCashPerColour) {
    LoadTokenMap();
    EXPECT_EQ(Registry()->GetLastTokensTotalValue(), 0);
    for (int i = 0; i < 3; ++i) {
        Drop(PoolType::RedJeton, glm::vec3(static_cast<float>(i), 0.3f, 3));
    }
    Token* const purple = Drop(PoolType::PurpleJeton, glm::vec3(-2, 0.3f, 3));
    // 0.9 s and then 0.2 s more put the one-second wait between the two checks.
    StepSeconds(0.9f);
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Registry()->GetTokensCount(), 4);
    // Bills times 5 cash: three red tokens with 4 bills give 60 and one purple with 10 bills gives
    // 50, together 110.
    EXPECT_EQ(Registry()->GetLastTokensTotalValue(), 3 * 4 * 5 + 1 * 10 * 5);
    EXPECT_EQ(Registry()->GetTokenFromType(PoolType::PurpleJeton), purple);
    EXPECT_EQ(Registry()->GetTokenFromType(PoolType::GreenJeton), nullptr);

    // Going to the background saves the value under the map's key.
    Engine::Runtime::SendApplicationPause(true);
    // The default of -1 tells a missing key apart from a saved total of 0.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("map01LastTokensTotalValue", -1), 110);

    // Collecting takes a token off the floor at once.
    purple->Collected();
    EXPECT_TRUE(purple->IsCollected());
    // No time is stepped after Collected(), so the registry has to be updated within the call
    // itself. The total loses the purple token's 50 cash.
    EXPECT_EQ(Registry()->GetTokensCount(), 3);
    EXPECT_EQ(Registry()->GetLastTokensTotalValue(), 60);
    EXPECT_TRUE(purple->tokenRb->isKinematic());
    EXPECT_FALSE(purple->tokenCollider->enabled());
}

TEST_F(TokenRegistryTest, ATokenTakenWithinTheSecondIsNeverRegistered) {
    LoadTokenMap();
    Token* const token = Drop(PoolType::RedJeton);
    StepSeconds(0.5f);
    token->Collected();
    // Runs past the end of the wait that began with the drop. A wait still pending must notice
    // that the token has been taken in the meantime.
    StepSeconds(1.0f);
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
    EXPECT_FALSE(token->IsRegistered());
}

// Taken, a token is a kinematic body without gravity or collider; put away, it gets all three
// back for its next drop. One put away uncollected keeps what it had.
TEST_F(TokenRegistryTest, ACollectedTokenPutAwayGetsItsColliderGravityAndBodyBack) {
    LoadTokenMap();
    Token* const               token = Drop(PoolType::RedJeton);
    Engine::Rigidbody* const   body = token->tokenRb.Get();
    Engine::BoxCollider* const collider = token->tokenCollider.Get();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(collider, nullptr);
    token->Collected();
    EXPECT_TRUE(token->IsCollected());
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    token->gameObject()->SetActive(false);
    EXPECT_FALSE(token->IsCollected());
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(body->isKinematic());

    token->gameObject()->SetActive(true);
    // Only gravity is changed and the token is not collected, so switching it off must not restore
    // anything.
    token->SetGravity(false);
    token->gameObject()->SetActive(false);
    EXPECT_FALSE(body->useGravity()) << "an uncollected token keeps its state";
}

TEST_F(TokenRegistryTest, ATokenReleasedAndHandedOutAgainWithinTheSecondRegistersOnce) {
    // With a pool of one the second drop has to hand out the same object, which the ASSERT_EQ
    // below confirms. Only then do two waits overlap on one token.
    LoadTokenMap("", 1);
    Token* const token = Drop(PoolType::RedJeton);
    StepSeconds(0.5f);
    token->Release();
    EXPECT_FALSE(token->gameObject()->activeSelf());
    Token* const again = Drop(PoolType::RedJeton);
    ASSERT_EQ(again, token);
    // The first enabling's wait ends here and announces nothing; the second's ends half a second on.
    StepSeconds(0.6f);
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(Registry()->GetTokensCount(), 1);
    StepSeconds(2.0f);
    EXPECT_EQ(Registry()->GetTokensCount(), 1);
}

TEST_F(TokenRegistryTest, ATokenPutAwayUncollectedLeavesTheRegistryAndANewDropRegistersOnce) {
    LoadTokenMap("", 1);
    Token* const token = Drop(PoolType::RedJeton);
    StepSeconds(1.1f);
    ASSERT_EQ(Registry()->GetTokensCount(), 1);
    token->Release();
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
    EXPECT_EQ(Registry()->GetLastTokensTotalValue(), 0);
    Drop(PoolType::RedJeton);
    StepSeconds(1.1f);
    EXPECT_EQ(Registry()->GetTokensCount(), 1);
    // A second announcement of the same token is not a second entry.
    Registry()->AddToStorageToken(token);
    EXPECT_EQ(Registry()->GetTokensCount(), 1);
}

TEST_F(TokenRegistryTest, TheRegistryHoldsAThousandAndTheNextDropStaysUnregisteredButCollectable) {
    LoadTokenMap();
    std::vector<Token*> tokens;
    // The loop runs one past the limit on purpose, giving 1001 tokens of which the last is
    // refused. They are created directly and handed to the registry, which avoids the one-second
    // wait.
    for (int i = 0; i <= QuorVella::TokenManager::Capacity; ++i) {
        Engine::GameObject* const object = Engine::GameObject::Create("Token");
        Token* const              token = object->AddComponent<Token>();
        token->poolType = PoolType::RedJeton;
        token->moneyCount = 1;
        Registry()->AddToStorageToken(token);
        tokens.push_back(token);
    }
    EXPECT_EQ(Registry()->GetTokensCount(), 1000);
    EXPECT_FALSE(tokens.back()->IsRegistered());
    EXPECT_EQ(Registry()->GetLastTokensTotalValue(), 1000 * 5);
    // Collecting the refused token must not lower the count, since it never had an entry.
    // Collecting the first one does.
    tokens.back()->Collected();
    EXPECT_EQ(Registry()->GetTokensCount(), 1000);
    tokens.front()->Collected();
    EXPECT_EQ(Registry()->GetTokensCount(), 999);
}

TEST_F(TokenRegistryTest, RemovingAllFloorTokensReleasesTheActiveOnes) {
    LoadTokenMap();
    Token* const first = Drop(PoolType::RedJeton);
    Token* const second = Drop(PoolType::PurpleJeton);
    StepSeconds(1.1f);
    ASSERT_EQ(Registry()->GetTokensCount(), 2);
    Registry()->RemoveAllTokenFromTokenStorage();
    EXPECT_EQ(Registry()->GetTokensCount(), 0);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // The token is a child of its pool again, so it was released for reuse and not merely hidden.
    EXPECT_EQ(first->transform()->parent(), PoolOf(PoolType::RedJeton)->transform());
}

TEST_F(TokenRegistryTest, ATokenFallenOntoTheCatchPlaneReappearsFiveUnitsAboveThePlayer) {
    LoadTokenMap(R"({"name": "CatchPlane", "transform": {"position": [3, 1, 3]}, "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "TokenLimitChecker"}]})",
                 8);
    Engine::GameObject* const plane = Engine::GameObject::Find("CatchPlane");
    // The map places a small, non-trigger box at (3, 1, 3). TokenLimitChecker overrides position,
    // scale, trigger and kinematic state, so the values in the map do not matter.
    EXPECT_EQ(plane->transform()->position(), glm::vec3(0, -5, 0));
    EXPECT_EQ(plane->transform()->localScale(), glm::vec3(500, 2, 500));
    EXPECT_TRUE(plane->GetComponent<Engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(plane->GetComponent<Engine::Rigidbody>()->isKinematic());

    // The player is moved off the origin so that a token sent to a fixed point would fail the
    // check.
    Player()->transform()->set_position(glm::vec3(7, 0, -4));
    Token* const token = Drop(PoolType::RedJeton, glm::vec3(40, -4.5f, 40));
    // Without gravity the token does not fall on during the three frames, neither in the plane nor
    // after it reappears, so its place can be compared within 0.1.
    token->tokenRb->set_useGravity(false);
    StepFrames(3);
    EXPECT_NEAR(glm::distance(token->transform()->position(), glm::vec3(7, 5, -4)), 0, 0.1f);
}

}  // namespace
}  // namespace CentreTests
