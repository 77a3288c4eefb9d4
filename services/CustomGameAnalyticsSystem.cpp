/*
 * Turns what happens in the game into analytics events for up to three receivers: the LiveOps
 * service, the cloud analytics service and the attribution platform. Most gameplay methods only
 * pack their arguments into a property map and hand it to LogEvent with two names, the LiveOps one
 * first and the cloud one second. Events for attribution first need a token from the build's
 * AnalyticsSettings, which are read on first use and kept for the life of the object. The static
 * helpers near the top give callers the day state, map, wallet and clock values that many events
 * carry, with fallbacks for when no game is running.
 */
#include "services/CustomGameAnalyticsSystem.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameplayTutorialConfig.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/Text.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "progression/DayNightCycle.h"
#include "services/AnalyticsSettings.h"
#include "services/CloudAnalyticsSystem.h"
#include "services/analytics/AnalyticsRunFigures.h"

#include <exception>
#include <utility>

using Lirra::Analytics::PropertyMap;

// All four collaborators go to the base class by move. The analytics settings are not read here
// but by the first call that needs an attribution token or the ad revenue source, so building the
// object cannot fail on bad settings.
CustomGameAnalyticsSystem::CustomGameAnalyticsSystem(
    std::shared_ptr<MetaKit::LiveOpsSystem>          liveOpsSystem,
    std::shared_ptr<QuorVella::CloudAnalyticsSystem> cloudAnalyticsSystem,
    std::shared_ptr<QuorVella::AttributionSystem> attributionSystem, std::shared_ptr<MetaKit::ILogger> logger)
    : AnalyticsSystem(std::move(liveOpsSystem), std::move(cloudAnalyticsSystem), std::move(attributionSystem),
                      std::move(logger)) {}

// Defined in this file because AnalyticsSettings is a complete type here, which destroying the
// object held by _settings requires.
CustomGameAnalyticsSystem::~CustomGameAnalyticsSystem() = default;

// Nothing has to be prepared: the settings load themselves on demand in Settings(). The lone
// co_return is still needed, since it makes the function a coroutine and so gives the caller a
// Task to await.
Engine::Task<void> CustomGameAnalyticsSystem::InitializeAsync() {
    co_return;
}

// The error is left unused and nothing is undone, because InitializeAsync above acquires nothing
// that would need releasing.
Engine::Task<void> CustomGameAnalyticsSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                                    std::exception_ptr /*error*/) {
    co_return;
}

Engine::Task<void> CustomGameAnalyticsSystem::ShutdownAsync() {
    // The closing event is sent from inside shutdown, so the LiveOps and cloud systems must still
    // be usable when this runs. A caller that also calls AppClosed() itself would produce the
    // event twice, as nothing here guards against repeats.
    AppClosed();
    co_return;
}

// ---- what callers pass ----

std::string CustomGameAnalyticsSystem::DayState() {
    // Only two answers are possible here. DayTimeState() below gives the finer name of the current
    // phase.
    return QuorVella::DayNightCycle::IsOnDay() ? "Day" : "Night";
}

// Finds the name of the current phase by scanning the enum's name table, and falls back to the
// number when the table has no entry for it. A value of 7 without a name, for instance, is
// reported as "7", so the event still carries something that can be told apart.
std::string CustomGameAnalyticsSystem::DayTimeState() {
    // Copied once so that the search and the numeric fallback work on the same value.
    const QuorVella::DayNightEnum state = QuorVella::DayNightCycle::CurrentTimeState;
    for (const auto& entry : QuorVella::RCEnumNames(state)) {
        if (entry.value == state) {
            return std::string(entry.name);
        }
    }
    return std::to_string(static_cast<int32_t>(state));
}

namespace {

// The running game's scene system; none outside a started game.
std::shared_ptr<QuorVella::SceneSystem> RunningScenes() {
    // Two steps can come up empty: there may be no coordinator, or the coordinator may hold no
    // scene system. Both end as a null pointer, so callers need a single check.
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<QuorVella::SceneSystem>() : nullptr;
}

}  // namespace

std::string CustomGameAnalyticsSystem::CurrentMapId() {
    // Holding the shared_ptr in a local keeps the scene system alive until the id has been read.
    // With no scene system the default map id is returned, so an event sent before a game starts
    // looks the same as one from the default map.
    const std::shared_ptr<QuorVella::SceneSystem> scenes = RunningScenes();
    return scenes != nullptr ? scenes->CurrentSceneId() : QuorVella::SceneSystem::DefaultMapId;
}

std::string CustomGameAnalyticsSystem::CurrentMapName() {
    const std::shared_ptr<QuorVella::SceneSystem> scenes = RunningScenes();
    // The fallback is the name that belongs to Maps::Map1, taken from the scene system's own
    // lookup rather than written out here, so a renamed map does not need a change in this place.
    return scenes != nullptr
               ? scenes->CurrentMapName()
               : QuorVella::SceneSystem::GetSceneNameFromMapsEnum(QuorVella::SceneSystem::Maps::Map1);
}

// Returns 0 when there is no wallet yet, which a reader of the data cannot tell from a wallet that
// is really empty. The same holds for WalletGems().
int32_t CustomGameAnalyticsSystem::WalletCash() {
    const QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    return wallet != nullptr ? wallet->GetCash() : 0;
}

int32_t CustomGameAnalyticsSystem::WalletGems() {
    const QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    return wallet != nullptr ? wallet->GetGemAmount() : 0;
}

// Gives callers the registered instance without their having to hold one. The result is null
// before the coordinator exists or when this system is not registered with it, so check it before
// use.
std::shared_ptr<CustomGameAnalyticsSystem> CustomGameAnalyticsSystem::Find() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<CustomGameAnalyticsSystem>() : nullptr;
}

// Milliseconds, while NowSeconds() gives seconds. Both return int64_t, so the compiler will not
// notice a mix-up, and the event methods pass a time on exactly as they get it. Keep to one unit
// per event: 5 seconds is 5000 here and 5 there.
int64_t CustomGameAnalyticsSystem::NowMs() {
    return Engine::WallClock::UtcNowMs();
}

int64_t CustomGameAnalyticsSystem::NowSeconds() {
    return Engine::WallClock::UtcNowSeconds();
}

// ---- the build's settings ----

const QuorVella::AnalyticsSettings* CustomGameAnalyticsSystem::Settings() {
    if (!_settingsRead) {
        // Set before the attempt, not after it, so that a failed load counts as done. Otherwise
        // each later event would load again and log the same error again.
        _settingsRead = true;
        try {
            _settings = std::make_unique<QuorVella::AnalyticsSettings>(QuorVella::AnalyticsSettings::Load());
        } catch (const std::exception& error) {
            // The exception stops here, so missing or broken settings cost only the attribution
            // side. _settings stays null, and LiveOps and cloud events go on as usual.
            _logger->Error("{0}: no attribution event is sent in this run: {1}", SystemName, error.what());
        }
    }
    return _settings.get();
}

// Looks up the attribution token for an operation, where the operation is a text key such as
// "AppLaunch" or "ShopGem1". An empty result tells the caller to skip the attribution event and
// nothing else.
std::optional<std::string> CustomGameAnalyticsSystem::AttributionToken(const char* operation) {
    const QuorVella::AnalyticsSettings* const settings = Settings();
    if (settings == nullptr) {
        // No message here, because Settings() has already logged the failed load once.
        return std::nullopt;
    }
    std::optional<std::string> token = settings->TokenOf(operation);
    // Unlike a failed load, a missing token is logged on each call, and with the operation's name,
    // so the log shows which entry the settings lack.
    if (!token) {
        _logger->Error(
            "{0}: the analytics settings hold no attribution token for {1}; its attribution event is "
            "not sent.",
            SystemName, operation);
    }
    return token;
}

// ---- lifecycle, tutorials, screens, purchases and ads ----

void CustomGameAnalyticsSystem::Install() {
    // The first open goes to LiveOps alone: there is no cloud event and no token lookup.
    LogCustomLiveOpsEvent("firstOpen");
}

// The two names need not resemble each other: LiveOps gets "gameOpened" and the cloud service gets
// "login". The attribution event follows only if the settings hold a token for "AppLaunch".
void CustomGameAnalyticsSystem::AppLaunch() {
    LogEvent("gameOpened", "login", {});
    if (std::optional<std::string> token = AttributionToken("AppLaunch")) {
        TrackAttributionEvent(Sdk::AttributionEvent{std::move(*token)});
    }
}

void CustomGameAnalyticsSystem::AppClosed() {
    LogEvent("gameClosed", "logout", {});
}

// The base class name in the call is essential. Without it this method would call itself without
// end. The same applies to the other methods here that pass straight on to AnalyticsSystem.
void CustomGameAnalyticsSystem::TutorialBegin(std::string id) {
    AnalyticsSystem::TutorialBegin(std::move(id));
}

void CustomGameAnalyticsSystem::TutorialStepCompleted(std::string id, std::string stepId) {
    AnalyticsSystem::TutorialStepCompleted(std::move(id), std::move(stepId));
}

void CustomGameAnalyticsSystem::TutorialEnd(std::string id) {
    AnalyticsSystem::TutorialEnd(std::move(id));
}

void CustomGameAnalyticsSystem::ScreenViewed(std::string                screenName,
                                             std::optional<std::string> screenBefore) {
    AnalyticsSystem::ScreenViewed(std::move(screenName), std::move(screenBefore));
}

// Reports a purchase through the base class and then, if a token exists, to attribution with its
// revenue. This is the one attribution event in this class that calls SetRevenue; the shop events
// further down carry no amount.
void CustomGameAnalyticsSystem::InAppPurchase(double amount, std::string currency, std::string id,
                                              std::optional<double> amountInUsd, std::string productName,
                                              std::string receiptInfo, std::string sku, std::string store,
                                              std::string transactionId, std::optional<std::string> signature,
                                              std::string source) {
    // currency, productName and transactionId are passed without std::move because the attribution
    // event below still needs them. The other strings have their last use here. Moving one of the
    // three would leave the attribution event with an unspecified, probably empty, value.
    AnalyticsSystem::InAppPurchase(amount, currency, std::move(id), amountInUsd, productName,
                                   std::move(receiptInfo), std::move(sku), std::move(store), transactionId,
                                   std::move(signature), std::move(source));
    if (std::optional<std::string> token = AttributionToken("InAppPurchase")) {
        Sdk::AttributionEvent purchase{std::move(*token)};
        // The amount is the one in the purchase currency; amountInUsd goes only to the base class.
        purchase.SetRevenue(amount, std::move(currency));
        purchase.TransactionId = std::move(transactionId);
        purchase.ProductId = std::move(productName);
        TrackAttributionEvent(purchase);
    }
}

// Reports one shown ad in three steps: cloud, LiveOps, then attribution. The strings are moved
// only at their last use, so the order of the steps and the std::move calls belong together. If
// you reorder them, check which step uses each string last.
void CustomGameAnalyticsSystem::AdImpression(std::string adFormat, std::string adSource,
                                             std::string adPlatform, std::string adUnitName,
                                             std::string currency, double value, std::string placement) {
    // Straight to the cloud service: its standard ad event takes the revenue as a number.
    Sdk::CloudAnalyticsPlatform::LogEvent("ad_impression", {{"ad_format", adFormat},
                                                            {"ad_source", adSource},
                                                            {"ad_platform", adPlatform},
                                                            {"ad_unit_name", adUnitName},
                                                            {"currency", currency},
                                                            {"value", value},
                                                            {"placement", placement}});
    // The call above goes around LogEvent and LogCloudEvent, so the event is added to the run's
    // cloud event figure by hand. Drop this line and ad impressions would be missing from that
    // count.
    ++Lirra::Analytics::AnalyticsRunFigures::Current().cloudEvents;
    // The same facts under LiveOps spelling, with the revenue under "amount" instead of "value".
    // adPlatform and currency are moved here as nothing below reads them, while adSource,
    // adUnitName and placement are still wanted for attribution.
    LogCustomLiveOpsEvent("adImpression", PropertyMap{{"adFormat", adFormat},
                                                      {"adSource", adSource},
                                                      {"adPlatform", std::move(adPlatform)},
                                                      {"adUnitName", adUnitName},
                                                      {"currency", std::move(currency)},
                                                      {"amount", value},
                                                      {"placement", placement}});
    // Ad revenue needs no token, only the source name from the settings. If they failed to load,
    // the method ends here with the cloud and LiveOps events already sent.
    const QuorVella::AnalyticsSettings* const settings = Settings();
    if (settings == nullptr) {
        return;
    }
    Sdk::AttributionAdRevenue revenue;
    revenue.Source = settings->adRevenueSource;
    revenue.Revenue = value;
    revenue.Currency = "USD";
    revenue.Network = std::move(adSource);
    revenue.AdUnit = std::move(adUnitName);
    revenue.Placement = std::move(placement);
    TrackAttributionAdRevenue(revenue);
}

// ---- devices, zones and progress ----

void CustomGameAnalyticsSystem::DeviceUnlock(std::string deviceId, std::string dayState,
                                             int32_t totalProgressCount, int32_t numberOfDay,
                                             int32_t prestigeLevel, std::string mapId) {
    // The total goes out under the key "progressCount" here. In the progression events that key
    // holds a separate count that stands beside "totalProgressCount", so the two should not be
    // compared by key alone.
    LogEvent("deviceUnlocked", "device_unlocked",
             {{"deviceId", std::move(deviceId)},
              {"dayState", std::move(dayState)},
              {"progressCount", totalProgressCount},
              {"numberOfDay", numberOfDay},
              {"prestigeLevel", prestigeLevel},
              {"mapId", std::move(mapId)}});
}

void CustomGameAnalyticsSystem::DeviceUpgrade(std::string deviceId, int32_t deviceLevel,
                                              int32_t totalProgressCount, std::string dayState,
                                              int32_t numberOfDay, int32_t prestigeLevel, std::string mapId) {
    LogEvent("deviceUpgrade", "device_upgrade",
             {{"deviceId", std::move(deviceId)},
              {"deviceLevel", deviceLevel},
              {"totalProgressCount", totalProgressCount},
              {"dayState", std::move(dayState)},
              {"numberOfDay", numberOfDay},
              {"prestigeLevel", prestigeLevel},
              {"mapId", std::move(mapId)}});
}

// Differs from UpgradeProgression only in the event names. Both go through LogProgression so that
// their property sets stay identical.
void CustomGameAnalyticsSystem::UnlockProgression(int32_t progressCount, int32_t totalProgressCount,
                                                  int64_t timeStamp, int32_t numberOfDay,
                                                  int32_t prestigeLevel, std::string mapId) {
    LogProgression("unlockProgression", "unlock_progression", progressCount, totalProgressCount, timeStamp,
                   numberOfDay, prestigeLevel, std::move(mapId));
}

void CustomGameAnalyticsSystem::UpgradeProgression(int32_t progressCount, int32_t totalProgressCount,
                                                   int64_t timeStamp, int32_t numberOfDay,
                                                   int32_t prestigeLevel, std::string mapId) {
    LogProgression("upgradeProgression", "upgrade_progression", progressCount, totalProgressCount, timeStamp,
                   numberOfDay, prestigeLevel, std::move(mapId));
}

// The single place that defines the properties of both progression events; a key added here
// appears in both. The LiveOps name comes first and the cloud name second, and since both are
// const char*, swapping them would still compile.
void CustomGameAnalyticsSystem::LogProgression(const char* liveOpsName, const char* cloudName,
                                               int32_t progressCount, int32_t totalProgressCount,
                                               int64_t timeStamp, int32_t numberOfDay, int32_t prestigeLevel,
                                               std::string mapId) {
    LogEvent(liveOpsName, cloudName,
             {{"progressCount", progressCount},
              {"totalProgressCount", totalProgressCount},
              {"timeStamp", timeStamp},
              {"numberOfDay", numberOfDay},
              {"prestigeLevel", prestigeLevel},
              {"mapId", std::move(mapId)}});
}

void CustomGameAnalyticsSystem::ZoneUnlock(std::string zoneId, int32_t totalProgressCount,
                                           std::string dayState, int32_t numberOfDay, int32_t prestigeLevel,
                                           std::string mapId) {
    LogEvent("zoneUnlocked", "zone_unlocked",
             {{"zoneId", std::move(zoneId)},
              {"totalProgressCount", totalProgressCount},
              {"dayState", std::move(dayState)},
              {"numberOfDay", numberOfDay},
              {"prestigeLevel", prestigeLevel},
              {"mapId", std::move(mapId)}});
}

// Carries no day or map, only the sum still missing and the wallet. With 300 still to pay and 120
// in the wallet the event holds 300 and 120; no difference is worked out here.
void CustomGameAnalyticsSystem::ZoneUnlockProgress(std::string zoneId, int32_t remainingUnlockMoney,
                                                   int32_t moneyInWallet) {
    LogEvent("zoneUnlockProgress", "zone_unlock_progress",
             {{"zoneId", std::move(zoneId)},
              {"remainingUnlockMoney", remainingUnlockMoney},
              {"moneyInWallet", moneyInWallet}});
}

// The time is an int32_t here, while other events take int64_t. Its largest value, 2147483647,
// covers only about 24.9 days when counted in milliseconds, so a clock reading in milliseconds
// does not fit.
void CustomGameAnalyticsSystem::DeviceBroken(std::string deviceId, int32_t deviceLevel, int32_t moneyInWallet,
                                             int32_t deviceBrokenTimeStamp) {
    LogEvent("deviceBroken", "device_broken",
             {{"deviceId", std::move(deviceId)},
              {"deviceLevel", deviceLevel},
              {"moneyInWallet", moneyInWallet},
              {"deviceBrokenTimeStamp", deviceBrokenTimeStamp}});
}

// Carries both the time of the breakdown and the time of the repair, so the downtime can be worked
// out from this one event: broken at 1000 and repaired at 1060 gives 60. Both must be in the same
// unit, and as neighbouring int32_t arguments they are easy to swap unnoticed.
void CustomGameAnalyticsSystem::DeviceRepair(std::string deviceId, int32_t deviceLevel,
                                             int32_t deviceBrokenTimeStamp, int32_t deviceRepairTimeStamp,
                                             int32_t moneyInWallet, std::string dayState) {
    LogEvent("deviceRepair", "device_repair",
             {{"deviceId", std::move(deviceId)},
              {"deviceLevel", deviceLevel},
              {"deviceBrokenTimeStamp", deviceBrokenTimeStamp},
              {"deviceRepairTimeStamp", deviceRepairTimeStamp},
              {"moneyInWallet", moneyInWallet},
              {"dayState", std::move(dayState)}});
}

void CustomGameAnalyticsSystem::DeviceRepairProgress(std::string deviceId, int32_t deviceLevel,
                                                     int32_t remainingRepairMoney, int32_t moneyInWallet) {
    LogEvent("deviceRepairProgress", "device_repair_progress",
             {{"deviceId", std::move(deviceId)},
              {"deviceLevel", deviceLevel},
              {"remainingRepairMoney", remainingRepairMoney},
              {"moneyInWallet", moneyInWallet}});
}

void CustomGameAnalyticsSystem::DeviceShutdown(std::string deviceId, std::string mapId, int32_t numberOfDay,
                                               int64_t timestamp) {
    // The key is "timestamp" in small letters, as in rvRewardClaim, whereas other events use
    // "timeStamp". Keys are plain text, so a query across events has to name both.
    LogEvent("deviceShutDown", "device_shut_down",
             {{"deviceId", std::move(deviceId)},
              {"mapId", std::move(mapId)},
              {"numberOfDay", numberOfDay},
              {"timestamp", timestamp}});
}

void CustomGameAnalyticsSystem::CenterProgress(std::string deviceId, int32_t deviceLevel, std::string zoneId,
                                               int32_t remainingDeviceLevel, int32_t moneyInWallet) {
    LogEvent("centerProgress", "center_progress",
             {{"deviceId", std::move(deviceId)},
              {"deviceLevel", deviceLevel},
              {"zoneId", std::move(zoneId)},
              {"remainingDeviceLevel", remainingDeviceLevel},
              {"moneyInWallet", moneyInWallet}});
}

// ---- money, customers, day cycle and energy ----

void CustomGameAnalyticsSystem::TokenCashout(int32_t redTokenCount, int32_t greenTokenCount,
                                             int32_t blueTokenCount, int32_t orangeTokenCount,
                                             int32_t moneyEarned, int32_t moneyInStack, int32_t moneyInWallet,
                                             std::string mapId, std::string moneyId, int32_t numberOfDay,
                                             std::string dayState) {
    // Seven int32_t arguments stand in a row, followed by the two strings mapId and moneyId, so a
    // call with two of them swapped still compiles. Check the order at each call site against the
    // signature.
    LogEvent("tokenCashout", "token_cashout",
             {{"redTokenCount", redTokenCount},
              {"greenTokenCount", greenTokenCount},
              {"blueTokenCount", blueTokenCount},
              {"orangeTokenCount", orangeTokenCount},
              {"moneyEarned", moneyEarned},
              {"moneyInStack", moneyInStack},
              {"moneyInWallet", moneyInWallet},
              {"mapId", std::move(mapId)},
              {"moneyId", std::move(moneyId)},
              {"numberOfDay", numberOfDay},
              {"dayState", std::move(dayState)}});
}

// The three amounts are sent as given and are not checked against each other. For 100 in the stack
// and 30 transferred, it is the caller who has to pass 70 as the remainder.
void CustomGameAnalyticsSystem::TransferMoney(int32_t totalMoneyInStack, int32_t transferMoney,
                                              int32_t remainingMoneyInStack, std::string moneyId) {
    LogEvent("transferMoney", "transfer_money",
             {{"totalMoneyInStack", totalMoneyInStack},
              {"transferMoney", transferMoney},
              {"remainingMoneyInStack", remainingMoneyInStack},
              {"moneyId", std::move(moneyId)}});
}

void CustomGameAnalyticsSystem::LostCustomer(int32_t moneyInWallet, std::string moneyId,
                                             int32_t numberOfBrokenDevices, int32_t numberOfUnlockDevices) {
    LogEvent("lostCustomer", "lost_customer",
             {{"moneyInWallet", moneyInWallet},
              {"moneyId", std::move(moneyId)},
              {"numberOfBrokenDevices", numberOfBrokenDevices},
              {"numberOfUnlockDevices", numberOfUnlockDevices}});
}

void CustomGameAnalyticsSystem::BadCustomerEntered(std::string dayCounter) {
    // The day arrives as text and is sent under "day", while most events that carry a day send a
    // number under "numberOfDay".
    LogEvent("badCustomerEntered", "bad_customer_entered", {{"day", std::move(dayCounter)}});
}

void CustomGameAnalyticsSystem::BadCustomerResult(bool slapped) {
    LogEvent("badCustomerResult", "bad_customer_result", {{"slapped", slapped}});
}

// Closes a day with its customer results and the energy used. EndOfNight() has no customer counts,
// sends its counter as "numberOfNight" and reports the current energy level instead of
// consumption, so the two events cannot share one property map.
void CustomGameAnalyticsSystem::EndOfDay(int32_t moneyInWallet, int32_t moneyInStack, int32_t numberOfDay,
                                         bool internetConnection, int32_t happyCustomer, int32_t sadCustomer,
                                         std::string mapId, int32_t notCollectedToken,
                                         int32_t energyConsumption) {
    LogEvent("endOfDay", "end_of_day",
             {{"moneyInWallet", moneyInWallet},
              {"moneyInStack", moneyInStack},
              {"numberOfDay", numberOfDay},
              {"internetConnection", internetConnection},
              {"happyCustomer", happyCustomer},
              {"sadCustomer", sadCustomer},
              {"mapId", std::move(mapId)},
              {"notCollectedToken", notCollectedToken},
              {"energyConsumption", energyConsumption}});
}

void CustomGameAnalyticsSystem::EndOfNight(int32_t moneyInWallet, int32_t moneyInStack, int32_t numberOfNight,
                                           bool internetConnection, std::string mapId,
                                           int32_t notCollectedToken, int32_t currentEnergy) {
    LogEvent("endOfNight", "end_of_night",
             {{"moneyInWallet", moneyInWallet},
              {"moneyInStack", moneyInStack},
              {"numberOfNight", numberOfNight},
              {"internetConnection", internetConnection},
              {"mapId", std::move(mapId)},
              {"notCollectedToken", notCollectedToken},
              {"currentEnergy", currentEnergy}});
}

void CustomGameAnalyticsSystem::EnergyCellCollect(int32_t cellCount, std::string dayState,
                                                  std::string mapId) {
    LogEvent("energyCellCollect", "energy_cell_collect",
             {{"cellCount", cellCount}, {"dayState", std::move(dayState)}, {"mapId", std::move(mapId)}});
}

void CustomGameAnalyticsSystem::EnergyCellLoad(int32_t loadCount, int32_t afterLoading, int32_t numberOfDay,
                                               std::string mapId, std::string dayState) {
    LogEvent("energyCellLoad", "energy_cell_load",
             {{"loadCount", loadCount},
              {"afterLoading", afterLoading},
              {"numberOfDay", numberOfDay},
              {"mapId", std::move(mapId)},
              {"dayState", std::move(dayState)}});
}

void CustomGameAnalyticsSystem::GatchaMachineUsed(int32_t gatchaTokenRemaining) {
    // The value is the number of tokens left, although the key reads "gatchaTokenCount".
    LogEvent("gatchaMachineUsed", "gatcha_machine_used", {{"gatchaTokenCount", gatchaTokenRemaining}});
}

// ---- advertisements, offers and boosts ----

void CustomGameAnalyticsSystem::InterstitialLifecycle(std::string id, std::string state,
                                                      std::string errorInfo) {
    LogEvent("interstitialLifecycle", "interstitial_lifecycle",
             {{"id", std::move(id)}, {"state", std::move(state)}, {"errorInfo", std::move(errorInfo)}});
}

void CustomGameAnalyticsSystem::RVLifecycle(std::string id, std::string state, std::string errorInfo) {
    LogEvent("rvLifecycle", "rv_lifecycle",
             {{"id", std::move(id)}, {"state", std::move(state)}, {"errorInfo", std::move(errorInfo)}});
}

void CustomGameAnalyticsSystem::AdsStart(std::string adType, std::string mapId, int64_t timeStamp) {
    LogEvent("adsStart", "ads_start",
             {{"adType", std::move(adType)}, {"mapId", std::move(mapId)}, {"timeStamp", timeStamp}});
}

// Holds nothing but the time, with no ad type or map. To match it with an adsStart event, a reader
// of the data has only times and order to go by, so both need timestamps in the same unit.
void CustomGameAnalyticsSystem::AdsReturned(int64_t timeStamp) {
    LogEvent("adsReturned", "ads_returned", {{"timeStamp", timeStamp}});
}

// The two session counts come from the caller; this class keeps no counters and resets nothing
// when a session starts.
void CustomGameAnalyticsSystem::RvRewardClaim(std::string adPlacement, std::string mapId,
                                              int32_t tRvInSession, int32_t tPlacementInSession,
                                              int64_t timestamp) {
    LogEvent("rvRewardClaim", "rv_reward_claim",
             {{"adPlacement", std::move(adPlacement)},
              {"mapId", std::move(mapId)},
              {"tRvInSession", tRvInSession},
              {"tPlacementInSession", tPlacementInSession},
              {"timestamp", timestamp}});
}

// Sends both wallet balances, whereas BoosterClaim() sends only the gems. The balances are
// whatever the caller read, so whether they stand for before or after the claim depends on when it
// read them.
void CustomGameAnalyticsSystem::OfferClaim(std::string claimType, std::string rewardType,
                                           std::string dayState, int32_t moneyInWallet, int32_t gemInWallet,
                                           std::string mapId) {
    LogEvent("offerClaim", "offer_claim",
             {{"claimType", std::move(claimType)},
              {"rewardType", std::move(rewardType)},
              {"dayState", std::move(dayState)},
              {"moneyInWallet", moneyInWallet},
              {"gemInWallet", gemInWallet},
              {"mapId", std::move(mapId)}});
}

void CustomGameAnalyticsSystem::BoosterClaim(std::string boosterType, std::string claimType,
                                             std::string dayState, int32_t gemInWallet) {
    LogEvent("boosterClaimed", "booster_claimed",
             {{"boosterType", std::move(boosterType)},
              {"claimType", std::move(claimType)},
              {"dayState", std::move(dayState)},
              {"gemInWallet", gemInWallet}});
}

void CustomGameAnalyticsSystem::HelperUnlock(std::string helperId, std::string dayState, int32_t numberOfDay,
                                             std::string claimType) {
    LogEvent("helperUnlocked", "helper_unlocked",
             {{"helperId", std::move(helperId)},
              {"dayState", std::move(dayState)},
              {"numberOfDay", numberOfDay},
              {"claimType", std::move(claimType)}});
}

// ---- collections, settings and app state ----

void CustomGameAnalyticsSystem::GamerRoadClaim(std::string rewardType, int32_t rewardLevel,
                                               int32_t gamerRoadLevel) {
    LogEvent("gamerRoadClaimed", "gamer_road_claimed",
             {{"rewardType", std::move(rewardType)},
              {"rewardLevel", rewardLevel},
              {"gamerRoadLevel", gamerRoadLevel}});
}

void CustomGameAnalyticsSystem::PlayerAbilityProgress(int32_t playerLevel, int32_t remainingPlayerLevel,
                                                      int32_t playerCoinAmount) {
    LogEvent("playerAbilityProgress", "player_ability_progress",
             {{"playerLevel", playerLevel},
              {"remainingPlayerLevel", remainingPlayerLevel},
              {"playerCoinAmount", playerCoinAmount}});
}

void CustomGameAnalyticsSystem::PlayerAbilityClaim(int32_t playerLevel, int32_t centerLevel,
                                                   std::string mapId, int32_t numberOfDay) {
    LogEvent("playerAbilityClaimed", "player_ability_claimed",
             {{"playerLevel", playerLevel},
              {"centerLevel", centerLevel},
              {"mapId", std::move(mapId)},
              {"numberOfDay", numberOfDay}});
}

void CustomGameAnalyticsSystem::SkinOpen(std::string openedSkin) {
    LogEvent("skinOpened", "skin_opened", {{"openedSkin", std::move(openedSkin)}});
}

void CustomGameAnalyticsSystem::SkinActivate(std::string activatedSkin) {
    LogEvent("skinActivated", "skin_activated", {{"activatedSkin", std::move(activatedSkin)}});
}

void CustomGameAnalyticsSystem::ButtonClick(std::string buttonName, bool isThereAlert, std::string mapId,
                                            std::string dayState) {
    LogEvent("buttonClick", "button_click",
             {{"buttonName", std::move(buttonName)},
              {"isThereAlert", isThereAlert},
              {"mapId", std::move(mapId)},
              {"dayState", std::move(dayState)}});
}

// One event serves both switching on and switching off, and the flag says which. The music,
// haptic, focus and background events follow the same pattern, so a count of events alone does not
// tell how often something was switched on.
void CustomGameAnalyticsSystem::SoundOnOff(bool soundState, int64_t timeStamp) {
    LogEvent("soundOnOff", "sound_on_off", {{"soundState", soundState}, {"timeStamp", timeStamp}});
}

void CustomGameAnalyticsSystem::MusicOnOff(bool musicState, int64_t timeStamp) {
    LogEvent("musicOnOff", "music_on_off", {{"musicState", musicState}, {"timeStamp", timeStamp}});
}

void CustomGameAnalyticsSystem::HapticOnoff(bool hapticState, int64_t timeStamp) {
    LogEvent("hapticOnOff", "haptic_on_off", {{"hapticState", hapticState}, {"timeStamp", timeStamp}});
}

void CustomGameAnalyticsSystem::NotificationPermission(std::string response, std::string requestPoint) {
    LogEvent("notificationPermission", "notification_permission",
             {{"response", std::move(response)}, {"requestPoint", std::move(requestPoint)}});
}

void CustomGameAnalyticsSystem::AppFocus(bool onAppFocus, int64_t timeStamp) {
    LogEvent("appFocus", "app_focus", {{"onAppFocus", onAppFocus}, {"timeStamp", timeStamp}});
}

void CustomGameAnalyticsSystem::AppBackground(bool onAppBackground, int64_t timeStamp) {
    LogEvent("appBackground", "app_background",
             {{"onAppBackground", onAppBackground}, {"timeStamp", timeStamp}});
}

// ---- user properties ----

void CustomGameAnalyticsSystem::SetUserPropertyCurrentMap(std::string mapIndex) {
    SetUserProperty("currentMap", "current_map", std::move(mapIndex));
}

void CustomGameAnalyticsSystem::SetUserPropertyNoAdsOwner(bool hasNoAds) {
    // User properties are passed on as text, so the flag is converted first.
    // SetUserPropertyRobotOwner() uses the same helper, which keeps the spelling of both flags
    // alike.
    SetUserProperty("noAdsOwned", "no_ads_owned", Engine::Text::Bool(hasNoAds));
}

void CustomGameAnalyticsSystem::SetUserPropertyRobotOwner(bool hasRobot) {
    SetUserProperty("robotOwned", "robot_owned", Engine::Text::Bool(hasRobot));
}

// Sets one user property in both services under their own names. Unlike LogEvent this sets a value
// on the user and sends no event.
void CustomGameAnalyticsSystem::SetUserProperty(std::string liveOpsName, std::string cloudName,
                                                std::string value) {
    // value is passed without std::move because the cloud call below needs it too; only that last
    // use may move it. Swapping the two lines without moving the std::move along would hand
    // LiveOps an emptied string.
    UpdateLiveOpsProperty(std::move(liveOpsName), value);
    _cloudAnalyticsSystem->SetUserProperty(std::move(cloudName), std::move(value));
}

// ---- shop products ----

void CustomGameAnalyticsSystem::SendShopEvent(std::string cloudName, const char* operation,
                                              std::string liveOpsName) {
    LogCloudEvent(std::move(cloudName), {});
    if (std::optional<std::string> token = AttributionToken(operation)) {
        TrackAttributionEvent(Sdk::AttributionEvent{std::move(*token)});
    }
    LogCustomLiveOpsEvent(std::move(liveOpsName));
}

// Traced through: the cloud service gets "gem_1", the settings are asked for the token of
// "ShopGem1", and LiveOps gets "gem1". The methods below differ only in these three strings. A new
// product needs its own method here and an entry in the settings under its operation name, or its
// attribution event is skipped with an error in the log.
void CustomGameAnalyticsSystem::ShopGem1() {
    SendShopEvent("gem_1", "ShopGem1", "gem1");
}

void CustomGameAnalyticsSystem::ShopGem2() {
    SendShopEvent("gem_2", "ShopGem2", "gem2");
}

void CustomGameAnalyticsSystem::ShopGem3() {
    SendShopEvent("gem_3", "ShopGem3", "gem3");
}

void CustomGameAnalyticsSystem::ShopGem4() {
    SendShopEvent("gem_4", "ShopGem4", "gem4");
}

void CustomGameAnalyticsSystem::ShopGem5() {
    SendShopEvent("gem_5", "ShopGem5", "gem5");
}

void CustomGameAnalyticsSystem::ShopGem6() {
    SendShopEvent("gem_6", "ShopGem6", "gem6");
}

void CustomGameAnalyticsSystem::ShopSuperStarterPack() {
    SendShopEvent("super_starter_pack", "ShopSuperStarterPack", "superStarterPack");
}

// The token is looked up with the spelling "ShopStandartPack", while both event names say
// "standard". The key has to match the settings letter for letter, so renaming the method does not
// mean the string can change with it.
void CustomGameAnalyticsSystem::ShopStandartPack() {
    SendShopEvent("standard_pack", "ShopStandartPack", "standardPack");
}

void CustomGameAnalyticsSystem::ShopStarterPack() {
    SendShopEvent("starter_pack", "ShopStarterPack", "starterPack");
}

void CustomGameAnalyticsSystem::ShopGamerRoadPremium() {
    SendShopEvent("gamer_road_premium", "ShopGamerRoadPremium", "gamerRoadPremium");
}

void CustomGameAnalyticsSystem::ShopNoAds() {
    SendShopEvent("no_ads", "ShopNoAds", "noAds");
}

void CustomGameAnalyticsSystem::ShopSpecialPack() {
    SendShopEvent("special_pack", "ShopSpecialPack", "specialPack");
}

void CustomGameAnalyticsSystem::ShopRobot() {
    // Here the cloud and LiveOps names are the same, as a single lower-case word reads alike in
    // both styles.
    SendShopEvent("robot", "ShopRobot", "robot");
}

void CustomGameAnalyticsSystem::ShopPlayerBoosterPack() {
    SendShopEvent("player_booster_pack", "ShopPlayerBoosterPack", "playerBoosterPack");
}

// The timed product has its own names and token key, separate from ShopNoAds() and from
// ShopNoAds24HoursOffer(). A total for all of them has to add up several events.
void CustomGameAnalyticsSystem::ShopNoAds24Hours() {
    SendShopEvent("noads_24hours", "ShopNoAds24Hours", "noAds24Hours");
}

void CustomGameAnalyticsSystem::ShopRobot3Days() {
    SendShopEvent("robot_3days", "ShopRobot3Days", "robot3Days");
}

void CustomGameAnalyticsSystem::ShopFirstDayRush() {
    SendShopEvent("first_day_rush", "ShopFirstDayRush", "firstDayRush");
}

void CustomGameAnalyticsSystem::ShopFirstDayBundle() {
    SendShopEvent("first_day_bundle", "ShopFirstDayBundle", "firstDayBundle");
}

// Variants of a pack are products of their own, not a property on the pack's event. A sale of this
// one is therefore not counted under "super_starter_pack" unless the caller also calls
// ShopSuperStarterPack().
void CustomGameAnalyticsSystem::ShopSuperStarterPackWoNoads() {
    SendShopEvent("super_starter_pack_wonoads", "ShopSuperStarterPackWoNoads", "superStarterPackWoNoads");
}

void CustomGameAnalyticsSystem::ShopSuperStarterPackWoRobot() {
    SendShopEvent("super_starter_pack_worobot", "ShopSuperStarterPackWoRobot", "superStarterPackWoRobot");
}

void CustomGameAnalyticsSystem::ShopStandardPackWoNoads() {
    SendShopEvent("standard_pack_wonoads", "ShopStandardPackWoNoads", "standardPackWoNoads");
}

void CustomGameAnalyticsSystem::ShopStandardPackWoRobot() {
    SendShopEvent("standard_pack_worobot", "ShopStandardPackWoRobot", "standardPackWoRobot");
}

void CustomGameAnalyticsSystem::ShopSpecialPackWoRobot() {
    SendShopEvent("special_pack_worobot", "ShopSpecialPackWoRobot", "specialPackWoRobot");
}

void CustomGameAnalyticsSystem::ShopStarterPackWoNoads() {
    SendShopEvent("starter_pack_wonoads", "ShopStarterPackWoNoads", "starterPackWoNoads");
}

void CustomGameAnalyticsSystem::ShopNoAds24HoursOffer() {
    SendShopEvent("noads_24hours_offer", "ShopNoAds24HoursOffer", "noAds24HoursOffer");
}

void CustomGameAnalyticsSystem::ShopFasterPack() {
    SendShopEvent("faster_pack", "ShopFasterPack", "fasterPack");
}

void CustomGameAnalyticsSystem::ShopNoAds2ndOffer() {
    SendShopEvent("noads_2nd_offer", "ShopNoAds2ndOffer", "noAds2ndOffer");
}

void CustomGameAnalyticsSystem::ShopNoAds3rdOffer() {
    SendShopEvent("noads_3rd_offer", "ShopNoAds3rdOffer", "noAds3rdOffer");
}

void CustomGameAnalyticsSystem::ShopNoAds4thOffer() {
    SendShopEvent("noads_4th_offer", "ShopNoAds4thOffer", "noAds4thOffer");
}

void CustomGameAnalyticsSystem::ShopSpecialNoAds() {
    SendShopEvent("special_noads", "ShopSpecialNoAds", "specialNoAds");
}

void CustomGameAnalyticsSystem::ShopSpecialMegaPack() {
    SendShopEvent("special_mega_pack", "ShopSpecialMegaPack", "specialMegaPack");
}

// The cloud name is "lootbox" in one word, without the underscore that "lootBox" would suggest.
// Names cannot be derived from one another by rule, which is why each method spells out all three.
void CustomGameAnalyticsSystem::ShopLootBox() {
    SendShopEvent("lootbox", "ShopLootBox", "lootBox");
}
