/*
 * Runs the player controller in a loaded map and checks its speed formula, walking, announcements,
 * skins and event handling. Input arrives in two ways: through the joystick, followed by enough
 * frames for physics to act, or through events raised on the shared event bus. The results are
 * read back from the controller, the scene objects and the centre report. SetUp adds a HUD icon
 * that fades while the player moves and lets the player settle first, so that falling isn't
 * mistaken for walking.
 */
#include "centre/CentreReport.h"
#include "centre/player/MovementProvider.h"
#include "centre/player/PlayerController.h"
#include "centre/player/SkinProvider.h"
#include "foundation/animation/FadeOnMoveImage.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/media/rendering/Mesh.h"
#include "platform/engine/media/rendering/SkinnedMeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "rewards/PlayerSkinProperties.h"
#include "rewards/Stat.h"
#include "tests/centre/CentreFixture.h"

#include <any>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using QuorVella::Scripts::PlayerMovement::PlayerController;

class PlayerTest : public CentreFixture {
protected:
    void SetUp() override {
        CentreFixture::SetUp();
        LoadMap(R"({"name": "HudIcon", "components": [{"type": "RectTransform"}, {"type": "Image"},
                    {"type": "FadeOnMoveImage", "fields": {"fadePercentage": 0.25}}]})");
        ASSERT_NE(Player(), nullptr);
        StepFrames(30);  // the player settles on the floor
    }

    // The payload is wrapped with the exact type the caller passes, and listeners have to unwrap
    // that same type. The skin test uses this to send a wrong one.
    static void Raise(const char* eventType, const std::any& payload) {
        QuorVella::EventManager::Instance()->TriggerEvent(eventType, payload);
    }
};

// Percentages are taken from the base of 400, not from the current speed, so bonuses add up and
// don't compound. A stat of 20 adds 80 when the speed is read, while a reward of 10 adds 40 to
// movementSpeed itself.
TEST_F(PlayerTest, TheSpeedFollowsStatsGamerRoadRewardsAndRewardBoosts) {
    PlayerController* const player = Player();
    const float             base = player->BaseMovementSpeed();
    ASSERT_EQ(base, 400.0f);
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 400.0f);  // no booster, no stats: the speed term alone

    Stat stat;
    stat.ExtraMovementSpeedPercent = 20;
    Raise("PlayerAbilityStatChanges", stat);
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 400.0f + 0.2f * base);
    EXPECT_EQ(player->Stat().ExtraMovementSpeedPercent, 20);

    QuorVella::GamerRoadItemData reward;
    reward.rewardType = QuorVella::GamerRoadRewardType::PlayerSpeed;
    reward.rewardAmount = 10;
    Raise("GamerRoadReward", reward);
    Raise("GamerRoadReward", reward);  // a second reward adds again
    // Two rewards of 40 bring movementSpeed to 480. The stat's 80 is not in this field; it joins
    // in PlayerSpeed, which gives 560 below.
    EXPECT_FLOAT_EQ(player->movementSpeed, 400.0f + 0.2f * base);
    reward.rewardType = QuorVella::GamerRoadRewardType::Gem;
    Raise("GamerRoadReward", reward);  // not the player's
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 400.0f + 0.4f * base);

    // Clearing the stat removes its 80 but keeps the rewards. The extra 5 percent adds 20, so 480
    // becomes 500.
    player->UpdateStat(Stat{});
    player->IncreasePlayerSpeed(5);
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 400.0f + 0.25f * base);
    player->IncreaseHoverboardSpeed(0);  // only raises count
    player->IncreaseMagnetRadius(-10);
    EXPECT_FLOAT_EQ(player->boostSpeedEffect, 0.5f);
    player->IncreaseHoverboardSpeed(50);
    player->IncreaseMagnetRadius(50);
    EXPECT_FLOAT_EQ(player->boostSpeedEffect, 0.75f);
    // Without a booster a raised effect changes nothing.
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 400.0f + 0.25f * base);
}

// Full input gives 400 * 0.02 = 8 units per second, scaled by the length of the camera's ground
// axis. With cos(50), about 0.643, that is roughly 5.14 units in one second; the 5 percent
// tolerance leaves room for the start.
TEST_F(PlayerTest, TheJoystickWalksThePlayerAlongTheCamerasGroundAxesAtTheFormulasSpeed) {
    PlayerController* const player = Player();
    const glm::vec3         start = player->transform()->position();
    // The controller holds its provider through a base type, so the cast is needed to reach the
    // ground axes.
    const auto* const movement = dynamic_cast<const QuorVella::Scripts::PlayerMovement::MovementProvider*>(
        player->MovementProvider.get());
    ASSERT_NE(movement, nullptr);
    // The camera looks down 50 degrees: its ground forward keeps cos(50) of its length.
    EXPECT_NEAR(movement->Forward().z, std::cos(50.0f * 3.14159265f / 180.0f), 1e-4);
    // Right is shortened to the same length as forward, so walking sideways is as fast as walking
    // ahead.
    EXPECT_NEAR(movement->Right().x, movement->Forward().z, 1e-6);

    Stick()->SetInput(glm::vec2(0, 1));
    StepFrames(60);  // one second: 50 physics steps
    const glm::vec3 walked = player->transform()->position() - start;
    const float     perSecond = movement->Forward().z * 400.0f * 0.02f;
    EXPECT_NEAR(walked.z, perSecond, perSecond * 0.05f);
    EXPECT_NEAR(walked.x, 0, 1e-3);
    EXPECT_NEAR(player->DistanceWalked(), walked.z, perSecond * 0.05f);
    // It turned toward where it walks.
    EXPECT_GT(glm::dot(player->transform()->forward(), glm::vec3(0, 0, 1)), 0.99f);

    const nlohmann::json fields = QuorVella::CentreReportFields();
    EXPECT_NEAR(fields["player_position"][2].get<double>(), player->transform()->position().z, 1e-3);
    EXPECT_NEAR(fields["distance_walked"].get<double>(), player->DistanceWalked(), 1e-3);
    EXPECT_EQ(fields["cash"], Wallet()->GetCash());
    for (const char* key : {"gems", "player_coins", "gatcha_tokens", "energy_cells"}) {
        EXPECT_TRUE(fields.contains(key)) << key;
    }

    Stick()->SetInput(glm::vec2(0, 0));
    // Ten frames let the player come to rest before the position is noted; the next thirty must
    // not move it.
    StepFrames(10);
    const glm::vec3 stopped = player->transform()->position();
    StepFrames(30);
    EXPECT_NEAR(glm::distance(stopped, player->transform()->position()), 0, 1e-3);
}

// The exact list of announcements shows that neither a held stick nor a change of direction
// repeats one.
TEST_F(PlayerTest, MoveAndStopAreAnnouncedOncePerChangeAndTheHudFadesWithThem) {
    PlayerController* const  player = Player();
    std::vector<std::string> seen;
    player->OnMove.Subscribe([&seen]() { seen.push_back("move"); });
    player->OnStop.Subscribe([&seen]() { seen.push_back("stop"); });
    const Engine::Image* const icon = Engine::GameObject::Find("HudIcon")->GetComponent<Engine::Image>();
    const float                alpha = icon->color().a;

    Stick()->SetInput(glm::vec2(1, 0));
    StepFrames(30);
    EXPECT_TRUE(player->IsMovingAnnounced());
    EXPECT_FALSE(player->IsWaiting());
    // 0.25 is the fadePercentage SetUp gave the icon. Half a second is enough for the fade to
    // finish, and stopping must restore the alpha noted at the start.
    EXPECT_NEAR(icon->color().a, 0.25f, 1e-4);
    Stick()->SetInput(glm::vec2(0, 1));  // still moving: nothing new
    StepFrames(10);
    Stick()->SetInput(glm::vec2(0, 0));
    StepFrames(30);
    EXPECT_TRUE(player->IsWaiting());
    EXPECT_NEAR(icon->color().a, alpha, 1e-4);
    EXPECT_EQ(seen, (std::vector<std::string>{"move", "stop"}));

    // The fade stops following a player once it is gone.
    Engine::Destroy(Engine::GameObject::Find("HudIcon"));
    // A frame passes before the next move, which has to be announced without reaching the
    // destroyed icon.
    StepFrames(1);
    Stick()->SetInput(glm::vec2(1, 0));
    StepFrames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"move", "stop", "move"}));
}

// One call that switches the joystick off is matched by one that switches it on, and CanInteract
// follows the count at once, with no frame in between.
TEST_F(PlayerTest, CanInteractFollowsTheJoysticksRequestCount) {
    General::GameManager* const host = General::GameManager::Instance();
    PlayerController* const     player = Player();
    ASSERT_TRUE(player->CanInteract);
    host->SetJoystick(false);
    EXPECT_FALSE(player->CanInteract);
    host->SetJoystick(true);  // the count is back at 0
    EXPECT_TRUE(player->CanInteract);
}

TEST_F(PlayerTest, ASkinChangesTheMeshAndTheAnimatorsController) {
    WriteContent("resources/Skins/Test.json",
                 R"({"type": "PlayerSkinProperties", "fields": {"SkinId": "skin_test",
        "SkinMesh": "Models/Player/DefaultSkin", "RuntimeAnimationController": "Animations/Player/PlayerAnimator"}})");
    auto skin = Engine::Resources::Load<Quorvella::SkinSystem::PlayerSkinProperties>("Skins/Test");
    ASSERT_NE(skin, nullptr);
    auto* const renderer =
        Engine::GameObject::Find("Player/Model")->GetComponent<Engine::SkinnedMeshRenderer>();
    // Mesh and controller are emptied first, because the player may already wear the ones the test
    // skin names; the checks would then pass without the event doing anything.
    renderer->set_sharedMesh(nullptr);
    Player()->GetComponent<Engine::Animator>()->set_runtimeAnimatorController(nullptr);

    Raise("SetNewSkin", skin);
    EXPECT_EQ(renderer->sharedMesh(), skin->SkinMesh);
    EXPECT_EQ(Player()->GetComponent<Engine::Animator>()->runtimeAnimatorController(),
              skin->RuntimeAnimationController);
    EXPECT_EQ(Player()->SkinProvider()->LastSkinPropertie(), skin);
    // An int is no skin, so the provider must keep the last one and not clear it.
    Raise("SetNewSkin", 42);  // a wrong payload is ignored
    EXPECT_EQ(Player()->SkinProvider()->LastSkinPropertie(), skin);
}

// A reward raised while the component is disabled is lost, not saved up. After enabling, one
// reward of 50 percent adds 200 and gives 600; a replay of the missed one would give 800.
TEST_F(PlayerTest, ThePlayerStopsListeningWhenDisabled) {
    Player()->set_enabled(false);
    QuorVella::GamerRoadItemData reward;
    reward.rewardType = QuorVella::GamerRoadRewardType::PlayerSpeed;
    reward.rewardAmount = 50;
    Raise("GamerRoadReward", reward);
    EXPECT_FLOAT_EQ(Player()->movementSpeed, 400.0f);
    Player()->set_enabled(true);
    Raise("GamerRoadReward", reward);
    EXPECT_FLOAT_EQ(Player()->movementSpeed, 600.0f);
}

}  // namespace
}  // namespace CentreTests
