#pragma once

#include "platform/kit/core/IGlobalSystem.h"
#include "services/analytics/AnalyticsSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace QuorVella {
struct AnalyticsSettings;
}  // namespace QuorVella

// The game's analytics catalogue: one operation per thing the game reports, the only place that
// fixes the analytics names, keys and types. Each event goes to the live-ops service (camelCase
// name) and the cloud analytics service (snake_case name) with the same properties in the listed
// order; the launch, the purchase and ad revenue also reach the attribution service, whose event
// tokens are settings of the build (AnalyticsSettings). It keeps three user properties, and sends
// the app-closed events when the kit shuts the systems down.
//
// A global system that is ready once built: it has nothing to initialise. It checks no service's
// state and reports no failed send (the base logs each once). Values go out as given; an empty
// text is sent as the empty text.
class CustomGameAnalyticsSystem final : public Lirra::Analytics::AnalyticsSystem,
                                        public MetaKit::IGlobalSystem {
public:
    // The screen a map change reports having left when it knows of none.
    static constexpr const char* LoadingScreenName = "LoadingScreen";

    CustomGameAnalyticsSystem(std::shared_ptr<MetaKit::LiveOpsSystem>          liveOpsSystem,
                              std::shared_ptr<QuorVella::CloudAnalyticsSystem> cloudAnalyticsSystem,
                              std::shared_ptr<QuorVella::AttributionSystem>    attributionSystem,
                              std::shared_ptr<MetaKit::ILogger>                logger);
    ~CustomGameAnalyticsSystem() override;

    std::string        Name() const override { return SystemName; }
    bool               IsInitialized() const override { return true; }
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    // Sends the app-closed events; completes at once.
    Engine::Task<void> ShutdownAsync() override;

    // ---- what callers pass ----
    // "Day" while the day runs, else "Night".
    static std::string DayState();
    // The day-night state's name, "DayTime" or "NightTime" (the energy-cell events send it).
    static std::string DayTimeState();
    // The current map's id, "map01" to "map07", from the running game's scene system; "map01" without one.
    static std::string CurrentMapId();
    // The current map's display name ("City Center"), the default map's without a scene system.
    static std::string CurrentMapName();
    // The wallet's cash and gems as whole numbers; 0 without a wallet.
    static int32_t WalletCash();
    static int32_t WalletGems();
    // The running game's catalogue, or none when the game was not started through the coordinator
    // (a scene played on its own): the caller then reports nothing.
    static std::shared_ptr<CustomGameAnalyticsSystem> Find();
    // Now, UTC, in unix milliseconds and seconds.
    static int64_t NowMs();
    static int64_t NowSeconds();

    // ---- lifecycle, tutorials, screens, purchases and ads ----
    // "firstOpen", to the live-ops service only.
    void Install() override;
    // "gameOpened" / "login", then the attribution app-launch event.
    void AppLaunch() override;
    void AppClosed() override;
    void TutorialBegin(std::string id) override;
    void TutorialStepCompleted(std::string id, std::string stepId) override;
    void TutorialEnd(std::string id) override;
    void ScreenViewed(std::string screenName, std::optional<std::string> screenBefore) override;
    // The base's two live-ops events, then the attribution purchase event (revenue in the purchase's
    // currency, transaction id, productName as the product id).
    void InAppPurchase(double amount, std::string currency, std::string id, std::optional<double> amountInUsd,
                       std::string productName, std::string receiptInfo, std::string sku, std::string store,
                       std::string transactionId, std::optional<std::string> signature,
                       std::string source) override;
    // The cloud event straight to the cloud service with the revenue as a number, the live-ops event
    // with the revenue as "amount", and the revenue to the attribution service.
    void AdImpression(std::string adFormat, std::string adSource, std::string adPlatform,
                      std::string adUnitName, std::string currency, double value,
                      std::string placement) override;

    // ---- devices, zones and progress ----
    void DeviceUnlock(std::string deviceId, std::string dayState, int32_t totalProgressCount,
                      int32_t numberOfDay, int32_t prestigeLevel, std::string mapId);
    void DeviceUpgrade(std::string deviceId, int32_t deviceLevel, int32_t totalProgressCount,
                       std::string dayState, int32_t numberOfDay, int32_t prestigeLevel, std::string mapId);
    void UnlockProgression(int32_t progressCount, int32_t totalProgressCount, int64_t timeStamp,
                           int32_t numberOfDay, int32_t prestigeLevel, std::string mapId);
    void UpgradeProgression(int32_t progressCount, int32_t totalProgressCount, int64_t timeStamp,
                            int32_t numberOfDay, int32_t prestigeLevel, std::string mapId);
    void ZoneUnlock(std::string zoneId, int32_t totalProgressCount, std::string dayState, int32_t numberOfDay,
                    int32_t prestigeLevel, std::string mapId);
    void ZoneUnlockProgress(std::string zoneId, int32_t remainingUnlockMoney, int32_t moneyInWallet);
    // Time stamps in unix seconds.
    void DeviceBroken(std::string deviceId, int32_t deviceLevel, int32_t moneyInWallet,
                      int32_t deviceBrokenTimeStamp);
    void DeviceRepair(std::string deviceId, int32_t deviceLevel, int32_t deviceBrokenTimeStamp,
                      int32_t deviceRepairTimeStamp, int32_t moneyInWallet, std::string dayState);
    void DeviceRepairProgress(std::string deviceId, int32_t deviceLevel, int32_t remainingRepairMoney,
                              int32_t moneyInWallet);
    void DeviceShutdown(std::string deviceId, std::string mapId, int32_t numberOfDay, int64_t timestamp);
    void CenterProgress(std::string deviceId, int32_t deviceLevel, std::string zoneId,
                        int32_t remainingDeviceLevel, int32_t moneyInWallet);

    // ---- money, customers, day cycle and energy ----
    void TokenCashout(int32_t redTokenCount, int32_t greenTokenCount, int32_t blueTokenCount,
                      int32_t orangeTokenCount, int32_t moneyEarned, int32_t moneyInStack,
                      int32_t moneyInWallet, std::string mapId, std::string moneyId, int32_t numberOfDay,
                      std::string dayState);
    void TransferMoney(int32_t totalMoneyInStack, int32_t transferMoney, int32_t remainingMoneyInStack,
                       std::string moneyId);
    void LostCustomer(int32_t moneyInWallet, std::string moneyId, int32_t numberOfBrokenDevices,
                      int32_t numberOfUnlockDevices);
    void BadCustomerEntered(std::string dayCounter);
    void BadCustomerResult(bool slapped);
    void EndOfDay(int32_t moneyInWallet, int32_t moneyInStack, int32_t numberOfDay, bool internetConnection,
                  int32_t happyCustomer, int32_t sadCustomer, std::string mapId, int32_t notCollectedToken,
                  int32_t energyConsumption);
    void EndOfNight(int32_t moneyInWallet, int32_t moneyInStack, int32_t numberOfNight,
                    bool internetConnection, std::string mapId, int32_t notCollectedToken,
                    int32_t currentEnergy);
    void EnergyCellCollect(int32_t cellCount, std::string dayState, std::string mapId);
    void EnergyCellLoad(int32_t loadCount, int32_t afterLoading, int32_t numberOfDay, std::string mapId,
                        std::string dayState);
    void GatchaMachineUsed(int32_t gatchaTokenRemaining);

    // ---- advertisements, offers and boosts ----
    void InterstitialLifecycle(std::string id, std::string state, std::string errorInfo);
    void RVLifecycle(std::string id, std::string state, std::string errorInfo);
    void AdsStart(std::string adType, std::string mapId, int64_t timeStamp);
    void AdsReturned(int64_t timeStamp);
    void RvRewardClaim(std::string adPlacement, std::string mapId, int32_t tRvInSession,
                       int32_t tPlacementInSession, int64_t timestamp);
    void OfferClaim(std::string claimType, std::string rewardType, std::string dayState,
                    int32_t moneyInWallet, int32_t gemInWallet, std::string mapId);
    void BoosterClaim(std::string boosterType, std::string claimType, std::string dayState,
                      int32_t gemInWallet);
    void HelperUnlock(std::string helperId, std::string dayState, int32_t numberOfDay, std::string claimType);

    // ---- collections, settings and app state ----
    void GamerRoadClaim(std::string rewardType, int32_t rewardLevel, int32_t gamerRoadLevel);
    void PlayerAbilityProgress(int32_t playerLevel, int32_t remainingPlayerLevel, int32_t playerCoinAmount);
    void PlayerAbilityClaim(int32_t playerLevel, int32_t centerLevel, std::string mapId, int32_t numberOfDay);
    void SkinOpen(std::string openedSkin);
    void SkinActivate(std::string activatedSkin);
    void ButtonClick(std::string buttonName, bool isThereAlert, std::string mapId, std::string dayState);
    void SoundOnOff(bool soundState, int64_t timeStamp);
    void MusicOnOff(bool musicState, int64_t timeStamp);
    void HapticOnoff(bool hapticState, int64_t timeStamp);
    void NotificationPermission(std::string response, std::string requestPoint);
    void AppFocus(bool onAppFocus, int64_t timeStamp);
    void AppBackground(bool onAppBackground, int64_t timeStamp);

    // ---- user properties: one live-ops custom property and one cloud user property each ----
    void SetUserPropertyCurrentMap(std::string mapIndex);
    void SetUserPropertyNoAdsOwner(bool hasNoAds);
    void SetUserPropertyRobotOwner(bool hasRobot);

    // ---- shop products: one event without parameters to each of the three services ----
    void ShopGem1();
    void ShopGem2();
    void ShopGem3();
    void ShopGem4();
    void ShopGem5();
    void ShopGem6();
    void ShopSuperStarterPack();
    void ShopStandartPack();
    void ShopStarterPack();
    void ShopGamerRoadPremium();
    void ShopNoAds();
    void ShopSpecialPack();
    void ShopRobot();
    void ShopPlayerBoosterPack();
    void ShopNoAds24Hours();
    void ShopRobot3Days();
    void ShopFirstDayRush();
    void ShopFirstDayBundle();
    void ShopSuperStarterPackWoNoads();
    void ShopSuperStarterPackWoRobot();
    void ShopStandardPackWoNoads();
    void ShopStandardPackWoRobot();
    void ShopSpecialPackWoRobot();
    void ShopStarterPackWoNoads();
    void ShopNoAds24HoursOffer();
    void ShopFasterPack();
    void ShopNoAds2ndOffer();
    void ShopNoAds3rdOffer();
    void ShopNoAds4thOffer();
    void ShopSpecialNoAds();
    void ShopSpecialMegaPack();
    void ShopLootBox();

private:
    // The cloud event, the attribution event of `operation`'s token, then the live-ops event; none
    // carries parameters.
    void SendShopEvent(std::string cloudName, const char* operation, std::string liveOpsName);
    // The unlock and upgrade progressions share their keys.
    void LogProgression(const char* liveOpsName, const char* cloudName, int32_t progressCount,
                        int32_t totalProgressCount, int64_t timeStamp, int32_t numberOfDay,
                        int32_t prestigeLevel, std::string mapId);
    void SetUserProperty(std::string liveOpsName, std::string cloudName, std::string value);
    // The build's settings, read once; none (logged once) when they cannot be read.
    const QuorVella::AnalyticsSettings* Settings();
    // The token of `operation`'s attribution event; none (logged) when the settings lack it.
    std::optional<std::string> AttributionToken(const char* operation);

    std::unique_ptr<QuorVella::AnalyticsSettings> _settings;
    bool                                          _settingsRead = false;
};
