#include "foundation/startup/GameCoordinator.h"

#include "foundation/save_and_scenes/NotificationConfig.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/GooglePlaySystem.h"
#include "foundation/startup/IGameCenterSignIn.h"
#include "foundation/startup/IStoreGamesSignIn.h"
#include "foundation/startup/NoConnectionPopUp.h"
#include "foundation/startup/ResourcesSystem.h"
#include "foundation/startup/SilentLoginUI.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/PreferencesBatch.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/backend/BackendNetworkProbe.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/DeviceReachabilityProbe.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/NetworkMonitor.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/kit/systems/EnergiesSystem.h"
#include "platform/kit/systems/InventorySystem.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "platform/kit/systems/StoreType.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "services/AdMediationSystem.h"
#include "services/AttributionSystem.h"
#include "services/CloudAnalyticsSystem.h"
#include "services/CorvintSystem.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "services/InAppReviewSystem.h"
#include "services/MobileNotificationSystem.h"
#include "services/SessionRecordingSystem.h"
#include "services/SocialSdkSystem.h"
#include "tutorials/TutorialSystem.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace QuorVella {
namespace {

// The stored environment number when none is stored: the production environment's.
constexpr int32_t DefaultLastActiveEnvironment = 1;

// The remote-config record of the local notifications scheduled at every start.
constexpr const char* NotificationsConfigKey = "Notifications";

// Kept by every clearing of the account's preferences: they describe the device, not the player.
constexpr std::array<std::string_view, 2> DeviceKeys = {GameCoordinator::DeviceIdKey,
                                                        GameCoordinator::SessionRecordingSampleKey};

// The server no longer accepts the stored session, or its account is gone: sign in afresh.
// Anything else (no answer at all, above all) fails the sign-in.
bool IsRefused(const MetaKit::BackendException& error) {
    return error.Status() == MetaKit::BackendStatus::Unauthorized ||
           error.Status() == MetaKit::BackendStatus::NotFound;
}

bool IsNotFound(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const MetaKit::BackendException& backend) {
        return backend.Status() == MetaKit::BackendStatus::NotFound;
    } catch (...) {
        return false;
    }
}

bool HasDevice(const MetaKit::ApiAccount& account, const std::string& deviceId) {
    return std::any_of(
        account.Devices.begin(), account.Devices.end(),
        [&deviceId](const MetaKit::ApiAccountDevice& device) { return device.Id == deviceId; });
}

bool Owns(const std::vector<MetaKit::InventoryItem>& items, std::string_view id) {
    return std::any_of(items.begin(), items.end(),
                       [id](const MetaKit::InventoryItem& item) { return item.Id == id && item.Count > 0; });
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

int64_t ParseTimestamp(const std::string& text) {
    int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw Engine::FormatException("The game-centre timestamp is not a whole number of seconds.");
    }
    return seconds;
}

// One randomly chosen message per entry of "Notifications", the entry's key in hours from now, when
// the record is enabled.
void ScheduleNotifications(const RemoteConfigSystem& remoteConfig, MobileNotificationSystem& notifications) {
    const std::optional<RCData<NotificationConfig>> record =
        remoteConfig.GetData<NotificationConfig>(NotificationsConfigKey);
    if (!record || !record->isEnabled) {
        return;
    }
    const Engine::DateTime now = Engine::DateTime::Now();
    for (const auto& [key, messages] : record->data.config) {
        // A bad entry costs only itself: the others are still scheduled.
        int32_t hours = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), hours);
        if (key.empty() || error != std::errc() || end != key.data() + key.size()) {
            Engine::Debug::LogWarning(
                fmt::format("The \"{}\" entry \"{}\" is skipped: its key must be a whole number of hours.",
                            NotificationsConfigKey, key));
            continue;
        }
        if (messages.empty()) {
            Engine::Debug::LogWarning(fmt::format("The \"{}\" entry \"{}\" is skipped: it has no message.",
                                                  NotificationsConfigKey, key));
            continue;
        }
        const NotificationData& message =
            messages[static_cast<size_t>(Engine::Random::Range(0, static_cast<int32_t>(messages.size())))];
        notifications.ScheduleNotification(message.title, message.description, now.AddHours(hours), false);
    }
}

}  // namespace

ENGINE_REGISTER_COMPONENT(GameCoordinator);

void GameCoordinator::Reflect(Engine::Fields& fields) {
    fields.Field("silentLoginUIRef", silentLoginUIRef);
    fields.Field("noConnectionPopUp", noConnectionPopUp);
    Engine::PrefabField(fields, "gameplayTutorialPointer", gameplayTutorialPointer, "GameCoordinator");
}

// ---- building the systems ----

Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> GameCoordinator::CreateSystemsAsync() {
    const Engine::CancellationToken token = destroyCancellationToken();

    // 1-2. Frame rate and the logger every system gets.
    Engine::Application::SetTargetFrameRate(TargetFrameRate);
    _logger = std::make_shared<MetaKit::EngineLogger>();

    // 3. The network monitor: the device's reachability, then the backend's health check.
    const auto backendProbe =
        std::make_shared<MetaKit::BackendNetworkProbe>(BackendProbeIntervalSeconds, BackendProbeRetries);
    const auto monitor = std::make_shared<MetaKit::NetworkMonitor>(
        std::vector<std::shared_ptr<MetaKit::INetworkProbe>>{
            std::make_shared<MetaKit::DeviceReachabilityProbe>(), backendProbe},
        _logger);
    const std::shared_ptr<MetaKit::ILogger> logger = _logger;
    _networkLog = monitor->ConnectivityChanged.SubscribeScoped(
        [logger](bool isOnline) { logger->Info("Network is online: {0}", isOnline); });

    // 4. The container, which initialises everything added below in this order.
    auto container = std::make_shared<MetaKit::SystemsContainer>(ApplicationLabel, monitor, _logger);

    // 5. The network check, first: nothing after it initialises before the device is online.
    container->Add(std::make_shared<CheckNetworkSystem>(noConnectionPopUp));

    // 6. The configuration is needed to build everything after it, so it is loaded now.
    _resourcesSystem = std::make_shared<ResourcesSystem>(_logger, token);
    if (!_resourcesSystem->IsInitialized()) {
        Engine::Task<void> load = _resourcesSystem->InitializeAsync();
        co_await Engine::Owned(this, load);
        token.ThrowIfCancellationRequested();
    }
    container->Add(_resourcesSystem);

    // 7. The active environment; production writes only warnings and worse from here on.
    const std::optional<ConfigurationData>& configuration = _resourcesSystem->ConfigurationData();
    if (!configuration) {
        throw Engine::InvalidOperationException(
            "There is no configuration: the ResourcesData asset is missing from the built-in resources.");
    }
    const Environment environment = configuration->GetActiveEnvironment();
    if (configuration->ActiveEnvironment == DevelopmentEnvironment::Prod) {
        Engine::Debug::SetLevel(Engine::LogLevel::Warning);
    }

    // 8. The store-games sign-in, finished or failed before the backend signs in with it below.
    auto googlePlaySystem = std::make_shared<GooglePlaySystem>();
    _googlePlaySystem = googlePlaySystem;
    container->Add(std::move(googlePlaySystem));

    // 9. Cloud analytics, first of the outside services: everything that reports to it comes later.
    _cloudAnalyticsSystem = std::make_shared<CloudAnalyticsSystem>(
        _logger, CloudAnalyticsFetchIntervalSeconds, CloudAnalyticsSystem::DefaultRemoteConfigFilename);
    container->Add(_cloudAnalyticsSystem);

    // 10. The backend, signed in by Authorizer while it initialises. The authorizers hold the
    // coordinator weakly: the container may outlive it.
    const Engine::Ref<GameCoordinator> self(this);
    auto backendAuthorizer = std::make_shared<MetaKit::FunctionBackendAuthorizer>(
        [self](std::shared_ptr<MetaKit::BackendClient> client) {
            GameCoordinator* const coordinator = self.Get();
            if (coordinator == nullptr) {
                throw Engine::ObjectDisposedException("The game coordinator is gone: nobody can sign in.");
            }
            return coordinator->Authorizer(std::move(client));
        });
    _backendSystem = std::make_shared<MetaKit::BackendSystem>(_logger, environment.Scheme, environment.Host,
                                                              environment.Port, environment.Key,
                                                              std::move(backendAuthorizer), backendProbe);
    container->Add(_backendSystem);

    // 11. Attribution, started for the backend user that step 10 signs in.
    _attributionSystem =
        std::make_shared<AttributionSystem>(_backendSystem, _logger, environment.AttributionAppTokenAndroid,
                                            configuration->ActiveEnvironment == DevelopmentEnvironment::Prod
                                                ? Sdk::AttributionEnvironment::Production
                                                : Sdk::AttributionEnvironment::Sandbox,
                                            Sdk::AttributionLogLevel::Info, false, false, true);
    container->Add(_attributionSystem);

    // 12. The live-ops service, signed in by LiveOpsAuthorizer once the backend knows the user.
    auto liveOpsAuthorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
        [self](std::shared_ptr<MetaKit::LiveOpsClient> client) {
            GameCoordinator* const coordinator = self.Get();
            if (coordinator == nullptr) {
                throw Engine::ObjectDisposedException("The game coordinator is gone: nobody can sign in.");
            }
            return coordinator->LiveOpsAuthorizer(std::move(client));
        });
    _liveOpsSystem = std::make_shared<MetaKit::LiveOpsSystem>(
        _logger, "https", environment.LiveOpsHost, environment.LiveOpsPort, environment.LiveOpsApiKey,
        std::move(liveOpsAuthorizer), false);
    container->Add(_liveOpsSystem);

    // 13. The analytics catalogue, once every service it reports to is built.
    // CustomGameAnalyticsSystem(live-ops, cloud analytics, attribution, logger)
    _customGameAnalyticsSystem = std::make_shared<CustomGameAnalyticsSystem>(
        _liveOpsSystem, _cloudAnalyticsSystem, _attributionSystem, _logger);
    container->Add(_customGameAnalyticsSystem);

    // 14. The scene system knows the current map before anything that saves is built.
    auto sceneSystem = std::make_shared<SceneSystem>(_customGameAnalyticsSystem);
    if (!sceneSystem->IsInitialized()) {
        Engine::Task<void> initialize = sceneSystem->InitializeAsync();
        co_await Engine::Owned(this, initialize);
        token.ThrowIfCancellationRequested();
    }
    container->Add(sceneSystem);

    // 15-18. The kit's inventory, energies, economy store and progressions.
    _inventorySystem = std::make_shared<MetaKit::InventorySystem>(_logger, _backendSystem);
    container->Add(_inventorySystem);
    container->Add(std::make_shared<MetaKit::EnergiesSystem>(_logger, _backendSystem));
    container->Add(
        std::make_shared<MetaKit::EconomySystem>(_logger, _backendSystem, MetaKit::StoreType::Android));
    auto progressionSystem = std::make_shared<MetaKit::ProgressionSystem>(_logger, _backendSystem);
    container->Add(progressionSystem);

    // 19. The entity ledger (no timer system).
    auto ledger =
        std::make_shared<TembuPavro::Core::PavroSystem>(_backendSystem, progressionSystem, nullptr, _logger);
    container->Add(ledger);

    // 20. The saved documents.
    _saveSystem = std::make_shared<SaveSystem>(_backendSystem, sceneSystem, ledger, AutoSaveInterval, token);
    container->Add(_saveSystem);

    // 21-22. Ad mediation (it holds start-up at most its default wait) and the social SDK.
    container->Add(
        std::make_shared<AdMediationSystem>(environment.AdMediationSdkKey.value_or(""), _backendSystem));
    container->Add(std::make_shared<SocialSdkSystem>());

    // 23. The store's review flow, for the rating prompt.
    container->Add(std::make_shared<MetaKit::InAppReviewSystem>(_logger));

    // 24. Remote configuration.
    _remoteConfigSystem = std::make_shared<RemoteConfigSystem>(_liveOpsSystem, _resourcesSystem);
    container->Add(_remoteConfigSystem);

    // 25. (The user-interface tutorials join here with their system.)

    // 26. The gameplay tutorials, with their pointer made from the template and kept across loads.
    Engine::GameObject* tutorialPointer = nullptr;
    if (gameplayTutorialPointer != nullptr) {
        tutorialPointer = Engine::Instantiate(*gameplayTutorialPointer);
        Engine::DontDestroyOnLoad(tutorialPointer);
    }
    container->Add(std::make_shared<Quorvella::Managers::TutorialSystem>(
        _saveSystem, ledger, _remoteConfigSystem, tutorialPointer));

    // 27. Session recording, for the share of players the sampling number (drawn once per device
    // and kept) puts above the remote threshold.
    _sessionRecordingSamplingNumber = ReadSessionRecordingSamplingNumber();
    container->Add(std::make_shared<SessionRecordingSystem>(
        _logger, environment.SessionRecordingSdkKey, _remoteConfigSystem, _sessionRecordingSamplingNumber));

    // 28. Local notifications on the game's channel.
    container->Add(std::make_shared<MobileNotificationSystem>(
        _logger, MobileNotificationSystem::_defaultAndroidChannelId));

    // 29. The kit's achievements.
    container->Add(std::make_shared<MetaKit::AchievementsSystem>(_logger, _backendSystem));

    co_return container;
}

int32_t GameCoordinator::ReadSessionRecordingSamplingNumber() {
    int32_t number = Engine::PlayerPrefs::GetInt(SessionRecordingSampleKey, 0);
    if (number == 0) {
        number = Engine::Random::Range(1, 100);
        Engine::PlayerPrefs::SetInt(SessionRecordingSampleKey, number);
        Engine::PlayerPrefs::Save();
    }
    return number;
}

int32_t GameCoordinator::ActiveEnvironmentNumber() const {
    if (!_resourcesSystem || !_resourcesSystem->ConfigurationData()) {
        throw Engine::InvalidOperationException(
            "The sign-in needs the configuration: the systems are not built yet.");
    }
    return static_cast<int32_t>(_resourcesSystem->ConfigurationData()->ActiveEnvironment);
}

Engine::Task<void> GameCoordinator::SystemsInitializeFailed(std::exception_ptr error) {
    const Engine::CancellationToken token = destroyCancellationToken();
    Engine::Debug::LogException(error);
    // One more walk, at once: a system that failed the first time may succeed now. Whatever fails
    // again is only logged.
    const std::shared_ptr<MetaKit::SystemsContainer> container = Container();
    Engine::Task<void>                               retry = container->InitializeAsync();
    co_await Engine::Owned(this, retry);
    token.ThrowIfCancellationRequested();
}

// ---- after the systems are initialised ----

Engine::Task<void> GameCoordinator::SystemsInitializeCompleted() {
    const Engine::CancellationToken                  token = destroyCancellationToken();
    const std::shared_ptr<MetaKit::SystemsContainer> container = Container();
    const ConfigurationData&                         configuration = *_resourcesSystem->ConfigurationData();

    // 1. The signed-in player is the user of every analytics system.
    container->Analytics().SetUser(_backendSystem);

    // 2.
    _cloudAnalyticsSystem->SetUserProperty("build_number", std::to_string(configuration.BuildNumber));

    // 3. The live-ops properties of this start.
    MetaKit::LiveOpsPropertyMap properties;
    properties["appVersion"] = configuration.ClientVersion;
    properties["buildNumber"] = std::to_string(configuration.BuildNumber);

    // 4. The cloud service's installation id, when it has one, in both services.
    Engine::Task<std::string> installation = Sdk::CloudAnalyticsPlatform::GetInstallationIdAsync();
    const std::string         installationId = co_await Engine::Owned(this, installation);
    token.ThrowIfCancellationRequested();
    if (!installationId.empty()) {
        _cloudAnalyticsSystem->SetUserProperty(CloudInstallationIdCloudKey, installationId);
        properties[CloudInstallationIdLiveOpsKey] = installationId;
    }

    // 5. Every attribution callback names the backend user. Without a backend session there is
    // none, and nothing after this step can be done for the player.
    const std::string userId = _backendSystem->UserId();
    if (userId.empty()) {
        throw Engine::InvalidOperationException(
            "The start-up's completion steps stop: the backend system is not signed in, so there is no "
            "user id for the attribution service, the inventory or the live-ops properties.");
    }
    _attributionSystem->AddGlobalCallbackParameter(AttributionSystem::UserIdParameter, userId);

    // 6. The advertising id arrives whenever the service has it; nothing waits for it.
    const Engine::Ref<GameCoordinator> self(this);
    _attributionSystem->GetAdID([self](std::string adId) {
        if (GameCoordinator* const coordinator = self.Get()) {
            coordinator->SetAttributionAdId(std::move(adId));
        }
    });

    // 7-9. What the player owns.
    Engine::Task<void> refreshInventory = _inventorySystem->RefreshAsync();
    co_await Engine::Owned(this, refreshInventory);
    token.ThrowIfCancellationRequested();
    const char* const noAdsOwned = TrueFalse(Owns(_inventorySystem->Items(), "no_ads"));
    _cloudAnalyticsSystem->SetUserProperty("no_ads_owned", noAdsOwned);
    properties["noAdsOwned"] = noAdsOwned;
    const char* const robotOwned = TrueFalse(Owns(_inventorySystem->Items(), "robot_helper"));
    _cloudAnalyticsSystem->SetUserProperty("robot_owned", robotOwned);
    properties["robotOwned"] = robotOwned;

    // 10.
    Engine::Task<void> update = _liveOpsSystem->UpdatePropertiesAsync({}, properties, true);
    co_await Engine::Owned(this, update);
    token.ThrowIfCancellationRequested();

    // 11. A new account's reset of the device preferences ran at sign-in, before any system could
    // load a document from them (Authorizer); the documents are loaded once more from that clean
    // state, and the install is reported.
    if (_accountCreated) {
        if (_saveSystem && _saveSystem->IsInitialized()) {
            Engine::Task<void> load = _saveSystem->Load(std::nullopt);
            co_await Engine::Owned(this, load);
            token.ThrowIfCancellationRequested();
        }
        _customGameAnalyticsSystem->Install();
    }

    // 12. Every start reports its launch.
    _customGameAnalyticsSystem->AppLaunch();

    // 13. The prediction client of the boot scene starts on its own; nothing waits for it.
    if (Corvint::CorvintSystem* const predictions = Corvint::CorvintSystem::instance()) {
        predictions->Initialize();
    }

    // 14-15. The notifications of earlier starts go; this start's are scheduled anew.
    if (const auto notifications = container->GetSystem<MobileNotificationSystem>()) {
        notifications->CancelAllNotifications();
        ScheduleNotifications(*_remoteConfigSystem, *notifications);
    }

    // 16.
    if (const auto energies = container->GetSystem<MetaKit::EnergiesSystem>()) {
        Engine::Task<void> refresh = energies->RefreshAsync();
        co_await Engine::Owned(this, refresh);
        token.ThrowIfCancellationRequested();
    }
    if (const auto achievements = container->GetSystem<MetaKit::AchievementsSystem>()) {
        Engine::Task<void> refresh = achievements->RefreshAsync();
        co_await Engine::Owned(this, refresh);
        token.ThrowIfCancellationRequested();
    }
    _completionStepsDone = true;
}

void GameCoordinator::SetAttributionAdId(std::string adId) {
    if (adId.empty()) {
        return;
    }
    if (_cloudAnalyticsSystem) {
        _cloudAnalyticsSystem->SetUserProperty(AttributionIdCloudKey, adId);
    }
    if (_liveOpsSystem) {
        MetaKit::LiveOpsPropertyMap custom;
        custom[AttributionIdLiveOpsKey] = std::move(adId);
        _liveOpsSystem->UpdatePropertiesAsync({}, std::move(custom), true).Forget();
    }
}

// ---- sign-in ----

void GameCoordinator::ClearAccountPreferences() {
    Engine::PreferencesBatch                         batch;
    const std::shared_ptr<Engine::IPreferencesStore> store = Engine::PlayerPrefs::ActiveStore();
    for (const std::string& key : store->Keys()) {
        if (std::find(DeviceKeys.begin(), DeviceKeys.end(), key) == DeviceKeys.end()) {
            store->DeleteKey(key);
        }
    }
    Engine::CredentialStore::Active()->DeleteAll();
    batch.Commit();
}

Engine::Task<std::shared_ptr<MetaKit::Session>>
GameCoordinator::Authorizer(std::shared_ptr<MetaKit::BackendClient> client) {
    const Engine::CancellationToken                token = destroyCancellationToken();
    const std::shared_ptr<Engine::CredentialStore> credentials = Engine::CredentialStore::Active();
    const std::string authToken = credentials->Get(AuthTokenKey).value_or(std::string());
    const std::string refreshToken = credentials->Get(RefreshTokenKey).value_or(std::string());
    const std::string deviceId =
        Engine::PlayerPrefs::GetString(DeviceIdKey, Engine::Application::deviceUniqueIdentifier());
    const int32_t lastEnvironment =
        Engine::PlayerPrefs::GetInt(LastActiveEnvironmentKey, DefaultLastActiveEnvironment);
    const int32_t activeEnvironment = ActiveEnvironmentNumber();
    // The store-games system of this start-up (step 8); signed in or not, it was tried by now.
    const std::shared_ptr<IStoreGamesSignIn> playSystem = _googlePlaySystem;
    _accountCreated = false;

    // Tokens stored for another environment belong to another server.
    std::shared_ptr<MetaKit::Session> stored;
    if (lastEnvironment == activeEnvironment) {
        stored = MetaKit::Session::Restore(authToken, refreshToken);
    }

    std::shared_ptr<MetaKit::Session> session;
    if (stored && !stored->HasExpired(Engine::DateTime::UtcNow().AddDays(1))) {
        std::optional<MetaKit::ApiAccount> account;
        try {
            Engine::Task<MetaKit::ApiAccount> read = client->GetAccountAsync(stored, token);
            account = co_await Engine::Owned(this, read);
        } catch (const MetaKit::BackendException& error) {
            if (!IsRefused(error)) {
                throw;
            }
        }
        token.ThrowIfCancellationRequested();
        if (account) {
            // A restore whose device link did not get through last time is finished now.
            if (!HasDevice(*account, deviceId)) {
                try {
                    Engine::Task<void> link = client->LinkDeviceAsync(stored, deviceId, token);
                    co_await Engine::Owned(this, link);
                } catch (const std::exception& error) {
                    if (token.IsCancellationRequested()) {
                        throw;
                    }
                    _logger->Warning("Sign-in: this device could not be linked to the account: {0}",
                                     Engine::Debug::Describe(error));
                }
            }
            Engine::Task<std::shared_ptr<MetaKit::Session>> check =
                CheckLinkAccountAsync(client, stored, deviceId, std::move(account), playSystem, token);
            session = co_await Engine::Owned(this, check);
            token.ThrowIfCancellationRequested();
        } else {
            _logger->Warning(
                "Sign-in: the stored session is no longer accepted; signing in with the device.");
        }
    }

    if (!session) {
        Engine::Task<std::shared_ptr<MetaKit::Session>> signIn =
            AuthSilent(client, true, deviceId, nullptr, nullptr);
        std::shared_ptr<MetaKit::Session> fresh = co_await Engine::Owned(this, signIn);
        token.ThrowIfCancellationRequested();
        if (!fresh) {
            throw Engine::InvalidOperationException("The device sign-in yielded no session.");
        }
        // A new account starts from clean preferences. It happens here, before any later system
        // has read a document from them and before the sign-in keys are written below.
        _accountCreated = fresh->Created();
        if (_accountCreated) {
            ClearAccountPreferences();
        }
        Engine::Task<MetaKit::ApiAccount> read = client->GetAccountAsync(fresh, token);
        MetaKit::ApiAccount               account = co_await Engine::Owned(this, read);
        token.ThrowIfCancellationRequested();
        Engine::Task<std::shared_ptr<MetaKit::Session>> check =
            CheckLinkAccountAsync(client, fresh, deviceId, std::move(account), playSystem, token);
        session = co_await Engine::Owned(this, check);
        token.ThrowIfCancellationRequested();
    }

    // One step: the four keys become durable together. The store active now, not the one read at
    // the start (a clearing in between replaced nothing, it only emptied it).
    Engine::PreferencesBatch batch;
    Engine::CredentialStore::Active()->Set(AuthTokenKey, session->AuthToken());
    Engine::CredentialStore::Active()->Set(RefreshTokenKey, session->RefreshToken());
    Engine::PlayerPrefs::SetString(DeviceIdKey, deviceId);
    Engine::PlayerPrefs::SetInt(LastActiveEnvironmentKey, activeEnvironment);
    batch.Commit();
    co_return session;
}

Engine::Task<MetaKit::LiveOpsSession>
GameCoordinator::LiveOpsAuthorizer(std::shared_ptr<MetaKit::LiveOpsClient> client) {
    if (!_resourcesSystem || !_resourcesSystem->ConfigurationData()) {
        throw Engine::InvalidOperationException("The live-ops sign-in needs the configuration.");
    }
    const ConfigurationData&    configuration = *_resourcesSystem->ConfigurationData();
    MetaKit::LiveOpsPropertyMap defaultProperties;
    defaultProperties["buildNumber"] = std::to_string(configuration.BuildNumber);
    defaultProperties["version"] = configuration.ClientVersion;
    defaultProperties["platform"] = std::string(Engine::ToString(Engine::Application::platform()));
    defaultProperties["language"] = std::string(Engine::ToString(Engine::Application::systemLanguage()));
    // The advertising id counts only when the service answers before the request is built; one
    // that comes later adds nothing.
    MetaKit::LiveOpsPropertyMap customProperties;
    if (_attributionSystem) {
        const auto arrived = std::make_shared<std::string>();
        _attributionSystem->GetAdID([arrived](std::string adId) { *arrived = std::move(adId); });
        if (!arrived->empty()) {
            defaultProperties[AdMeasurementPartnerIdKey] = *arrived;
            customProperties[AttributionIdLiveOpsKey] = *arrived;
        }
    }
    const std::string userId = _backendSystem ? _backendSystem->UserId() : std::string();
    if (userId.empty()) {
        throw Engine::InvalidOperationException(
            "The live-ops sign-in needs the backend user id, and the backend system is not signed in.");
    }
    return client->AuthenticateAsync(userId, std::move(defaultProperties), std::move(customProperties),
                                     destroyCancellationToken());
}

Engine::Task<std::shared_ptr<MetaKit::Session>>
GameCoordinator::AuthSilent(std::shared_ptr<MetaKit::BackendClient> client, bool create, std::string deviceId,
                            std::shared_ptr<IStoreGamesSignIn> playSystem,
                            std::shared_ptr<IGameCenterSignIn> gameCenterSystem) {
    const Engine::CancellationToken token = destroyCancellationToken();
    if (playSystem && playSystem->IsInitialized()) {
        return client->AuthenticateStoreGamesAsync(playSystem->Token(), create, {}, token);
    }
    if (gameCenterSystem && gameCenterSystem->IsInitialized()) {
        return client->AuthenticateGameCenterAsync(
            gameCenterSystem->BundleId(), gameCenterSystem->PlayerId(), gameCenterSystem->PublicKeyUrl(),
            gameCenterSystem->Salt(), gameCenterSystem->Signature(),
            ParseTimestamp(gameCenterSystem->Timestamp()), create, {}, token);
    }
    return client->AuthenticateDeviceAsync(std::move(deviceId), create, {}, token);
}

Engine::Task<std::shared_ptr<MetaKit::Session>> GameCoordinator::CheckLinkAccount(
    std::shared_ptr<MetaKit::BackendClient> client, std::shared_ptr<MetaKit::Session> active,
    std::string deviceId, std::optional<MetaKit::ApiAccount> account,
    std::shared_ptr<IStoreGamesSignIn> playSystem, std::shared_ptr<IGameCenterSignIn> /*gameCenterSystem*/) {
    // The game-centre identity is never linked: only the store-games one is.
    return CheckLinkAccountAsync(std::move(client), std::move(active), std::move(deviceId),
                                 std::move(account), std::move(playSystem), destroyCancellationToken());
}

Engine::Task<std::shared_ptr<MetaKit::Session>> GameCoordinator::CheckLinkAccountAsync(
    std::shared_ptr<MetaKit::BackendClient> client, std::shared_ptr<MetaKit::Session> active,
    std::string deviceId, std::optional<MetaKit::ApiAccount> account,
    std::shared_ptr<IStoreGamesSignIn> playSystem, Engine::CancellationToken token) {
    // a-c. Only an account without a store-games identity needs linking, and only a signed-in
    // store-games service can link one.
    const bool needsLinking = account.has_value() && account->User.StoreGamesId.empty();
    if (!playSystem || !playSystem->IsInitialized()) {
        Engine::Debug::Log("CheckLinkSilentLogin an error occured: playSystem is not initialized");
        co_return active;
    }
    if (!needsLinking) {
        co_return active;
    }

    // d-e. Is there a cloud account with this identity? Then the player chooses.
    std::exception_ptr failure;
    try {
        Engine::Task<std::shared_ptr<MetaKit::Session>> silentSignIn =
            AuthSilent(client, false, deviceId, playSystem, nullptr);
        std::shared_ptr<MetaKit::Session> cloud = co_await Engine::Owned(this, silentSignIn);
        token.ThrowIfCancellationRequested();
        if (!cloud) {
            throw Engine::InvalidOperationException("silent session is null");
        }
        Engine::Task<std::shared_ptr<MetaKit::Session>> choice =
            ConflictSessionSelection(client, active, cloud);
        const std::shared_ptr<MetaKit::Session> chosen = co_await Engine::Owned(this, choice);
        token.ThrowIfCancellationRequested();
        if (chosen == cloud) {
            Engine::Task<std::shared_ptr<MetaKit::Session>> restore =
                RestoreCloudAccountAsync(client, active, cloud, deviceId, token);
            std::shared_ptr<MetaKit::Session> restored = co_await Engine::Owned(this, restore);
            co_return restored;
        }
        Engine::Task<void> keep = KeepDeviceAccountAsync(client, active, cloud, playSystem, token);
        co_await Engine::Owned(this, keep);
        co_return active;
    } catch (...) {
        if (token.IsCancellationRequested()) {
            throw;
        }
        failure = std::current_exception();
    }

    // f. No cloud account (the usual first link), or the choice could not be carried out: the
    // identity goes to the device account. The device session is good either way, so a link that
    // fails here leaves the identity unlinked rather than the player signed out.
    if (!IsNotFound(failure)) {
        _logger->Warning("CheckLinkSilentLogin could not settle the cloud account: {0}",
                         Engine::Debug::Describe(failure));
    }
    try {
        Engine::Task<void> link = LinkStoreGamesAsync(client, active, playSystem, token);
        co_await Engine::Owned(this, link);
    } catch (const std::exception& error) {
        if (token.IsCancellationRequested()) {
            throw;
        }
        _logger->Warning("CheckLinkSilentLogin could not link the store-games identity: {0}",
                         Engine::Debug::Describe(error));
    }
    co_return active;
}

Engine::Task<std::shared_ptr<MetaKit::Session>> GameCoordinator::RestoreCloudAccountAsync(
    std::shared_ptr<MetaKit::BackendClient> client, std::shared_ptr<MetaKit::Session> active,
    std::shared_ptr<MetaKit::Session> cloud, std::string deviceId, Engine::CancellationToken token) {
    // What can fail without losing anything goes first: the cloud session must be usable before
    // the device account is given up.
    Engine::Task<MetaKit::ApiAccount> readCloud = client->GetAccountAsync(cloud, token);
    co_await Engine::Owned(this, readCloud);
    token.ThrowIfCancellationRequested();
    // The device joins the cloud account first: if that fails, the device account is untouched.
    Engine::Task<void> move = client->MoveDeviceAsync(cloud, deviceId, active, token);
    co_await Engine::Owned(this, move);
    token.ThrowIfCancellationRequested();
    // Only now is the device account given up; its progress goes with it.
    ClearAccountPreferences();
    try {
        Engine::Task<void> remove = client->DeleteAccountAsync(active, token);
        co_await Engine::Owned(this, remove);
    } catch (const std::exception& error) {
        if (token.IsCancellationRequested()) {
            throw;
        }
        // An account no device reaches any more is left behind; the player has the one he chose.
        _logger->Warning("CheckLinkSilentLogin could not remove the replaced device account: {0}",
                         Engine::Debug::Describe(error));
    }
    co_return cloud;
}

Engine::Task<void> GameCoordinator::KeepDeviceAccountAsync(std::shared_ptr<MetaKit::BackendClient> client,
                                                           std::shared_ptr<MetaKit::Session>       active,
                                                           std::shared_ptr<MetaKit::Session>       cloud,
                                                           std::shared_ptr<IStoreGamesSignIn>      playSystem,
                                                           Engine::CancellationToken               token) {
    // A cloud account that other devices still use only gives up the identity; one that nothing
    // else reaches is removed.
    Engine::Task<MetaKit::ApiAccount> readCloud = client->GetAccountAsync(cloud, token);
    const MetaKit::ApiAccount         cloudAccount = co_await Engine::Owned(this, readCloud);
    token.ThrowIfCancellationRequested();
    if (!cloudAccount.Devices.empty()) {
        Engine::Task<std::string> generate = playSystem->GenerateToken();
        const std::string         code = co_await Engine::Owned(this, generate);
        token.ThrowIfCancellationRequested();
        Engine::Task<void> unlink = client->UnlinkStoreGamesAsync(cloud, code, token);
        co_await Engine::Owned(this, unlink);
    } else {
        Engine::Task<void> remove = client->DeleteAccountAsync(cloud, token);
        co_await Engine::Owned(this, remove);
    }
    token.ThrowIfCancellationRequested();
    Engine::Task<void> link = LinkStoreGamesAsync(client, active, playSystem, token);
    co_await Engine::Owned(this, link);
}

Engine::Task<void> GameCoordinator::LinkStoreGamesAsync(std::shared_ptr<MetaKit::BackendClient> client,
                                                        std::shared_ptr<MetaKit::Session>       active,
                                                        std::shared_ptr<IStoreGamesSignIn>      playSystem,
                                                        Engine::CancellationToken               token) {
    // Every link and unlink takes a fresh server code.
    Engine::Task<std::string> generate = playSystem->GenerateToken();
    const std::string         code = co_await Engine::Owned(this, generate);
    token.ThrowIfCancellationRequested();
    Engine::Task<void> link = client->LinkStoreGamesAsync(active, code, token);
    co_await Engine::Owned(this, link);
}

Engine::Task<std::shared_ptr<MetaKit::Session>>
GameCoordinator::ConflictSessionSelection(std::shared_ptr<MetaKit::BackendClient> client,
                                          std::shared_ptr<MetaKit::Session>       active,
                                          std::shared_ptr<MetaKit::Session>       cloud) {
    const Engine::CancellationToken token = destroyCancellationToken();
    const SilentLoginUI* const      chooserTemplate = silentLoginUIRef.Get();
    if (chooserTemplate == nullptr) {
        throw Engine::InvalidOperationException(
            "GameCoordinator has no account chooser: set its silentLoginUIRef to a SilentLoginUI.");
    }
    SilentLoginUI* const             chooser = Engine::Instantiate(chooserTemplate);
    const Engine::Ref<SilentLoginUI> shown(chooser);
    chooser->SetUsers(std::move(client), std::move(active), std::move(cloud));
    Engine::Task<std::shared_ptr<MetaKit::Session>> selection = chooser->GetSelectedSessionAsync();
    std::shared_ptr<MetaKit::Session>               chosen = co_await Engine::Owned(this, selection);
    token.ThrowIfCancellationRequested();
    if (SilentLoginUI* const live = shown.Get()) {
        live->Destroy();
    }
    if (!chosen) {
        throw Engine::InvalidOperationException("The account chooser closed without a choice.");
    }
    co_return chosen;
}

}  // namespace QuorVella
