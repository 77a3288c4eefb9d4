// The HUD in its scenes: the group that fades while the player walks, the top bar's colour on each
// map, and the shipped map01's HUD as a new game finds it, with the shop button's reveal.
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/services/InventoryManager.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "shop/AdsManager.h"
#include "shop/hud/ButtonsActiveness.h"
#include "shop/hud/CurrencyPlusAnimations.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "shop/hud/ShopButton.h"
#include "shop/hud/TopBarFadeBgManager.h"
#include "tests/shop/HudFixture.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/TaskSupport.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

using QuorVella::ShopButton;

TEST_F(HudFixture, TheFadingGroupFollowsThePlayersWalkAndStop) {
    // The group starts at 0.8 and not at 1, so the test can tell a return to its own alpha from a
    // return to full opacity.
    LoadMap(R"({"name": "HudGroup", "components": [{"type": "RectTransform"},
                {"type": "CanvasGroup", "fields": {"alpha": 0.8}},
                {"type": "FadeOnMoveCanvas", "fields": {"fadePercentage": 0.3}}]})");
    StepFrames(30);  // the player settles; the group has found him
    const Engine::CanvasGroup* const group =
        Engine::GameObject::Find("HudGroup")->GetComponent<Engine::CanvasGroup>();
    ASSERT_FLOAT_EQ(group->alpha(), 0.8f);

    Stick()->SetInput(glm::vec2(1, 0));
    StepFrames(30);
    // The fade value is the alpha reached, not a share of the starting one, which would give 0.8 x
    // 0.3 = 0.24.
    EXPECT_NEAR(group->alpha(), 0.3f, 1e-4);
    Stick()->SetInput(glm::vec2(0, 0));
    StepFrames(30);
    EXPECT_NEAR(group->alpha(), 0.8f, 1e-4);
}

// The shipped HUD's top bar on each of the seven maps.
class TopBarColourTest : public HudFixture, public ::testing::WithParamInterface<int> {
protected:
    // Each run gets its map number from the test parameter, and the map is chosen before the HUD
    // loads because the bar takes its colour while loading.
    void SetUp() override {
        SetUpOnMap(QuorVella::SceneSystem::GetMapIdFromMapsEnum(
            static_cast<QuorVella::SceneSystem::Maps>(GetParam())));
        LoadMap(R"({"name": "HudCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
                    "children": [{"prefab": "UI/HUD", "name": "HUD"}]})");
    }
};

TEST_P(TopBarColourTest, TheTopBarTakesItsMapsColourAndAMapWithoutOneKeepsItsColourWithAnError) {
    auto* const bar = Engine::FindObjectOfType<UI::TopBarFadeBgManager>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->fadeTopBarDataList.size(), 7u);
    // Holds the colours as plain tuples, which a set can order; two maps sharing a colour would
    // leave fewer than seven entries.
    std::set<std::tuple<float, float, float, float>> colours;
    for (size_t i = 0; i < bar->fadeTopBarDataList.size(); ++i) {
        const UI::FadeTopBarData& data = bar->fadeTopBarDataList[i];
        // Entry i belongs to map i + 1. The lookups by GetParam() - 1 below depend on this order,
        // so map 3 reads entry 2.
        EXPECT_EQ(static_cast<int>(data.mapId), static_cast<int>(i) + 1);
        colours.emplace(data.color.r, data.color.g, data.color.b, data.color.a);
    }
    EXPECT_EQ(colours.size(), 7u) << "each map has a colour of its own";
    const Engine::Color own = bar->fadeTopBarDataList.at(static_cast<size_t>(GetParam()) - 1).color;
    EXPECT_EQ(bar->topBarFadeBg.Get()->color(), own);

    // Capture begins after the normal colouring has been checked, so the error found below comes
    // from the SetTopBar call made by hand.
    Engine::LogCapture log;
    // Takes out the current map's entry alone, leaving six that must not be used in its place.
    bar->fadeTopBarDataList.erase(bar->fadeTopBarDataList.begin() + (GetParam() - 1));
    // Gray is painted on first so that an untouched bar can be told from one that was coloured
    // again.
    bar->topBarFadeBg.Get()->set_color(Engine::Color::gray);
    bar->SetTopBar();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, UI::TopBarFadeBgManager::MapNotMatchingMessage));
    EXPECT_EQ(bar->topBarFadeBg.Get()->color(), Engine::Color::gray);
}

// Range leaves out its end value, so the + 1 is needed to include the last map.
INSTANTIATE_TEST_SUITE_P(Maps, TopBarColourTest, ::testing::Range(1, QuorVella::SceneSystem::MapCount + 1));

// A new shop button made in the running map, after its first frame.
ShopButton* ProbeButton() {
    auto* const button = Engine::GameObject::Create("ProbeShopButton")->AddComponent<ShopButton>();
    // The button decides whether to show itself during these frames, so callers can check its
    // state straight away. The frames belong to the booted game, which the caller must have
    // running.
    TestSupport::BootedMap01::Step(2);
    return button;
}

TEST(ShopButtonTest, TheShippedMapShowsANewPlayerHisCountersAndRevealsTheShopButtonOnItsEvent) {
    // The booted game lives for the whole test, so the sections below share one map and one set of
    // preferences, and their order matters.
    TestSupport::BootedMap01         game;
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const UI::Resources* const       bar = Engine::FindObjectOfType<UI::Resources>(true);
    ASSERT_NE(assets, nullptr);
    ASSERT_NE(bar, nullptr);
    // GameAssets and the top bar reference the counters separately; these checks make sure both
    // lead to the same four objects.
    EXPECT_EQ(assets->cashResource.Get(), bar->cashResource->transform());
    EXPECT_EQ(assets->gemResource.Get(), bar->gemResource->transform());
    EXPECT_EQ(assets->playerCoinResource.Get(), bar->playerCoinResource->transform());
    EXPECT_EQ(assets->CellResourceTransform.Get(), bar->energyCellResource->transform());
    for (const auto* counter : {bar->cashResource.Get(), bar->gemResource.Get(),
                                bar->playerCoinResource.Get(), bar->energyCellResource.Get()}) {
        // The energy cells wait for the producer's tutorial step, which a new player has not done.
        EXPECT_EQ(counter->gameObject()->activeInHierarchy(), counter != bar->energyCellResource.Get())
            << counter->gameObject()->name();
        EXPECT_EQ(counter->Text(), "0") << counter->gameObject()->name();
    }
    const auto* const queue = General::GameManager::Instance()->GetSystem<QuorVella::UIManager>();
    ASSERT_EQ(queue->currencyPlusAnimation.size(), 1u);
    EXPECT_NE(queue->currencyPlusAnimation[0].Get(), nullptr);
    ASSERT_EQ(queue->buttonsActivity.size(), 3u);
    std::vector<std::string> dimmed;
    for (const auto& button : queue->buttonsActivity) {
        ASSERT_NE(button.Get(), nullptr);
        dimmed.push_back(button->gameObject()->name());
    }
    // The comparison includes the order, so rearranging the queue's list in the scene fails here
    // even if the same three buttons remain.
    EXPECT_EQ(dimmed, (std::vector<std::string>{"EnergyOfferButton", "SagaMapButton", "ShopButton"}));

    // No advertisement yet: the shop button waits hidden, and so does a new one.
    ShopButton* const button = Engine::FindObjectOfType<ShopButton>(true);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject()->name(), "ShopButton");
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // The button is inactive but still has to hear the event, since that is what reveals it.
    EXPECT_TRUE(button->IsListening());
    ShopButton* probe = ProbeButton();
    EXPECT_FALSE(probe->gameObject()->activeSelf());

    // A device that displayed an interstitial, or revealed the button before, shows it at once.
    for (const char* key : {QuorVella::AdsManager::IsFirstInterstitialKey, ShopButton::ShopButtonOpenedKey}) {
        SCOPED_TRACE(key);
        Engine::PlayerPrefs::SetInt(key, 1);
        probe = ProbeButton();
        EXPECT_TRUE(probe->gameObject()->activeSelf());
        // A button that is already shown has nothing to wait for and does not listen.
        EXPECT_FALSE(probe->IsListening());
        Engine::PlayerPrefs::DeleteKey(key);
    }

    // The event reveals the button for good, and every button listening for it.
    probe = ProbeButton();
    QuorVella::EventManager::Instance()->TriggerEvent(QuorVella::AdsManager::OpenShopButtonEvent);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_TRUE(probe->gameObject()->activeSelf());
    EXPECT_FALSE(button->IsListening());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(ShopButton::ShopButtonOpenedKey), 1);
    EXPECT_EQ(QuorVella::EventManager::Instance()->ListenerCount(QuorVella::AdsManager::OpenShopButtonEvent),
              0u);
    // The event is not raised again here: this button shows because of the preference the reveal
    // stored.
    EXPECT_TRUE(ProbeButton()->gameObject()->activeSelf());

    // A player who owns "no_ads" (a purchase grants it on the server) sees it whatever the device says.
    Engine::PlayerPrefs::DeleteKey(ShopButton::ShopButtonOpenedKey);
    const auto backend = MetaKit::MetaKitCoordinator::Instance()->GetSystem<MetaKit::BackendSystem>();
    // The grant goes straight into the server's inventory under the signed-in user's id, so the
    // client must refresh before HasItem can find it.
    game.Services().Kit()->Inventory().Grant(backend->UserId(), {{"no_ads", 1}}, false);
    auto* const inventory =
        General::GameManager::Instance()->GetSystem<Quorvella::Systems::Inventory::InventoryManager>();
    TestSupport::Await(inventory->RefreshInventoryAsync());
    // Asserted before the button is made, so a failed refresh is reported here and not as a button
    // that stayed hidden.
    ASSERT_TRUE(inventory->HasItem("no_ads"));
    EXPECT_TRUE(ProbeButton()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ShopTests
