// Every centre as a new game finds it: every component of the centre's gameplay and progression
// that a map scene carries is live in each of the seven maps once it is ready, and every scene
// system of the map's host has initialised.
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/ISceneSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/ShippedContent.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Not in the list, as no map scene carries them: the layered map's hooks (CameraPlayerAssigner,
// CameraRigSwitcher, PavroObjectModifier; every map is a grid map), PlayerMovement (the
// player controller moves the player), NewMapPopUp (nothing opens it; the saga map's card is the
// prestige popup), PrestigeController (it only holds the reset the scene system runs),
// WorldSpaceButton and EmptyPoolObject (no HUD of a map uses them).
const std::vector<std::string> kMapComponents = {
    "AchievementInfoPopup", "AchievementManager", "AchievementRewardContent", "AdsManager", "AnalyticButton",
    "ArcadeMachines", "BadCustomer", "BadCustomerPopUp", "BoosterManager", "BoosterPopUp",
    "BoosterSpawnPoint", "BoosterUIController", "ButtonsActiveness", "CellCollectArea", "CellProducer",
    "CellProducerUI", "CellTransferButton", "CenterCustomer", "CenterLevelManager", "ChipRain", "Countdown",
    "CurrencyManager", "CurrencyPlusAnimations", "CustomerPool", "CustomerSpawn", "DayNightCycle",
    "DayNightSwitch", "DeviceQueue", "EndOfDayPopUp", "EnergyBattery", "EnergyBatteryUI", "EnergyCellBooster",
    "EnergyCountdown", "EnergyManager", "EnergyOfferPopup", "EnergyOffers", "EnergySystemManager",
    "EnergySystemUIHandler", "FadeOnMoveCanvas", "FreeArea", "GamerRoadLevelManager",
    "GatchaInteractableArea", "GatchaMachine", "GatchaMachinePopup", "GatchaRewardManager",
    "GatchaRewardPopup", "HelperTrigger", "InteractableArea", "JetonPool", "LevelRequirement", "LikeSystem",
    "Magnet", "MaxTextController", "MoneyPool", "MoneyTakeArea", "MultiplierController", "NewMapArea",
    "NotEnoghEnergyPopup", "PermanentHelperDisabler", "PermanentTokenHelperNpc", "Player", "PlayerController",
    "PrestigeConfirmPopup", "PrestigePopup", "RayCastUIButton", "ReachedMaxMapData", "ResourceUIUpdate",
    "Resources", "RichCustomer", "RichCustomerOfferPoint", "RichCustomerPopUp", "RichCustomerSystem",
    "RichCustomerTrigger", "SafeArea", "SafeAreaTop", "SagaMapCity", "SagaMapInfoBar", "SagaMapPopup",
    "ServiceStatus", "ShopButton", "ShopCategory", "ShopItemContent", "SpeedBooster", "Store", "StoreItem",
    "StoreOpener", "TemporaryTokenHelperBoost", "TemporaryTokenHelperNpc", "TextUpdate", "TimerUI", "Token",
    "TokenCollectPopup", "TokenCollector", "TokenExchange", "TokenLimitChecker", "TokenManager",
    "TokensBeginningOfMaps", "TopBarFadeBgManager", "VendingMachines", "ZoneOpener",
    // the daily tasks: the manager, its icons, the popup and its row template
    "DailyTaskManager", "DailyTaskProperties", "DailyTaskPopUp", "DailyTaskItem",
    // the gamer road pass: its popup, rows, cells and countdown
    "DiscountTimer", "GamerRoad", "GamerRoadItem", "GamerRoadReward",
    // the first-day shop with its rush card and HUD button, and the timed offer's popup
    "FirstDayRush", "FirstDayRushReward", "FirstDayShop", "FirstDayShopButton", "OfferPopup",
    // the timed offers with their HUD buttons, the starter pack and the spend-area popup
    "IAPOfferManager", "OfferButton", "StarterPackButton", "SuperStarterPack", "SpendAreaPopUp",
    // the skins: the manager, the panel and its cells
    "SkinSystemManager", "SkinUI", "SkinBox",
    // the walkable floor that joins the entrance, the queue, the seats and the exchange
    "NavMeshSurface"};

// The daily reward's calendar and its system, in every map scene: they live for one check at the
// map's start (a new game's first start offers nothing, so they are gone by the time the map is
// ready), so the test finds them in the scene's content and sees that the check ran.
const std::vector<std::string> kOneCheckComponents = {"DailyRewardSystem",  "DailyRewardUI",
                                                      "GeneralDailyReward", "FinalDailyReward",
                                                      "DailyRewardItem",    "DailyRewardUIAnimation"};

// The component types of an object of scene or prefab content and of everything below it, prefab
// instances included.
void CollectContentTypes(const nlohmann::json& object, std::set<std::string>& types) {
    if (object.contains("prefab")) {
        CollectContentTypes(
            TestSupport::ReadShippedContent("prefabs/" + object.at("prefab").get<std::string>() + ".json"),
            types);
    }
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
        types.insert(component.at("type").get<std::string>());
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) {
        CollectContentTypes(child, types);
    }
}

// Placed by a map document only where its map has the device: the two-player machine's second seat.
const char* const kSecondSeat = "SecondSeatArcadeMachines";

// Whether the map's document places a second seat, in any of its layers.
bool PlacesASecondSeat(const std::string& mapId) {
    const auto document = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources/Maps" / (mapId + ".json")));
    for (const nlohmann::json& layer : document.at("layers")) {
        for (const nlohmann::json& object : layer.value("objects", nlohmann::json::array())) {
            if (object.at("object_id") == "second_seat") {
                return true;
            }
        }
    }
    return false;
}

// The five scene systems of the centre, besides the foundation's.
const std::vector<std::string> kCentreSystems = {"QuorVella::TokenManager", "QuorVella::EnergySystemManager",
                                                 "Managers::BoosterManager", "Boosters::BoosterUIController",
                                                 "QuorVella::CenterLevelManager"};

// The component types alive in the loaded scenes, active or not (popups wait hidden).
std::set<std::string> LiveComponentTypes() {
    std::set<std::string> types;
    Engine::Runtime::ForEachObject([&types](Engine::GameObject* object) {
        for (const auto& component : object->components()) {
            if (component->IsAlive()) {
                types.emplace(component->TypeName());
            }
        }
        return true;
    });
    return types;
}

class CentreSceneTest : public ::testing::TestWithParam<int> {};

TEST_P(CentreSceneTest, ANewGameFindsEveryCentreComponentLiveAndEverySceneSystemInitialised) {
    const std::string mapId =
        QuorVella::SceneSystem::GetMapIdFromMapsEnum(static_cast<QuorVella::SceneSystem::Maps>(GetParam()));
    TestSupport::BootedMap01 world(mapId);

    const std::set<std::string> live = LiveComponentTypes();
    for (const std::string& type : kMapComponents) {
        EXPECT_TRUE(live.count(type) == 1) << type << " has no live instance in " << mapId;
    }
    std::set<std::string> carried;
    const nlohmann::json  scene = TestSupport::ReadShippedContent("scenes/" + mapId + ".json");
    for (const nlohmann::json& root : scene.at("objects")) {
        CollectContentTypes(root, carried);
    }
    for (const std::string& type : kOneCheckComponents) {
        EXPECT_TRUE(carried.count(type) == 1) << type << " is not in " << mapId << "'s scene";
        EXPECT_TRUE(live.count(type) == 0) << type << " outlived a first start's check in " << mapId;
    }
    const std::shared_ptr<QuorVella::SaveSystem> saves =
        MetaKit::MetaKitCoordinator::Instance()->GetSystem<QuorVella::SaveSystem>();
    ASSERT_NE(saves, nullptr);
    EXPECT_EQ(saves->PlayerData()->GetString("DailyRewardClaimDate", ""), "2026-01-01")
        << "the first start stamps the day";

    EXPECT_EQ(live.count(kSecondSeat) == 1, PlacesASecondSeat(mapId))
        << "a second seat is live exactly where the map's document places one";

    const General::GameManager* const host = General::GameManager::Instance();
    ASSERT_NE(host, nullptr);
    std::set<std::string> systems;
    for (const auto& system : host->Systems()) {
        ASSERT_TRUE(system) << "a scene system of the host is gone";
        systems.insert(system->SystemName());
        EXPECT_TRUE(system->IsInitialized()) << system->SystemName() << " did not initialise";
    }
    for (const std::string& name : kCentreSystems) {
        EXPECT_TRUE(systems.count(name) == 1) << name << " is not a scene system of " << mapId << "'s host";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, CentreSceneTest, ::testing::Range(1, QuorVella::SceneSystem::MapCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return QuorVella::SceneSystem::GetMapIdFromMapsEnum(
                                 static_cast<QuorVella::SceneSystem::Maps>(info.param));
                         });

}  // namespace
