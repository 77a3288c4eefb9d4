/*
 * Runs booster rewards through the reward popup and checks what reaches the player and the booster
 * manager. SetUp loads the boosters' map together with the popup's scene, then Claim sends a
 * reward over the event bus, waits for the popup and presses its claim. The tests compare the
 * player's values with those read before the claim.
 */
#include "centre/player/PlayerController.h"
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/GameObject.h"
#include "progression/boosters/Booster.h"
#include "progression/boosters/BoosterManager.h"
#include "progression/gacha/GatchaRewardPopup.h"
#include "tests/progression/BoosterFixture.h"

#include <string>

#include <gtest/gtest.h>

namespace ProgressionTests {
namespace {

using QuorVella::BoosterType;
using QuorVella::GatchaReward;
using QuorVella::GatchaRewardPopup;
using QuorVella::GatchaRewardType;

// The reward popup beside the boosters' map scene.
const char* const kRewardPopup = R"(,
  {"name": "RewardCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "GatchaRewardPopup", "components": [{"type": "RectTransform"}, {"type": "GatchaRewardPopup", "fields": {
        "popupRoot": {"ref": "RewardCanvas/GatchaRewardPopup"},
        "rewardDescriptionText": {"ref": "RewardCanvas/GatchaRewardPopup/Description", "component": "TextLabel"}}}],
     "children": [{"name": "Description", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]}]})";

class GatchaBoosterRewardTest : public BoosterFixture {
protected:
    void SetUp() override {
        // The config text goes in ahead of the base SetUp, so the fixture starts with these two
        // boosters.
        _remoteConfigText =
            RemoteConfigWith(Managers::BoosterManager::BoostersKey,
                             BoostersRecord({{"Magnet", 10, 1000, 30}, {"EnergyCell", 10, 1000, 60}}));
        BoosterFixture::SetUp();
        LoadMap({{5, 0, 0}}, "", kRewardPopup);
        _popup = Engine::FindObjectOfType<GatchaRewardPopup>(true);
        ASSERT_NE(_popup, nullptr);
    }

    // No machine or spin takes part: the event alone opens the popup. The check that it is showing
    // keeps ClaimButton from running on a closed one.
    void Claim(const GatchaReward& reward) {
        QuorVella::EventManager::Instance()->TriggerEvent(GatchaRewardPopup::SetGatchaRewardPopupEvent,
                                                          reward);
        StepFrames(2);
        ASSERT_TRUE(_popup->IsOnShow());
        _popup->ClaimButton();
        StepFrames(2);
    }

    GatchaRewardPopup* _popup = nullptr;
};

TEST_F(GatchaBoosterRewardTest, ABoosterRewardIsTakenForItsDurationWithItsEffect) {
    // Read before the claim, because a 50 percent reward is measured against it: radius * 1.5.
    const float  radius = Player()->colliderRadius;
    GatchaReward reward;
    reward.gatchaRewardType = GatchaRewardType::Booster;
    reward.boosterType = BoosterType::Magnet;
    reward.duration = 40;
    reward.percentage = 50;
    Claim(reward);

    const Boosters::Booster* const magnet = _manager->GetCollectedBooster(BoosterType::Magnet);
    ASSERT_NE(magnet, nullptr);
    // The booster runs for the 40 carried by the reward.
    EXPECT_FLOAT_EQ(magnet->activityDuration, 40);
    EXPECT_FLOAT_EQ(Player()->colliderRadius, radius * 1.5f);
}

// A buff of 20 percent multiplies the effect by 1.2 at once, yet leaves no collected booster
// behind, unlike a Booster reward.
TEST_F(GatchaBoosterRewardTest, AHoverboardBuffRaisesTheVehicleSpeedEffectWithoutABooster) {
    const float  effect = Player()->boostSpeedEffect;
    GatchaReward reward;
    reward.gatchaRewardType = GatchaRewardType::ExtraBoosterBuff;
    reward.boosterType = BoosterType::Hoverboard;
    reward.percentage = 20;
    Claim(reward);
    EXPECT_FLOAT_EQ(Player()->boostSpeedEffect, effect * 1.2f);
    EXPECT_EQ(_manager->GetCollectedBooster(BoosterType::Hoverboard), nullptr);
}

}  // namespace
}  // namespace ProgressionTests
