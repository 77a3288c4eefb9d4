#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/backend/ApiAccount.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/liveops/LiveOpsRecords.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CustomGameAnalyticsSystem;

namespace Engine {
class Prefab;
}  // namespace Engine

namespace MetaKit {
class BackendClient;
class BackendSystem;
class ILogger;
class InventorySystem;
class LiveOpsClient;
class LiveOpsSystem;
class Session;
class SystemsContainer;
}  // namespace MetaKit

namespace QuorVella {

class AttributionSystem;
class CloudAnalyticsSystem;
class IGameCenterSignIn;
class IStoreGamesSignIn;
class NoConnectionPopUp;
class RemoteConfigSystem;
class ResourcesSystem;
class SaveSystem;
class SilentLoginUI;

// The game's composition root, a component of the boot scene that lives for the whole run. It
// builds the global systems in their fixed order into the kit's container (which initialises them
// one after the other), signs the player in to the backend and the live-ops service while those
// systems initialise, and runs the completion steps once the container is done.
//
// Sign-in reuses the stored session while it lasts another day and was stored for the active
// environment; otherwise the device signs in with its id, creating the account on first launch.
// When the store-games service is signed in and its identity belongs to another (cloud) account,
// the player chooses between the two accounts. The two tokens are credentials: they are kept in the
// device's credential store under their keys, the device id and the environment number in the
// device preferences, and none of them is ever written to a log.
//
// Every flow of the coordinator ends with it: each takes the coordinator's destroy token and
// stops at the first await after the coordinator is destroyed.
class GameCoordinator final : public MetaKit::MetaKitCoordinator {
    ENGINE_COMPONENT("GameCoordinator")

public:
    // Keys of the sign-in: the two tokens in the credential store, the others device preferences.
    static constexpr const char* AuthTokenKey = "backend.AuthToken";
    static constexpr const char* RefreshTokenKey = "backend.RefreshToken";
    static constexpr const char* DeviceIdKey = "backend.DeviceId";
    static constexpr const char* LastActiveEnvironmentKey = "PPLastActiveEnv";
    // The session-recording sampling number, 1 to 99, drawn once per device.
    static constexpr const char* SessionRecordingSampleKey = "SessionRecordingSampleNumber";
    // The user properties that carry the cloud-analytics installation id and the attribution
    // advertising id, one key in each service, and the live-ops sign-in's property of that id.
    static constexpr const char* CloudInstallationIdCloudKey = "cloud_installation_id";
    static constexpr const char* CloudInstallationIdLiveOpsKey = "cloudInstallationId";
    static constexpr const char* AttributionIdCloudKey = "attribution_id";
    static constexpr const char* AttributionIdLiveOpsKey = "attributionId";
    static constexpr const char* AdMeasurementPartnerIdKey = "adMeasurementPartnerId";
    // The systems container's application label.
    static constexpr const char* ApplicationLabel = "ArcadeCentre";

    static constexpr int BackendProbeIntervalSeconds = 60;
    static constexpr int BackendProbeRetries = 4;
    static constexpr int TargetFrameRate = 60;
    // How old cached cloud remote configuration may be before a fetch asks again (12 hours).
    static constexpr double CloudAnalyticsFetchIntervalSeconds = 43200;
    // The periodic save's interval, as the save system is given it (nothing starts that loop).
    static constexpr int32_t AutoSaveInterval = 60000;

    void Reflect(Engine::Fields& fields) override;

    // The backend authorizer: yields the session the backend system keeps (see the class comment).
    // Fails when the device sign-in or its account read fails; the four sign-in keys are then left
    // as they were.
    Engine::Task<std::shared_ptr<MetaKit::Session>>
    Authorizer(std::shared_ptr<MetaKit::BackendClient> client);
    // The live-ops authorizer: signs the backend user in with the device's properties. Fails
    // without a backend session.
    Engine::Task<MetaKit::LiveOpsSession> LiveOpsAuthorizer(std::shared_ptr<MetaKit::LiveOpsClient> client);

    // Signs in through the store-games service when it is given and signed in, else through the
    // game-centre service when given and signed in, else with the device id.
    Engine::Task<std::shared_ptr<MetaKit::Session>>
    AuthSilent(std::shared_ptr<MetaKit::BackendClient> client, bool create, std::string deviceId,
               std::shared_ptr<IStoreGamesSignIn> playSystem,
               std::shared_ptr<IGameCenterSignIn> gameCenterSystem);
    // Links the store-games identity to the account that stays and yields that account's session:
    // `active` unless the player restores the cloud account that already holds the identity.
    Engine::Task<std::shared_ptr<MetaKit::Session>>
    CheckLinkAccount(std::shared_ptr<MetaKit::BackendClient> client, std::shared_ptr<MetaKit::Session> active,
                     std::string deviceId, std::optional<MetaKit::ApiAccount> account,
                     std::shared_ptr<IStoreGamesSignIn> playSystem,
                     std::shared_ptr<IGameCenterSignIn> gameCenterSystem);
    // Shows the account chooser and yields the session the player picked.
    Engine::Task<std::shared_ptr<MetaKit::Session>>
    ConflictSessionSelection(std::shared_ptr<MetaKit::BackendClient> client,
                             std::shared_ptr<MetaKit::Session>       active,
                             std::shared_ptr<MetaKit::Session>       cloud);

    // The attribution advertising id's callback of the completion steps: a non-empty id becomes a
    // cloud-analytics user property and a live-ops custom property (sent, not awaited).
    void SetAttributionAdId(std::string adId);

    // True when this start's sign-in created the backend account.
    bool AccountCreated() const { return _accountCreated; }
    // True once the completion steps ran to their end.
    bool CompletionStepsDone() const { return _completionStepsDone; }
    // This device's session-recording sampling number (0 until the systems are built).
    int32_t SessionRecordingSamplingNumber() const { return _sessionRecordingSamplingNumber; }

    // Removes the device preferences that belong to the signed-in account (saved documents,
    // ledger deltas, progress flags) and every stored credential (the session's tokens), and
    // keeps the device's own preferences (its id, its sampling number).
    static void ClearAccountPreferences();

    Engine::Ref<SilentLoginUI>     silentLoginUIRef;   // the chooser's template
    Engine::Ref<NoConnectionPopUp> noConnectionPopUp;  // the dialog the network check shows
    // The gameplay tutorials' pointer, made once at start-up and kept across scene loads.
    std::shared_ptr<Engine::Prefab> gameplayTutorialPointer;

protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override;
    Engine::Task<void>                                       SystemsInitializeCompleted() override;
    Engine::Task<void> SystemsInitializeFailed(std::exception_ptr error) override;

private:
    Engine::Task<std::shared_ptr<MetaKit::Session>>
    CheckLinkAccountAsync(std::shared_ptr<MetaKit::BackendClient> client,
                          std::shared_ptr<MetaKit::Session> active, std::string deviceId,
                          std::optional<MetaKit::ApiAccount> account,
                          std::shared_ptr<IStoreGamesSignIn> playSystem, Engine::CancellationToken token);
    Engine::Task<std::shared_ptr<MetaKit::Session>> RestoreCloudAccountAsync(
        std::shared_ptr<MetaKit::BackendClient> client, std::shared_ptr<MetaKit::Session> active,
        std::shared_ptr<MetaKit::Session> cloud, std::string deviceId, Engine::CancellationToken token);
    Engine::Task<void> KeepDeviceAccountAsync(std::shared_ptr<MetaKit::BackendClient> client,
                                              std::shared_ptr<MetaKit::Session>       active,
                                              std::shared_ptr<MetaKit::Session>       cloud,
                                              std::shared_ptr<IStoreGamesSignIn>      playSystem,
                                              Engine::CancellationToken               token);
    Engine::Task<void> LinkStoreGamesAsync(std::shared_ptr<MetaKit::BackendClient> client,
                                           std::shared_ptr<MetaKit::Session>       active,
                                           std::shared_ptr<IStoreGamesSignIn>      playSystem,
                                           Engine::CancellationToken               token);
    int32_t            ReadSessionRecordingSamplingNumber();
    int32_t            ActiveEnvironmentNumber() const;

    std::shared_ptr<MetaKit::ILogger>         _logger;
    std::shared_ptr<ResourcesSystem>          _resourcesSystem;
    std::shared_ptr<CloudAnalyticsSystem>     _cloudAnalyticsSystem;
    std::shared_ptr<MetaKit::BackendSystem>   _backendSystem;
    std::shared_ptr<AttributionSystem>        _attributionSystem;
    std::shared_ptr<MetaKit::LiveOpsSystem>   _liveOpsSystem;
    std::shared_ptr<MetaKit::InventorySystem> _inventorySystem;
    std::shared_ptr<SaveSystem>               _saveSystem;
    std::shared_ptr<RemoteConfigSystem>       _remoteConfigSystem;

    std::shared_ptr<CustomGameAnalyticsSystem> _customGameAnalyticsSystem;  // given to the scene system
    // The store-games and game-centre services; none until their systems are built. This start-up
    // builds no game-centre system, so the sign-in never takes that branch.
    std::shared_ptr<IStoreGamesSignIn> _googlePlaySystem;
    std::shared_ptr<IGameCenterSignIn> _gameCenterSystem;
    Engine::ScopedSignalConnection     _networkLog;
    int32_t                            _sessionRecordingSamplingNumber = 0;
    bool                               _accountCreated = false;
    bool                               _completionStepsDone = false;
};

}  // namespace QuorVella
