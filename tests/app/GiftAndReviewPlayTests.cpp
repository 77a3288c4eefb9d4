// The one-time gift and the rating prompt in the shipped game, booted on a new account and played
// in process: a player with two zones opened walks off a pay area without cash, takes the gift,
// stands out the next night switch and rates the game.
#include "app/report/NavigationAndGiftSection.h"
#include "app/report/PredictionAndReviewSection.h"
#include "app/report/Report.h"
#include "centre/areas/ResourceType.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/player/PlayerController.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/IDisplayItem.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/GameLoadingSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"
#include "progression/DayNightCycle.h"
#include "progression/DayNightSwitch.h"
#include "shop/InAppReviewType.h"
#include "tests/app/InProcessMap.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Quorvella::InteractionSystems::InteractableArea;

class GiftAndReviewPlayTest : public AppTests::InProcessMapFixture {
protected:
    void StartOnMap() {
        ASSERT_NO_FATAL_FAILURE(InProcessMapFixture::StartOnMap(0));
        Play(120);
    }

    // Steps frames, noting each popup the queue puts on show, as the runner's report does.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            const std::string shown = OnShow();
            if (shown != _lastShown && !shown.empty()) {
                _popupsShown.push_back(shown);
            }
            _lastShown = shown;
        }
    }
    // Steps until `id` is on show, at most `frames`.
    bool PlayUntilShown(const std::string& id, int frames) {
        for (int i = 0; i < frames && OnShow() != id; ++i) {
            Play(1);
        }
        return OnShow() == id;
    }
    static std::string OnShow() {
        const General::GameManager* const host = General::GameManager::Instance();
        const QuorVella::UIManager* const queue =
            host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr;
        const QuorVella::IDisplayItem* top = queue != nullptr ? queue->ActiveUI() : nullptr;
        return top != nullptr ? top->PopupId() : std::string();
    }
    // Taps the control once it can be used (a popup's controls wait for its opening), at most 10 s.
    void Tap(const std::string& name, int framesAfter = 60) {
        std::string failure;
        bool        tapped = Engine::UIInput::Click(name, &failure);
        for (int i = 0; i < 20 && !tapped; ++i) {
            Play(30);
            tapped = Engine::UIInput::Click(name, &failure);
        }
        ASSERT_TRUE(tapped) << failure;
        Play(framesAfter);
    }
    static bool PlayerCanInteract() {
        const auto* const controller = General::GameManager::Instance()->PlayerController.Get();
        return controller != nullptr && controller->CanInteract;
    }
    static Engine::Transform* Player() { return General::GameManager::Instance()->PlayerTransform.Get(); }
    // Stands the player at `place` for `frames`, then takes him 12 units away.
    void StandOn(const glm::vec3& place, int frames) {
        Player()->set_position(place);
        Play(frames);
        Player()->set_position(place + glm::vec3(12, 0, 12));
        Play(10);
    }
    static InteractableArea* MoneyPayArea() {
        for (InteractableArea* const area : Engine::FindObjectsOfType<InteractableArea>()) {
            if (!area->isZoneOpener &&
                area->currentResourceType() == Quorvella::InteractionSystems::ResourceType::Money) {
                return area;
            }
        }
        return nullptr;
    }

    std::vector<std::string> _popupsShown;
    std::string              _lastShown;
};

TEST_F(GiftAndReviewPlayTest, TwoZonesOpenedAndNoCashOnAPayAreaBringTheGiftThenTheRatingPrompt) {
    ASSERT_NO_FATAL_FAILURE(StartOnMap());
    // Two zones opened, as the zone openers record them: the ledger's levels and the player's count.
    for (const char* zone : {"zone_map01_01", "zone_map01_02"}) {
        Await(_ledger->SetEntityLevelAsync(zone, 1));
    }
    _saves->PlayerData()->SetData("OpenedZoneCount", int32_t{2});
    Play(30);
    // The first zone's opening starts the helper robot's timed offer: its popup is closed.
    if (OnShow() == "OfferPopup") {
        ASSERT_NO_FATAL_FAILURE(Tap("OfferPopupCloseButton"));
    }
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    ASSERT_EQ(wallet->GetCash(), 0) << "a new game has no cash yet";

    InteractableArea* const area = MoneyPayArea();
    ASSERT_NE(area, nullptr);
    StandOn(area->transform()->position(), 60);
    ASSERT_TRUE(PlayUntilShown("GiftOfferPopUp", 120)) << "shown: " << OnShow();
    Play(180);  // the pop-ins and the count
    ASSERT_NO_FATAL_FAILURE(Tap("GiftTakeButton"));
    EXPECT_GE(wallet->GetCash(), 100);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("canGiveGift"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("canShowRateAppPopUp"), 1) << "armed as the gift popup closed";

    // The night, and its switch stood out.
    Engine::FindObjectOfType<QuorVella::DayNightCycle>()->ChangeToNight();
    Play(60);
    for (int i = 0; i < 3 && !OnShow().empty(); ++i) {
        if (OnShow() == "EndOfDayPopUp") {
            ASSERT_NO_FATAL_FAILURE(Tap("EndOfDayNoThanksButton"));
        } else if (OnShow() == "NotEnoughEnergy") {
            ASSERT_NO_FATAL_FAILURE(Tap("GameplayCanvas/NotEnoughEnergyPopUp/Background/CloseButton"));
        } else {
            break;
        }
    }
    Engine::GameObject* const nightSwitch = Engine::GameObject::Find("DayNightSwitch");
    ASSERT_NE(nightSwitch, nullptr);
    ASSERT_TRUE(nightSwitch->activeInHierarchy()) << "shown at night";
    // The day's interstitial follows the declined results; the player can use the floor again after it.
    // The starter pack follows the results two seconds after they close: it is closed too.
    for (int i = 0; i < 600 && (!PlayerCanInteract() || i < 180); ++i) {
        if (OnShow() == "PopupOffers") {
            ASSERT_NO_FATAL_FAILURE(Tap("StarterPackCloseButton"));
        }
        Play(1);
    }
    ASSERT_TRUE(PlayerCanInteract());
    // The first entry of a night may be taken by the not-enough-energy popup instead: the player
    // steps off, closes it, and on again, as the shipped scripts do.
    StandOn(nightSwitch->transform()->position(), 30);
    if (OnShow() == "NotEnoughEnergy") {
        ASSERT_NO_FATAL_FAILURE(Tap("GameplayCanvas/NotEnoughEnergyPopUp/Background/CloseButton"));
    }
    if (nightSwitch->activeInHierarchy()) {
        StandOn(nightSwitch->transform()->position(), 7 * 60);
    }
    ASSERT_TRUE(PlayUntilShown("InAppReviewPopUp", 600)) << "shown: " << OnShow();
    Play(150);  // the popup's opening
    // The store's review service writes its record into the device's data folder.
    TestSupport::TempFolder data("gift-review-data");
    Engine::Application::SetPersistentDataPath(data.Path().string());
    ASSERT_NO_FATAL_FAILURE(Tap("RateUsButton"));
    EXPECT_NE(OnShow(), "InAppReviewPopUp");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("InAppReviewAnswer"),
              static_cast<int32_t>(QuorVella::InAppReviewType::Accepted));

    nlohmann::json report = nlohmann::json::object();
    ArcadeCentre::NavigationAndGiftSection(ArcadeCentre::ReportContext{}, report);
    EXPECT_GE(report["gift_given"].get<int64_t>(), 100);
    EXPECT_TRUE(report["review_prompt_shown"].get<bool>());
    for (const char* id : {"GiftOfferPopUp", "InAppReviewPopUp"}) {
        EXPECT_NE(std::find(_popupsShown.begin(), _popupsShown.end(), id), _popupsShown.end()) << id;
    }

    // Accepting launched the store's review flow: requested, then shown.
    Play(10);
    ArcadeCentre::PredictionAndReviewSection(ArcadeCentre::ReportContext{}, report);
    EXPECT_EQ(report["review_flows_launched"], 1);
    std::ifstream            file(data.Path() / Sdk::StoreReviewPlatform::RecordFileName);
    std::vector<std::string> operations;
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json call = nlohmann::json::parse(line);
        operations.push_back(call.at("operation").get<std::string>() + " " +
                             call.at("outcome").get<std::string>());
    }
    EXPECT_EQ(operations,
              (std::vector<std::string>{"RequestReviewFlow NoError", "LaunchReviewFlow NoError"}));
}

}  // namespace
