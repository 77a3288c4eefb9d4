/*
 * Checks what the analytics catalogue sends to its three receivers, the live-ops service, the
 * cloud analytics and the attribution platform, when game code calls its operations. A large table
 * pairs each call with its expected events, and further tests cover purchases, ad revenue, user
 * properties, failed sends and shutdown. Live-ops events travel through a simulated service, so a
 * test must step the world until they have arrived before it reads them. The rest covers how a
 * store item id selects its product event, and how the settings that hold the attribution tokens
 * are parsed.
 */
#include "services/CustomGameAnalyticsSystem.h"

#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "progression/DayNightCycle.h"
#include "services/AnalyticsSettings.h"
#include "services/analytics/AnalyticsRunFigures.h"
#include "services/analytics/CustomGameAnalyticsSystem.h"
#include "shop/ShopPurchaseAnalytics.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Properties = std::vector<std::pair<std::string, std::string>>;
using TestSupport::SentAnalytics;

// The catalogue over the live-ops service in this process, signed in, with the real content's
// analytics settings.
class CatalogueTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // Works on a copy of the shipped settings inside the test's own content, so a test may
        // delete it without touching the real file. The expected tokens are read from the same
        // copy.
        std::filesystem::copy_file(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources" /
                                       "AnalyticsSettings.json",
                                   _content / "resources" / "AnalyticsSettings.json");
        _world = std::make_unique<TestSupport::AnalyticsWorld>(_logger);
        // The live-ops system must finish initializing before events are sent. The assertion after
        // it stops the test body from running when that did not happen.
        TestSupport::Await(_world->liveOps->InitializeAsync());
        ASSERT_TRUE(_world->liveOps->IsInitialized());
    }

    // The world goes before the engine, because its systems were built on the running engine.
    void TearDown() override {
        _world.reset();
        TestSupport::EngineFixture::TearDown();
    }

    // The reference is valid as long as the world is, which means until TearDown.
    CustomGameAnalyticsSystem& Catalogue() { return *_world->catalogue; }
    // The live-ops events that arrived after the first `seen`.
    std::vector<SentAnalytics> LiveOpsSince(size_t seen) const {
        // Sends are asynchronous, so the world is stepped first and the list read afterwards. With
        // 3 events seen and 5 in the list, the last two are returned.
        _world->StepUntilArrived();
        std::vector<SentAnalytics> all = _world->Sent("live_ops");
        // Clamping to the list's size gives an empty result when fewer events exist than were
        // seen, where the plain offset would run past the end.
        return std::vector<SentAnalytics>(
            all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
    }

    // Shared with the world and the catalogue, and new for each test, so error counts start from
    // zero.
    std::shared_ptr<MetaKit::MemoryLogger>       _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::unique_ptr<TestSupport::AnalyticsWorld> _world;
};

// One catalogue operation: the call, the events it sends and their properties as texts.
struct Row {
    // Printed by SCOPED_TRACE, which is how a failure inside the loop shows the row it belongs to.
    const char*                                     label;
    // Takes the catalogue as a parameter, so the table can be built without a fixture and each row
    // applied to whichever catalogue the test has.
    std::function<void(CustomGameAnalyticsSystem&)> call;
    const char*                                     liveOps;
    const char*                                     cloud;  // "" when none is sent
    // A vector of pairs and not a map, so comparing it checks the order of the keys as well as
    // their texts. The same list is expected by live-ops and by the cloud.
    Properties                                      properties;
    // The name under which the settings keep the token, not the token itself. The default lets
    // rows without an attribution event leave the field out.
    const char*                                     attribution = "";  // the token's setting; "": none
};

// Both event names are written out in each row because neither can be derived from the operation.
// HapticOnoff sends "hapticOnOff", ShopStandartPack sends "standardPack", and ShopNoAds24Hours is
// "noAds24Hours" for live-ops but "noads_24hours" for the cloud. The spellings are what the
// receivers see, so correcting one here without changing the catalogue fails the test. A new
// operation needs its own row to be covered.
std::vector<Row> Rows() {
    using C = CustomGameAnalyticsSystem;
    // Values are given as the texts that arrive: a bool becomes "True" or "False", a number its
    // decimal digits, and a missing screenBefore an empty text under a key that is still sent.
    // Timestamps come in ten and in thirteen digits and pass through unchanged. The thirteen-digit
    // ones do not fit in 32 bits, so a narrowed parameter would show up as a wrong text.
    return {
        {"Install", [](C& c) { c.Install(); }, "firstOpen", "", {}},
        {"AppLaunch", [](C& c) { c.AppLaunch(); }, "gameOpened", "login", {}, "AppLaunch"},
        {"AppClosed", [](C& c) { c.AppClosed(); }, "gameClosed", "logout", {}},
        {"TutorialBegin",
         [](C& c) { c.TutorialBegin("MovementTutorial"); },
         "tutorialStarted",
         "tutorial_begin",
         {{"id", "MovementTutorial"}}},
        {"TutorialStepCompleted",
         [](C& c) { c.TutorialStepCompleted("TokenCollectTutorial", "3"); },
         "tutorialStepCompleted",
         "tutorial_step_complete",
         {{"id", "TokenCollectTutorial"}, {"stepId", "3"}}},
        {"TutorialEnd",
         [](C& c) { c.TutorialEnd("CashCollectTutorial"); },
         "tutorialCompleted",
         "tutorial_complete",
         {{"id", "CashCollectTutorial"}}},
        {"ScreenViewed",
         [](C& c) { c.ScreenViewed("map02", "map01"); },
         "screenViewed",
         "screen_viewed",
         {{"screenName", "map02"}, {"screenBefore", "map01"}}},
        {"ScreenViewed without a screen before",
         [](C& c) { c.ScreenViewed("map01", std::nullopt); },
         "screenViewed",
         "screen_viewed",
         {{"screenName", "map01"}, {"screenBefore", ""}}},
        {"DeviceUnlock",
         [](C& c) { c.DeviceUnlock("pc_map01_02", "Day", 8, 3, 1, "map01"); },
         "deviceUnlocked",
         "device_unlocked",
         {{"deviceId", "pc_map01_02"},
          {"dayState", "Day"},
          {"progressCount", "8"},
          {"numberOfDay", "3"},
          {"prestigeLevel", "1"},
          {"mapId", "map01"}}},
        {"DeviceUpgrade",
         [](C& c) { c.DeviceUpgrade("pc_map01_02", 2, 9, "Night", 3, 0, "map02"); },
         "deviceUpgrade",
         "device_upgrade",
         {{"deviceId", "pc_map01_02"},
          {"deviceLevel", "2"},
          {"totalProgressCount", "9"},
          {"dayState", "Night"},
          {"numberOfDay", "3"},
          {"prestigeLevel", "0"},
          {"mapId", "map02"}}},
        {"UnlockProgression",
         [](C& c) { c.UnlockProgression(5, 8, 1767225600123, 2, 0, "map01"); },
         "unlockProgression",
         "unlock_progression",
         {{"progressCount", "5"},
          {"totalProgressCount", "8"},
          {"timeStamp", "1767225600123"},
          {"numberOfDay", "2"},
          {"prestigeLevel", "0"},
          {"mapId", "map01"}}},
        {"UpgradeProgression",
         [](C& c) { c.UpgradeProgression(4, 9, 1767225600456, 2, 1, "map03"); },
         "upgradeProgression",
         "upgrade_progression",
         {{"progressCount", "4"},
          {"totalProgressCount", "9"},
          {"timeStamp", "1767225600456"},
          {"numberOfDay", "2"},
          {"prestigeLevel", "1"},
          {"mapId", "map03"}}},
        {"ZoneUnlock",
         [](C& c) { c.ZoneUnlock("zone_map01_02", 6, "Day", 1, 0, "map01"); },
         "zoneUnlocked",
         "zone_unlocked",
         {{"zoneId", "zone_map01_02"},
          {"totalProgressCount", "6"},
          {"dayState", "Day"},
          {"numberOfDay", "1"},
          {"prestigeLevel", "0"},
          {"mapId", "map01"}}},
        {"ZoneUnlockProgress",
         [](C& c) { c.ZoneUnlockProgress("zone_map01_02", 120, 40); },
         "zoneUnlockProgress",
         "zone_unlock_progress",
         {{"zoneId", "zone_map01_02"}, {"remainingUnlockMoney", "120"}, {"moneyInWallet", "40"}}},
        {"DeviceBroken",
         [](C& c) { c.DeviceBroken("pc_map01_03", 2, 75, 1767225600); },
         "deviceBroken",
         "device_broken",
         {{"deviceId", "pc_map01_03"},
          {"deviceLevel", "2"},
          {"moneyInWallet", "75"},
          {"deviceBrokenTimeStamp", "1767225600"}}},
        {"DeviceRepair",
         [](C& c) { c.DeviceRepair("pc_map01_03", 2, 1767225600, 1767225660, 30, "Day"); },
         "deviceRepair",
         "device_repair",
         {{"deviceId", "pc_map01_03"},
          {"deviceLevel", "2"},
          {"deviceBrokenTimeStamp", "1767225600"},
          {"deviceRepairTimeStamp", "1767225660"},
          {"moneyInWallet", "30"},
          {"dayState", "Day"}}},
        {"DeviceRepairProgress",
         [](C& c) { c.DeviceRepairProgress("pc_map01_03", 2, 50, 10); },
         "deviceRepairProgress",
         "device_repair_progress",
         {{"deviceId", "pc_map01_03"},
          {"deviceLevel", "2"},
          {"remainingRepairMoney", "50"},
          {"moneyInWallet", "10"}}},
        {"DeviceShutdown",
         [](C& c) { c.DeviceShutdown("pc_map01_03", "map01", 4, 1767225600789); },
         "deviceShutDown",
         "device_shut_down",
         {{"deviceId", "pc_map01_03"},
          {"mapId", "map01"},
          {"numberOfDay", "4"},
          {"timestamp", "1767225600789"}}},
        {"CenterProgress",
         [](C& c) { c.CenterProgress("pc_map01_03", 3, "zone_map01_02", 2, 90); },
         "centerProgress",
         "center_progress",
         {{"deviceId", "pc_map01_03"},
          {"deviceLevel", "3"},
          {"zoneId", "zone_map01_02"},
          {"remainingDeviceLevel", "2"},
          {"moneyInWallet", "90"}}},
        {"TokenCashout",
         [](C& c) { c.TokenCashout(20, 1, 2, 3, 200, 40, 500, "map01", "cash_map01", 0, "Day"); },
         "tokenCashout",
         "token_cashout",
         {{"redTokenCount", "20"},
          {"greenTokenCount", "1"},
          {"blueTokenCount", "2"},
          {"orangeTokenCount", "3"},
          {"moneyEarned", "200"},
          {"moneyInStack", "40"},
          {"moneyInWallet", "500"},
          {"mapId", "map01"},
          {"moneyId", "cash_map01"},
          {"numberOfDay", "0"},
          {"dayState", "Day"}}},
        {"TransferMoney",
         [](C& c) { c.TransferMoney(125, 125, 0, "cash_map01"); },
         "transferMoney",
         "transfer_money",
         {{"totalMoneyInStack", "125"},
          {"transferMoney", "125"},
          {"remainingMoneyInStack", "0"},
          {"moneyId", "cash_map01"}}},
        {"LostCustomer",
         [](C& c) { c.LostCustomer(480, "cash_map01", 1, 2); },
         "lostCustomer",
         "lost_customer",
         {{"moneyInWallet", "480"},
          {"moneyId", "cash_map01"},
          {"numberOfBrokenDevices", "1"},
          {"numberOfUnlockDevices", "2"}}},
        {"BadCustomerEntered",
         [](C& c) { c.BadCustomerEntered("3"); },
         "badCustomerEntered",
         "bad_customer_entered",
         {{"day", "3"}}},
        {"BadCustomerResult slapped",
         [](C& c) { c.BadCustomerResult(true); },
         "badCustomerResult",
         "bad_customer_result",
         {{"slapped", "True"}}},
        {"BadCustomerResult not slapped",
         [](C& c) { c.BadCustomerResult(false); },
         "badCustomerResult",
         "bad_customer_result",
         {{"slapped", "False"}}},
        {"EndOfDay",
         [](C& c) { c.EndOfDay(600, 20, 1, true, 14, 5, "map01", 3, 72); },
         "endOfDay",
         "end_of_day",
         {{"moneyInWallet", "600"},
          {"moneyInStack", "20"},
          {"numberOfDay", "1"},
          {"internetConnection", "True"},
          {"happyCustomer", "14"},
          {"sadCustomer", "5"},
          {"mapId", "map01"},
          {"notCollectedToken", "3"},
          {"energyConsumption", "72"}}},
        {"EndOfNight",
         [](C& c) { c.EndOfNight(600, 20, 2, false, "map01", 0, 18); },
         "endOfNight",
         "end_of_night",
         {{"moneyInWallet", "600"},
          {"moneyInStack", "20"},
          {"numberOfNight", "2"},
          {"internetConnection", "False"},
          {"mapId", "map01"},
          {"notCollectedToken", "0"},
          {"currentEnergy", "18"}}},
        {"EnergyCellCollect",
         [](C& c) { c.EnergyCellCollect(4, "DayTime", "map01"); },
         "energyCellCollect",
         "energy_cell_collect",
         {{"cellCount", "4"}, {"dayState", "DayTime"}, {"mapId", "map01"}}},
        {"EnergyCellLoad",
         [](C& c) { c.EnergyCellLoad(2, 150, 1, "map01", "NightTime"); },
         "energyCellLoad",
         "energy_cell_load",
         {{"loadCount", "2"},
          {"afterLoading", "150"},
          {"numberOfDay", "1"},
          {"mapId", "map01"},
          {"dayState", "NightTime"}}},
        {"GatchaMachineUsed",
         [](C& c) { c.GatchaMachineUsed(7); },
         "gatchaMachineUsed",
         "gatcha_machine_used",
         {{"gatchaTokenCount", "7"}}},
        {"InterstitialLifecycle",
         [](C& c) { c.InterstitialLifecycle("inter-unit", "AdLoadFailed", "No fill"); },
         "interstitialLifecycle",
         "interstitial_lifecycle",
         {{"id", "inter-unit"}, {"state", "AdLoadFailed"}, {"errorInfo", "No fill"}}},
        {"RVLifecycle",
         [](C& c) { c.RVLifecycle("rv-unit", "AdReceivedReward", "no error"); },
         "rvLifecycle",
         "rv_lifecycle",
         {{"id", "rv-unit"}, {"state", "AdReceivedReward"}, {"errorInfo", "no error"}}},
        {"AdsStart",
         [](C& c) { c.AdsStart("Rewarded", "map01", 1767225601000); },
         "adsStart",
         "ads_start",
         {{"adType", "Rewarded"}, {"mapId", "map01"}, {"timeStamp", "1767225601000"}}},
        {"AdsReturned",
         [](C& c) { c.AdsReturned(1767225603000); },
         "adsReturned",
         "ads_returned",
         {{"timeStamp", "1767225603000"}}},
        {"RvRewardClaim",
         [](C& c) { c.RvRewardClaim("CashMultiplier", "map01", 3, 2, 1767225604000); },
         "rvRewardClaim",
         "rv_reward_claim",
         {{"adPlacement", "CashMultiplier"},
          {"mapId", "map01"},
          {"tRvInSession", "3"},
          {"tPlacementInSession", "2"},
          {"timestamp", "1767225604000"}}},
        {"OfferClaim",
         [](C& c) { c.OfferClaim("RewardedVideo", "pc_map01_04", "Night", 120, 9, "map01"); },
         "offerClaim",
         "offer_claim",
         {{"claimType", "RewardedVideo"},
          {"rewardType", "pc_map01_04"},
          {"dayState", "Night"},
          {"moneyInWallet", "120"},
          {"gemInWallet", "9"},
          {"mapId", "map01"}}},
        {"BoosterClaim",
         [](C& c) { c.BoosterClaim("Magnet", "gem", "Day", 4); },
         "boosterClaimed",
         "booster_claimed",
         {{"boosterType", "Magnet"}, {"claimType", "gem"}, {"dayState", "Day"}, {"gemInWallet", "4"}}},
        {"HelperUnlock",
         [](C& c) { c.HelperUnlock("TokenHelper", "Day", 2, "Gem"); },
         "helperUnlocked",
         "helper_unlocked",
         {{"helperId", "TokenHelper"}, {"dayState", "Day"}, {"numberOfDay", "2"}, {"claimType", "Gem"}}},
        {"GamerRoadClaim",
         [](C& c) { c.GamerRoadClaim("Premium", 4, 5); },
         "gamerRoadClaimed",
         "gamer_road_claimed",
         {{"rewardType", "Premium"}, {"rewardLevel", "4"}, {"gamerRoadLevel", "5"}}},
        {"PlayerAbilityProgress",
         [](C& c) { c.PlayerAbilityProgress(3, 2, 40); },
         "playerAbilityProgress",
         "player_ability_progress",
         {{"playerLevel", "3"}, {"remainingPlayerLevel", "2"}, {"playerCoinAmount", "40"}}},
        {"PlayerAbilityClaim",
         [](C& c) { c.PlayerAbilityClaim(4, 6, "map02", 9); },
         "playerAbilityClaimed",
         "player_ability_claimed",
         {{"playerLevel", "4"}, {"centerLevel", "6"}, {"mapId", "map02"}, {"numberOfDay", "9"}}},
        {"SkinOpen",
         [](C& c) { c.SkinOpen("skin_pirate"); },
         "skinOpened",
         "skin_opened",
         {{"openedSkin", "skin_pirate"}}},
        {"SkinActivate",
         [](C& c) { c.SkinActivate("Pirate"); },
         "skinActivated",
         "skin_activated",
         {{"activatedSkin", "Pirate"}}},
        {"ButtonClick",
         [](C& c) { c.ButtonClick("ShopButton", true, "City Center", "Day"); },
         "buttonClick",
         "button_click",
         {{"buttonName", "ShopButton"},
          {"isThereAlert", "True"},
          {"mapId", "City Center"},
          {"dayState", "Day"}}},
        {"SoundOnOff",
         [](C& c) { c.SoundOnOff(false, 1767225600); },
         "soundOnOff",
         "sound_on_off",
         {{"soundState", "False"}, {"timeStamp", "1767225600"}}},
        {"MusicOnOff",
         [](C& c) { c.MusicOnOff(true, 1767225601); },
         "musicOnOff",
         "music_on_off",
         {{"musicState", "True"}, {"timeStamp", "1767225601"}}},
        {"HapticOnoff",
         [](C& c) { c.HapticOnoff(false, 1767225602); },
         "hapticOnOff",
         "haptic_on_off",
         {{"hapticState", "False"}, {"timeStamp", "1767225602"}}},
        {"NotificationPermission",
         [](C& c) { c.NotificationPermission("Granted", "AfterDailyGift"); },
         "notificationPermission",
         "notification_permission",
         {{"response", "Granted"}, {"requestPoint", "AfterDailyGift"}}},
        {"AppFocus",
         [](C& c) { c.AppFocus(true, 1767225600001); },
         "appFocus",
         "app_focus",
         {{"onAppFocus", "True"}, {"timeStamp", "1767225600001"}}},
        {"AppBackground",
         [](C& c) { c.AppBackground(false, 1767225600002); },
         "appBackground",
         "app_background",
         {{"onAppBackground", "False"}, {"timeStamp", "1767225600002"}}},
        // Shop products: one event without parameters to each service, the attribution event with
        // the product's own token.
        {"ShopGem1", [](C& c) { c.ShopGem1(); }, "gem1", "gem_1", {}, "ShopGem1"},
        {"ShopGem2", [](C& c) { c.ShopGem2(); }, "gem2", "gem_2", {}, "ShopGem2"},
        {"ShopGem3", [](C& c) { c.ShopGem3(); }, "gem3", "gem_3", {}, "ShopGem3"},
        {"ShopGem4", [](C& c) { c.ShopGem4(); }, "gem4", "gem_4", {}, "ShopGem4"},
        {"ShopGem5", [](C& c) { c.ShopGem5(); }, "gem5", "gem_5", {}, "ShopGem5"},
        {"ShopGem6", [](C& c) { c.ShopGem6(); }, "gem6", "gem_6", {}, "ShopGem6"},
        {"ShopSuperStarterPack",
         [](C& c) { c.ShopSuperStarterPack(); },
         "superStarterPack",
         "super_starter_pack",
         {},
         "ShopSuperStarterPack"},
        {"ShopStandartPack",
         [](C& c) { c.ShopStandartPack(); },
         "standardPack",
         "standard_pack",
         {},
         "ShopStandartPack"},
        {"ShopStarterPack",
         [](C& c) { c.ShopStarterPack(); },
         "starterPack",
         "starter_pack",
         {},
         "ShopStarterPack"},
        {"ShopGamerRoadPremium",
         [](C& c) { c.ShopGamerRoadPremium(); },
         "gamerRoadPremium",
         "gamer_road_premium",
         {},
         "ShopGamerRoadPremium"},
        {"ShopNoAds", [](C& c) { c.ShopNoAds(); }, "noAds", "no_ads", {}, "ShopNoAds"},
        {"ShopSpecialPack",
         [](C& c) { c.ShopSpecialPack(); },
         "specialPack",
         "special_pack",
         {},
         "ShopSpecialPack"},
        {"ShopRobot", [](C& c) { c.ShopRobot(); }, "robot", "robot", {}, "ShopRobot"},
        {"ShopPlayerBoosterPack",
         [](C& c) { c.ShopPlayerBoosterPack(); },
         "playerBoosterPack",
         "player_booster_pack",
         {},
         "ShopPlayerBoosterPack"},
        {"ShopNoAds24Hours",
         [](C& c) { c.ShopNoAds24Hours(); },
         "noAds24Hours",
         "noads_24hours",
         {},
         "ShopNoAds24Hours"},
        {"ShopRobot3Days",
         [](C& c) { c.ShopRobot3Days(); },
         "robot3Days",
         "robot_3days",
         {},
         "ShopRobot3Days"},
        {"ShopFirstDayRush",
         [](C& c) { c.ShopFirstDayRush(); },
         "firstDayRush",
         "first_day_rush",
         {},
         "ShopFirstDayRush"},
        {"ShopFirstDayBundle",
         [](C& c) { c.ShopFirstDayBundle(); },
         "firstDayBundle",
         "first_day_bundle",
         {},
         "ShopFirstDayBundle"},
        {"ShopSuperStarterPackWoNoads",
         [](C& c) { c.ShopSuperStarterPackWoNoads(); },
         "superStarterPackWoNoads",
         "super_starter_pack_wonoads",
         {},
         "ShopSuperStarterPackWoNoads"},
        {"ShopSuperStarterPackWoRobot",
         [](C& c) { c.ShopSuperStarterPackWoRobot(); },
         "superStarterPackWoRobot",
         "super_starter_pack_worobot",
         {},
         "ShopSuperStarterPackWoRobot"},
        {"ShopStandardPackWoNoads",
         [](C& c) { c.ShopStandardPackWoNoads(); },
         "standardPackWoNoads",
         "standard_pack_wonoads",
         {},
         "ShopStandardPackWoNoads"},
        {"ShopStandardPackWoRobot",
         [](C& c) { c.ShopStandardPackWoRobot(); },
         "standardPackWoRobot",
         "standard_pack_worobot",
         {},
         "ShopStandardPackWoRobot"},
        {"ShopSpecialPackWoRobot",
         [](C& c) { c.ShopSpecialPackWoRobot(); },
         "specialPackWoRobot",
         "special_pack_worobot",
         {},
         "ShopSpecialPackWoRobot"},
        {"ShopStarterPackWoNoads",
         [](C& c) { c.ShopStarterPackWoNoads(); },
         "starterPackWoNoads",
         "starter_pack_wonoads",
         {},
         "ShopStarterPackWoNoads"},
        {"ShopNoAds24HoursOffer",
         [](C& c) { c.ShopNoAds24HoursOffer(); },
         "noAds24HoursOffer",
         "noads_24hours_offer",
         {},
         "ShopNoAds24HoursOffer"},
        {"ShopFasterPack",
         [](C& c) { c.ShopFasterPack(); },
         "fasterPack",
         "faster_pack",
         {},
         "ShopFasterPack"},
        {"ShopNoAds2ndOffer",
         [](C& c) { c.ShopNoAds2ndOffer(); },
         "noAds2ndOffer",
         "noads_2nd_offer",
         {},
         "ShopNoAds2ndOffer"},
        {"ShopNoAds3rdOffer",
         [](C& c) { c.ShopNoAds3rdOffer(); },
         "noAds3rdOffer",
         "noads_3rd_offer",
         {},
         "ShopNoAds3rdOffer"},
        {"ShopNoAds4thOffer",
         [](C& c) { c.ShopNoAds4thOffer(); },
         "noAds4thOffer",
         "noads_4th_offer",
         {},
         "ShopNoAds4thOffer"},
        {"ShopSpecialNoAds",
         [](C& c) { c.ShopSpecialNoAds(); },
         "specialNoAds",
         "special_noads",
         {},
         "ShopSpecialNoAds"},
        {"ShopSpecialMegaPack",
         [](C& c) { c.ShopSpecialMegaPack(); },
         "specialMegaPack",
         "special_mega_pack",
         {},
         "ShopSpecialMegaPack"},
        {"ShopLootBox", [](C& c) { c.ShopLootBox(); }, "lootBox", "lootbox", {}, "ShopLootBox"},
    };
}

TEST_F(CatalogueTest, EveryOperationSendsItsEventWithItsKeysInOrderAndTheirTexts) {
    // Expected tokens are looked up in the settings instead of being repeated here, so replacing a
    // token in the content leaves this test valid.
    const QuorVella::AnalyticsSettings settings = QuorVella::AnalyticsSettings::Load();
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.label);
        // One world serves all the rows and its lists keep growing. The three counts are taken
        // before the call, so that each row is judged by what it adds.
        const size_t cloudSeen = _world->Sent("cloud").size();
        const size_t attributionSeen = _world->Sent("attribution").size();
        const size_t seen = _world->Sent("live_ops").size();
        row.call(Catalogue());
        // This steps the world until the event has arrived. The cloud and attribution lists are
        // read after it, once the call has had its full effect.
        const std::vector<SentAnalytics> arrived = LiveOpsSince(seen);
        // A wrong count ends the whole test here, since the next lines index the first element. A
        // wrong name or text fails the row and lets the loop go on.
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_EQ(arrived[0].name, row.liveOps);
        EXPECT_EQ(arrived[0].properties, row.properties);
        // The value is a field apart from the properties. Among the operations tested here, a
        // purchase's second event is the one that fills it.
        EXPECT_FALSE(arrived[0].value.has_value());

        const std::vector<SentAnalytics> cloud = _world->Sent("cloud");
        if (std::string(row.cloud).empty()) {
            // An unchanged count proves that the operation stayed away from this receiver. Install
            // is the row without a cloud event.
            EXPECT_EQ(cloud.size(), cloudSeen);
        } else {
            ASSERT_EQ(cloud.size(), cloudSeen + 1);
            EXPECT_EQ(cloud.back().name, row.cloud);
            EXPECT_EQ(cloud.back().properties, row.properties);
        }
        const std::vector<SentAnalytics> attribution = _world->Sent("attribution");
        if (std::string(row.attribution).empty()) {
            EXPECT_EQ(attribution.size(), attributionSeen);
        } else {
            ASSERT_EQ(attribution.size(), attributionSeen + 1);
            // Each attribution event in this table has the same name, so the token is what tells
            // one operation from another.
            EXPECT_EQ(attribution.back().name, "TrackEvent");
            EXPECT_EQ(attribution.back().Token(), settings.TokenOf(row.attribution));
        }
    }
}

TEST_F(CatalogueTest, AnEventWithoutPropertiesArrivesWithEmptyMetadataNoValueAndTheTimeItWasSent) {
    // Fixes the clock so that the timestamp in the stored event can be compared exactly.
    Engine::WallClock::SetUtcNowMs(1767225612345);
    Catalogue().LogCustomLiveOpsEvent("plainEvent");
    _world->StepUntilArrived();
    const auto lines = _world->LiveOps("plainEvent");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].properties.empty());
    EXPECT_FALSE(lines[0].value.has_value());
    // Reads the service's own events file, because the timestamp and the id are checked in the raw
    // JSON. The file holds one JSON object per line, and this test sends one event, so the first
    // line is the right one.
    std::ifstream file(Backend::LiveOpsService::EventsFileIn(_world->Folder().string()));
    std::string   text;
    std::getline(file, text);
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["timestamp"], 1767225612345);
    // Passes both when the id is absent and when it is present as null. The contains check comes
    // first so that a missing key is not looked up.
    EXPECT_FALSE(json.contains("id") && !json["id"].is_null());
}

// A purchase reports "inAppPurchase" and then "purchaseCompleted" with the USD amount in cents.
struct PurchaseCase {
    // Empty when the price in dollars is not known. The other two fields give the texts expected
    // for it, as a property and as the cents.
    std::optional<double> amountInUsd;
    const char*           amountText;
    const char*           cents;
};

TEST_F(CatalogueTest, APurchaseSendsBothEventsWithTheUsdCentsAsTheSecondsValue) {
    // Fractions of a cent are cut, not rounded: 1.999 gives 199.9 and so "199", and 12.5 gives
    // "1250". A missing amount leaves the property as an empty text but makes the cents "0".
    const PurchaseCase cases[] = {{1.999, "1.999", "199"}, {std::nullopt, "", "0"}, {12.5, "12.5", "1250"}};
    for (const PurchaseCase& purchase : cases) {
        SCOPED_TRACE(purchase.cents);
        const size_t seen = _world->Sent("live_ops").size();
        // The receipt is passed in but has no entry in the expected list below, so the exact
        // comparison would catch it being sent. The missing tenth argument arrives as an empty
        // "signature".
        Catalogue().InAppPurchase(4.99, "EUR", "gem_1", purchase.amountInUsd, "Gem Pack", "receipt-not-sent",
                                  "sku.gem1", "GooglePlay", "tx-1", std::nullopt, "Shop");
        const std::vector<SentAnalytics> arrived = LiveOpsSince(seen);
        // One call produces two events with identical properties. They differ in their names and
        // in the value, which the second alone carries, so their order matters to the checks that
        // follow.
        ASSERT_EQ(arrived.size(), 2u);
        const Properties expected{{"amount", "4.99"},
                                  {"currency", "EUR"},
                                  {"id", "gem_1"},
                                  {"amountInUsd", purchase.amountText},
                                  {"productName", "Gem Pack"},
                                  {"sku", "sku.gem1"},
                                  {"store", "GooglePlay"},
                                  {"transaction_id", "tx-1"},
                                  {"signature", ""},
                                  {"source", "Shop"}};
        EXPECT_EQ(arrived[0].name, "inAppPurchase");
        EXPECT_EQ(arrived[0].properties, expected);
        EXPECT_FALSE(arrived[0].value.has_value());
        EXPECT_EQ(arrived[1].name, "purchaseCompleted");
        EXPECT_EQ(arrived[1].properties, expected);
        // The value is compared as text, because that is the form in which it arrives.
        EXPECT_EQ(arrived[1].value, std::optional<std::string>(purchase.cents));
        // No cloud event; the attribution purchase in the purchase's own currency.
        EXPECT_TRUE(_world->Sent("cloud").empty());
        // This list holds the purchases of earlier rounds as well, so the last entry belongs to
        // the current one.
        const auto attribution = _world->Sent("attribution");
        ASSERT_FALSE(attribution.empty());
        // A missing token becomes "?" so that the comparison fails with readable text instead of
        // throwing. The revenue stays at 4.99 EUR and is not converted into the dollar amount used
        // for live-ops.
        EXPECT_EQ(attribution.back().detail,
                  QuorVella::AnalyticsSettings::Load().TokenOf("InAppPurchase").value_or("?") +
                      " revenue=4.99 EUR transaction=tx-1 product=Gem Pack");
    }
}

TEST_F(CatalogueTest, TheCentsTruncateTowardZeroAndStayWithinTheirRange) {
    using Lirra::Analytics::AnalyticsSystem;
    // -1.999 is -199.9 cents. Truncation gives -199, where rounding down would give -200.
    EXPECT_EQ(AnalyticsSystem::UsdCents(-1.999), "-199");
    EXPECT_EQ(AnalyticsSystem::UsdCents(0.009), "0");
    // 1e12 dollars are 1e14 cents, far beyond 32 bits. The result is held at the largest 32-bit
    // value, and the line below at the smallest.
    EXPECT_EQ(AnalyticsSystem::UsdCents(1e12), "2147483647");
    EXPECT_EQ(AnalyticsSystem::UsdCents(-1e12), "-2147483648");
    // NaN needs a case of its own: each ordering comparison with it is false, so a range check
    // would let it through, and converting it to an integer is undefined.
    EXPECT_EQ(AnalyticsSystem::UsdCents(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(AnalyticsSystem::UsdCents(std::nullopt), "0");
}

TEST_F(CatalogueTest, AnAdImpressionSendsTheRevenueAsAmount) {
    // The call reaches the three receivers in three shapes, each checked below: texts for
    // live-ops, typed parameters for the cloud and a revenue record for attribution.
    Catalogue().AdImpression("REWARDED", "SimNetwork", "AdMediation", "rv-unit", "USD", 0.0125,
                             "CashMultiplier");
    _world->StepUntilArrived();
    const auto lines = _world->LiveOps("adImpression");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].properties, (Properties{{"adFormat", "REWARDED"},
                                               {"adSource", "SimNetwork"},
                                               {"adPlatform", "AdMediation"},
                                               {"adUnitName", "rv-unit"},
                                               {"currency", "USD"},
                                               {"amount", "0.0125"},
                                               {"placement", "CashMultiplier"}}));
    // The cloud service's own ad event, the revenue kept a number; the revenue to attribution.
    ASSERT_EQ(Sdk::CloudAnalyticsPlatform::Events().size(), 1u);
    // Read from the platform directly, because SentAnalytics holds properties as texts and would
    // hide whether the revenue stayed a number.
    const Sdk::AnalyticsEvent& cloud = Sdk::CloudAnalyticsPlatform::Events()[0];
    EXPECT_EQ(cloud.Name, "ad_impression");
    // The keys are not simply the live-ops keys in another spelling: the revenue is "amount" there
    // and "value" here. It is given as a double, so a revenue sent as text would not compare
    // equal.
    const std::vector<Sdk::AnalyticsParameter> expected{{"ad_format", std::string("REWARDED")},
                                                        {"ad_source", std::string("SimNetwork")},
                                                        {"ad_platform", std::string("AdMediation")},
                                                        {"ad_unit_name", std::string("rv-unit")},
                                                        {"currency", std::string("USD")},
                                                        {"value", 0.0125},
                                                        {"placement", std::string("CashMultiplier")}};
    EXPECT_EQ(cloud.Parameters, expected);
    ASSERT_EQ(Sdk::AttributionPlatform::AdRevenues().size(), 1u);
    // The first field is "ad_mediation", although the call passed "AdMediation": attribution gets
    // a source name of its own. The network, the unit and the placement are handed on unchanged.
    const Sdk::AttributionAdRevenue& revenue = Sdk::AttributionPlatform::AdRevenues()[0];
    EXPECT_EQ(revenue, (Sdk::AttributionAdRevenue{"ad_mediation", 0.0125, "USD", "SimNetwork", "rv-unit",
                                                  "CashMultiplier"}));
}

TEST_F(CatalogueTest, UserPropertiesSetOneLiveOpsCustomPropertyEach) {
    Catalogue().SetUserPropertyNoAdsOwner(true);
    Catalogue().SetUserPropertyRobotOwner(false);
    Catalogue().SetUserPropertyCurrentMap("2");
    _world->StepUntilArrived();
    // Properties are kept per user, so they are looked up under the id the world signed in with.
    // The optional is asserted before it is read, because a user without a record has none.
    const auto properties = _world->service->PropertiesOf(TestSupport::AnalyticsWorld::UserId);
    ASSERT_TRUE(properties.has_value());
    const Backend::LiveOpsService::Properties expected{
        {"noAdsOwned", "True"}, {"robotOwned", "False"}, {"currentMap", "2"}};
    EXPECT_EQ(properties->Custom, expected);
    EXPECT_TRUE(_world->Sent("live_ops").empty()) << "a property is no event";
    const Engine::Dictionary<std::string, std::string> cloud{
        {"no_ads_owned", "True"}, {"robot_owned", "False"}, {"current_map", "2"}};
    // Comparing the keys catches a property too many or too few, and the loop then compares the
    // values one by one. GetValueOrDefault turns a missing key into a failed comparison that names
    // the key.
    EXPECT_EQ(Sdk::CloudAnalyticsPlatform::UserProperties().Keys(), cloud.Keys());
    for (const auto& [key, value] : cloud) {
        EXPECT_EQ(Sdk::CloudAnalyticsPlatform::UserProperties().GetValueOrDefault(key), value) << key;
    }
}

TEST_F(CatalogueTest, ASendThatFailsIsLoggedOnceAndDroppedWhileTheNextOneArrives) {
    _world->transport->SetOffline(true);
    Catalogue().LostCustomer(10, "cash_map01", 0, 1);
    // The world is stepped while still offline, so the first send has failed before the connection
    // returns. Without this step it could be delivered after all.
    _world->StepUntilArrived();
    _world->transport->SetOffline(false);
    Catalogue().BadCustomerEntered("1");
    _world->StepUntilArrived();

    // Exactly one error shows that the failure was reported once. That the event is missing from
    // the arrived list afterwards shows that it was not sent again later.
    EXPECT_EQ(_logger->Count(MetaKit::LogSeverity::Error), 1u);
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error, "'lostCustomer' was not sent"));
    const auto arrived = _world->Sent("live_ops");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].name, "badCustomerEntered");
    const auto& figures = Lirra::Analytics::AnalyticsRunFigures::Current();
    // The figures count what arrived and not what was called, so two calls give one event and one
    // name. They are reached through a static accessor, and the test relies on them starting
    // empty.
    EXPECT_EQ(figures.liveOpsEvents, 1);
    EXPECT_EQ(figures.liveOpsNames, std::vector<std::string>{"badCustomerEntered"});
}

TEST_F(CatalogueTest, TheRunFiguresKeepEachNameOnceInTheOrderItFirstArrived) {
    Catalogue().AppLaunch();
    Catalogue().BadCustomerResult(true);
    // The second launch raises the counts but must not add its name again. The four calls give
    // four live-ops and four cloud events but three names.
    Catalogue().AppLaunch();
    Catalogue().AppClosed();
    _world->StepUntilArrived();
    const auto& figures = Lirra::Analytics::AnalyticsRunFigures::Current();
    EXPECT_EQ(figures.liveOpsEvents, 4);
    EXPECT_EQ(figures.cloudEvents, 4);
    // Of these operations AppLaunch is the one with an attribution token, and it is called twice.
    EXPECT_EQ(figures.attributionEvents, 2);
    EXPECT_EQ(figures.liveOpsNames,
              (std::vector<std::string>{"gameOpened", "badCustomerResult", "gameClosed"}));
}

TEST_F(CatalogueTest, TheShutdownSendsTheAppClosedEventsAndTheSystemIsReadyOnceBuilt) {
    // Holds although nothing initialized the catalogue itself: SetUp awaits the live-ops system,
    // and the catalogue is ready from construction.
    EXPECT_TRUE(Catalogue().IsInitialized());
    EXPECT_EQ(Catalogue().Name(), "AnalyticsSystem");
    // Awaiting the shutdown is not enough to see the event at the service, so the world is stepped
    // afterwards as for any other send.
    TestSupport::Await(Catalogue().ShutdownAsync());
    _world->StepUntilArrived();
    EXPECT_EQ(_world->LiveOps("gameClosed").size(), 1u);
}

TEST_F(CatalogueTest, TheDayStateFollowsTheClockInBothSpellings) {
    // Both functions are static and read this shared state at the moment of the call. Operations
    // take the text from their caller, and the table uses both spellings: "Day" for DeviceUnlock,
    // "DayTime" for EnergyCellCollect. Swapping the functions would therefore change the reported
    // values.
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::DayTime;
    EXPECT_EQ(CustomGameAnalyticsSystem::DayState(), "Day");
    EXPECT_EQ(CustomGameAnalyticsSystem::DayTimeState(), "DayTime");
    QuorVella::DayNightCycle::CurrentTimeState = QuorVella::DayNightEnum::NightTime;
    EXPECT_EQ(CustomGameAnalyticsSystem::DayState(), "Night");
    EXPECT_EQ(CustomGameAnalyticsSystem::DayTimeState(), "NightTime");
}

TEST_F(CatalogueTest, WithoutTheSettingsTheLaunchStillReachesLiveOpsAndCloudAndTheGapIsLoggedOnce) {
    // The file is removed after the catalogue was built, and the launch still notices the gap. The
    // settings are therefore read when an attribution event first needs them, not in the
    // constructor.
    std::filesystem::remove(_content / "resources" / "AnalyticsSettings.json");
    Catalogue().AppLaunch();
    Catalogue().AppLaunch();
    _world->StepUntilArrived();
    EXPECT_EQ(_world->LiveOps("gameOpened").size(), 2u);
    EXPECT_EQ(_world->Sent("cloud").size(), 2u);
    EXPECT_TRUE(_world->Sent("attribution").empty());
    // Two launches lack their token but leave one error, so the failed load is remembered and not
    // reported on each call.
    EXPECT_EQ(_logger->Count(MetaKit::LogSeverity::Error), 1u);
    EXPECT_TRUE(_logger->Contains(MetaKit::LogSeverity::Error, "AnalyticsSettings"));
}

TEST_F(CatalogueTest, TheCatalogueNeedsAllFourCollaborators) {
    // A missing collaborator is refused in the constructor, so the error appears where the
    // catalogue is built and not at some later event. The namespace-free name means the game's
    // catalogue, not the class of the same name in Lirra::Analytics.
    EXPECT_THROW(CustomGameAnalyticsSystem(_world->liveOps, nullptr, _world->attribution, _logger),
                 Engine::ArgumentNullException);
    EXPECT_THROW(CustomGameAnalyticsSystem(nullptr, _world->cloud, _world->attribution, _logger),
                 Engine::ArgumentNullException);
}

// The template's own subclass adds attribution events under its placeholder tokens and one event.
TEST_F(CatalogueTest, TheTemplatesExampleSubclassAddsItsAttributionEventsAndItsCoinEvent) {
    // Shares the world's services with the game's catalogue, so what it sends lands in the same
    // lists. The full qualification is needed because both classes have the same name.
    Lirra::Analytics::CustomGameAnalyticsSystem example(_world->liveOps, _world->cloud, _world->attribution,
                                                        _logger);
    example.AppLaunch();
    example.TutorialBegin("MovementTutorial");
    example.TutorialStepCompleted("MovementTutorial", "1");
    example.TutorialEnd("MovementTutorial");
    example.CoinsCollected(12);
    _world->StepUntilArrived();
    std::vector<std::string> liveOps;
    for (const SentAnalytics& entry : _world->Sent("live_ops")) {
        liveOps.push_back(entry.name);
    }
    // AppLaunch is "gameStarted" here and "gameOpened" in the game's catalogue, so code that reads
    // these events has to know which class sent them.
    EXPECT_EQ(liveOps, (std::vector<std::string>{"gameStarted", "tutorialStarted", "tutorialStepCompleted",
                                                 "tutorialCompleted", "coinsCollected"}));
    const auto cloud = _world->Sent("cloud");
    ASSERT_EQ(cloud.size(), 5u);
    // The coin event reaches the cloud without properties, although the call passed 12.
    EXPECT_EQ(cloud.back().name, "coinsCollected");
    EXPECT_TRUE(cloud.back().properties.empty());
    std::vector<std::string> tokens;
    for (const SentAnalytics& entry : _world->Sent("attribution")) {
        // For a plain event the detail is the token alone. A purchase appends its revenue,
        // transaction and product to it.
        tokens.push_back(entry.detail);
    }
    using Example = Lirra::Analytics::CustomGameAnalyticsSystem;
    // Three of the five calls carry a token. TutorialEnd and CoinsCollected send no attribution
    // event, which the exact comparison confirms.
    EXPECT_EQ(tokens, (std::vector<std::string>{Example::AppLaunchToken, Example::TutorialBeginToken,
                                                Example::TutorialStepCompletedToken}));
}

// A bought store item chooses its product event by its id among the seller's list: the store's
// cards know twenty-five ids, the bundle popups the first fourteen.
struct ProductCase {
    // The id by which the shop knows the item. It can differ from both event names:
    // "permanent_robot" is reported as "robot" to live-ops and cloud alike.
    const char* storeItemId;
    const char* cloud;
    const char* liveOps;
    const char* token;  // the operation whose token the attribution event carries
    // True for the first fourteen rows. The sellers share one ordered list and differ in how much
    // of it they use, so this flag follows from the row's position.
    bool        popupOffers;
};

TEST_F(CatalogueTest, EachStoreItemIdSendsItsProductEventThroughTheSellersThatKnowIt) {
    using QuorVella::ShopPurchaseAnalytics;
    // The row order mirrors the rule under test. A product that the popups should know has to
    // stand within the first fourteen of the list, and adding one at the end makes it known to the
    // store's cards alone.
    const ProductCase rows[] = {
        {"gem_1", "gem_1", "gem1", "ShopGem1", true},
        {"gem_2", "gem_2", "gem2", "ShopGem2", true},
        {"gem_3", "gem_3", "gem3", "ShopGem3", true},
        {"gem_4", "gem_4", "gem4", "ShopGem4", true},
        {"gem_5", "gem_5", "gem5", "ShopGem5", true},
        {"gem_6", "gem_6", "gem6", "ShopGem6", true},
        {"super_starter_pack", "super_starter_pack", "superStarterPack", "ShopSuperStarterPack", true},
        {"standard_pack", "standard_pack", "standardPack", "ShopStandartPack", true},
        {"starter_pack", "starter_pack", "starterPack", "ShopStarterPack", true},
        {"gamer_road", "gamer_road_premium", "gamerRoadPremium", "ShopGamerRoadPremium", true},
        {"no_ads", "no_ads", "noAds", "ShopNoAds", true},
        {"special_pack", "special_pack", "specialPack", "ShopSpecialPack", true},
        {"permanent_robot", "robot", "robot", "ShopRobot", true},
        {"player_booster_pack", "player_booster_pack", "playerBoosterPack", "ShopPlayerBoosterPack", true},
        {"noads_24_hours", "noads_24hours", "noAds24Hours", "ShopNoAds24Hours", false},
        {"robot_3_days", "robot_3days", "robot3Days", "ShopRobot3Days", false},
        {"first_day_rush", "first_day_rush", "firstDayRush", "ShopFirstDayRush", false},
        {"first_day_bundle", "first_day_bundle", "firstDayBundle", "ShopFirstDayBundle", false},
        {"super_starter_pack_withoutnoads", "super_starter_pack_wonoads", "superStarterPackWoNoads",
         "ShopSuperStarterPackWoNoads", false},
        {"super_starter_pack_withoutrobot", "super_starter_pack_worobot", "superStarterPackWoRobot",
         "ShopSuperStarterPackWoRobot", false},
        {"standard_pack_withoutnoads", "standard_pack_wonoads", "standardPackWoNoads",
         "ShopStandardPackWoNoads", false},
        {"standard_pack_withoutrobot", "standard_pack_worobot", "standardPackWoRobot",
         "ShopStandardPackWoRobot", false},
        {"special_pack_withoutrobot", "special_pack_worobot", "specialPackWoRobot", "ShopSpecialPackWoRobot",
         false},
        {"starter_pack_withoutnoads", "starter_pack_wonoads", "starterPackWoNoads", "ShopStarterPackWoNoads",
         false},
        {"no_ads_24_hours_offer", "noads_24hours_offer", "noAds24HoursOffer", "ShopNoAds24HoursOffer", false},
    };
    const QuorVella::AnalyticsSettings settings = QuorVella::AnalyticsSettings::Load();
    for (const ProductCase& row : rows) {
        SCOPED_TRACE(row.storeItemId);
        // The second argument limits how many leading products are searched. The result is a
        // pointer to a member function of the catalogue, or null when the id is not among them.
        const ShopPurchaseAnalytics::ProductEvent card =
            ShopPurchaseAnalytics::ProductEventOf(row.storeItemId, ShopPurchaseAnalytics::StoreItemProducts);
        // Checked before the call further down, because calling through a null member pointer is
        // undefined.
        ASSERT_NE(card, nullptr);
        const ShopPurchaseAnalytics::ProductEvent popup =
            ShopPurchaseAnalytics::ProductEventOf(row.storeItemId, ShopPurchaseAnalytics::PopupOfferProducts);
        // Where both sellers know the id they must give the same operation, so a product is
        // reported alike wherever it was bought. For "noads_24_hours", fifteenth in the list, the
        // popup's result must be null.
        EXPECT_EQ(popup, row.popupOffers ? card : nullptr);

        const size_t seen = _world->Sent("live_ops").size();
        (Catalogue().*card)();
        // Calling the operation shows that the pointer leads to the right events and not merely to
        // some operation.
        const std::vector<SentAnalytics> arrived = LiveOpsSince(seen);
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_EQ(arrived[0].name, row.liveOps);
        EXPECT_TRUE(arrived[0].properties.empty());
        const std::vector<SentAnalytics> cloud = _world->Sent("cloud");
        ASSERT_FALSE(cloud.empty());
        EXPECT_EQ(cloud.back().name, row.cloud);
        EXPECT_TRUE(cloud.back().properties.empty());
        const std::vector<SentAnalytics> attribution = _world->Sent("attribution");
        ASSERT_FALSE(attribution.empty());
        // The token is found under the operation's name, not under the store id or an event name.
        EXPECT_EQ(attribution.back().Token(), settings.TokenOf(row.token));
    }
    // Exact, case-sensitive ids only.
    for (const char* id : {"Gem_1", "gem_1 ", "robot_3days", "lootbox", ""}) {
        // The near misses are chosen to catch loose matching: a different case, a trailing space,
        // and event names used as ids. "robot_3days" is the cloud name of the item whose id is
        // "robot_3_days", and "lootbox" has an operation in the catalogue but no store id in this
        // list.
        EXPECT_EQ(ShopPurchaseAnalytics::ProductEventOf(id, ShopPurchaseAnalytics::StoreItemProducts),
                  nullptr)
            << id;
    }
}

// Builds an item sold for real money. What marks it as such is the sku, here equal to the id; the
// test below clears it to get an item paid in the game's own currency. No dollar price is set.
MetaKit::EconomyStoreItem PaidItem(const char* id) {
    MetaKit::EconomyStoreItem item;
    item.Id = id;
    item.Name = std::string("Item ") + id;
    item.Cost.Sku = id;
    item.Cost.LocalizedPrice = 4.99;
    item.Cost.IsoCurrencyCode = "EUR";
    return item;
}

// A purchase reports "inAppPurchase" (the local price and currency, the store and its order id),
// then the product's event when the seller knows its id; an item paid with the game's currencies
// is no in-app purchase and reports nothing.
TEST_F(CatalogueTest, APurchaseReportsItselfThenItsProductOnlyWhereTheSellerKnowsTheId) {
    using QuorVella::ShopPurchaseAnalytics;
    struct Case {
        const char* id;
        // How many leading products the seller knows, passed straight on to the lookup.
        size_t      known;
        const char* product;  // the live-ops product event; "": none
    };
    // The three rows take different ways to their result. "robot_3_days" is sixteenth in the list
    // and within the cards' twenty-five. "first_day_rush" is seventeenth and so outside the
    // popups' fourteen. "template_big_bundle" is in neither range, yet its purchase is still
    // reported.
    const Case cases[] = {{"robot_3_days", ShopPurchaseAnalytics::StoreItemProducts, "robot3Days"},
                          {"first_day_rush", ShopPurchaseAnalytics::PopupOfferProducts, ""},
                          {"template_big_bundle", ShopPurchaseAnalytics::StoreItemProducts, ""}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id);
        const size_t seen = _world->Sent("live_ops").size();
        ShopPurchaseAnalytics::ReportPurchase(Catalogue(), PaidItem(row.id), "Android", "GPA.1234", "Shop",
                                              row.known);
        const std::vector<SentAnalytics> arrived = LiveOpsSince(seen);
        // Two events belong to the purchase itself, and a known product adds a third. An unknown
        // product must not suppress the first two.
        const size_t                     expected = std::string(row.product).empty() ? 2u : 3u;
        ASSERT_EQ(arrived.size(), expected);
        EXPECT_EQ(arrived[0].name, "inAppPurchase");
        const Properties& properties = arrived[0].properties;
        // Looks for single properties instead of comparing the whole list, which the purchase test
        // above already does. What matters here is that the price, the currency and the order id
        // come from the item and the arguments.
        EXPECT_NE(std::find(properties.begin(), properties.end(),
                            std::pair<std::string, std::string>{"amount", "4.99"}),
                  properties.end());
        EXPECT_NE(std::find(properties.begin(), properties.end(),
                            std::pair<std::string, std::string>{"currency", "EUR"}),
                  properties.end());
        EXPECT_NE(std::find(properties.begin(), properties.end(),
                            std::pair<std::string, std::string>{"transaction_id", "GPA.1234"}),
                  properties.end());
        EXPECT_EQ(arrived[1].name, "purchaseCompleted");
        // Agrees with UsdCents, which gives "0" when there is no amount.
        EXPECT_EQ(arrived[1].value, "0");  // the shop has no USD price
        if (expected == 3u) {
            EXPECT_EQ(arrived[2].name, row.product);
        }
    }

    MetaKit::EconomyStoreItem soft = PaidItem("player_coin_pack");
    // An empty sku is what makes ReportPurchase return without sending. The price and the currency
    // code are still set, so they cannot be what decides it.
    soft.Cost.Sku.clear();
    const size_t seen = _world->Sent("live_ops").size();
    ShopPurchaseAnalytics::ReportPurchase(Catalogue(), soft, "Android", "", "Shop",
                                          ShopPurchaseAnalytics::StoreItemProducts);
    // Stepping the world before the check matters here: an event still on its way would otherwise
    // make the list look empty.
    EXPECT_TRUE(LiveOpsSince(seen).empty());
}

TEST(AnalyticsSettingsTest, TheShippedSettingsHoldASixCharacterTokenForEveryAttributionEvent) {
    // Reads the shipped file itself and needs neither the engine nor a copy, so a broken token in
    // the content is caught here directly.
    const std::filesystem::path path =
        std::filesystem::path(ARCADE_CONTENT_DIR) / "resources" / "AnalyticsSettings.json";
    std::ifstream     file(path);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration. A file that cannot be opened gives an empty text, which is not JSON.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const QuorVella::AnalyticsSettings settings = QuorVella::AnalyticsSettings::Parse(text);
    // A sample of the names, including the spelling "ShopStandartPack" that the operation uses. A
    // corrected key in the file would no longer be found.
    for (const char* operation : {"AppLaunch", "InAppPurchase", "ShopGem1", "ShopGem6", "ShopStandartPack",
                                  "ShopRobot3Days", "ShopSuperStarterPackWoRobot", "ShopLootBox"}) {
        EXPECT_TRUE(settings.TokenOf(operation).has_value()) << operation;
    }
    // The sum of AppLaunch, InAppPurchase and the 32 shop operations in the table above. A new
    // product with a token has to raise this number.
    EXPECT_EQ(settings.attributionEventTokens.Count(), 34);
    EXPECT_FALSE(settings.adRevenueSource.empty());
}

TEST(AnalyticsSettingsTest, SettingsThatAreNotTheRecordAreRefusedNamingTheEntry) {
    struct Bad {
        const char* text;
        // A piece of text that the error must contain. It names the entry at fault, so that
        // whoever edits the file can find it.
        const char* names;
    };
    // The first three rows fail as a document: no JSON, an array, a missing section. The next
    // three fail on one token: capitals, five characters, a number in place of a text. The last
    // has a valid token, "abc123", and fails on the empty source instead.
    const Bad cases[] = {
        {"not json", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"adRevenueSource": "x"})", "attributionEventTokens"},
        {R"({"attributionEventTokens": {"AppLaunch": "ABC123"}, "adRevenueSource": "x"})", "\"AppLaunch\""},
        {R"({"attributionEventTokens": {"AppLaunch": "abc12"}, "adRevenueSource": "x"})", "\"AppLaunch\""},
        {R"({"attributionEventTokens": {"AppLaunch": 123456}, "adRevenueSource": "x"})", "\"AppLaunch\""},
        {R"({"attributionEventTokens": {"AppLaunch": "abc123"}, "adRevenueSource": ""})", "adRevenueSource"},
    };
    for (const Bad& bad : cases) {
        try {
            QuorVella::AnalyticsSettings::Parse(bad.text, "settings.json");
            // Reached when Parse accepts a text it should refuse. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << bad.text << " was taken";
        } catch (const Engine::ContentException& error) {
            EXPECT_NE(std::string(error.what()).find(bad.names), std::string::npos) << error.what();
            // The name handed to Parse serves the message alone, since the text is passed in
            // directly. Without it the error would not say which file to open.
            EXPECT_NE(std::string(error.what()).find("settings.json"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
