#include "app/HeadlessRunner.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/GameCoordinator.h"
#include "foundation/startup/GameLoadingSystem.h"
#include "foundation/startup/NoConnectionPopUp.h"
#include "foundation/startup/ResourcesDataAsset.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/entities/PavroManager.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Endpoints.h"
#include "platform/engine/Application.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/InputScriptPlayer.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ArcadeCentre {
namespace {

// A new data folder starts its calendar here; later runs continue from where the last one ended,
// so two runs with the same seed and data produce the same results.
constexpr int64_t kFirstStartUtcMs = 1767225600000;  // 2026-01-01T00:00:00Z

std::filesystem::path ClockFile(const std::string& dataDir) {
    return std::filesystem::path(dataDir) / "clock.json";
}

int64_t ReadClock(const std::string& dataDir) {
    std::ifstream in(ClockFile(dataDir));
    if (!in) {
        return kFirstStartUtcMs;
    }
    try {
        return nlohmann::json::parse(in).at("utc_ms").get<int64_t>();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(
            fmt::format("clock.json is unreadable ({}); starting the calendar afresh", error.what()));
        return kFirstStartUtcMs;
    }
}

void WriteClock(const std::string& dataDir) {
    std::ofstream out(ClockFile(dataDir));
    out << nlohmann::json{{"utc_ms", Engine::WallClock::UtcNowMs()}}.dump() << "\n";
}

// The build's active environment, read as the coordinator will read it; none when the
// configuration asset is missing (the coordinator then reports the failure itself).
std::optional<QuorVella::Environment> ActiveEnvironment() {
    const auto asset =
        Engine::Resources::Load<QuorVella::ResourcesDataAsset>(QuorVella::ResourcesDataAsset::ResourceName);
    if (!asset) {
        return std::nullopt;
    }
    return QuorVella::ConfigurationData::Parse(asset->ConfigrationsData).GetActiveEnvironment();
}

QuorVella::GameCoordinator* Coordinator() {
    return dynamic_cast<QuorVella::GameCoordinator*>(MetaKit::MetaKitCoordinator::Instance());
}

// Prints each global system's initialisation in container order as it happens, and the ones that
// failed once the container has walked them all.
class SystemsReporter {
public:
    void Poll() {
        const QuorVella::GameCoordinator* const coordinator = Coordinator();
        if (_done || coordinator == nullptr) {
            return;
        }
        const MetaKit::SystemsContainer& container = *coordinator->Container();
        const auto&                      systems = container.Systems();
        while (_printed < systems.size() && systems[_printed]->IsInitialized()) {
            fmt::print("system {}: initialised\n", systems[_printed]->Name());
            ++_printed;
        }
        if (!container.IsInitialized()) {
            return;
        }
        for (; _printed < systems.size(); ++_printed) {
            fmt::print("system {}: {}\n", systems[_printed]->Name(),
                       systems[_printed]->IsInitialized() ? "initialised" : "failed");
        }
        _done = true;
    }

private:
    size_t _printed = 0;
    bool   _done = false;
};

// Prints what the boot screens show as it changes: the splash, the no-connection dialog, the
// loading screen's texts, and each scene that loads.
class BootScreensReporter {
public:
    void Poll() {
        Report("splash", Shown("Splash") ? "playing" : "", "done");
        Report("no-connection dialog", DialogShown() ? "shown" : "", "hidden");
        if (Engine::GameObject* const screen = Engine::GameObject::Find("LoadingScreen")) {
            if (const auto* const loading = screen->GetComponent<QuorVella::GameLoadingSystem>()) {
                if (const Engine::TextLabel* const text = loading->userId.Get()) {
                    Report("loading", text->text(), "");
                }
            }
        }
        const std::string scene = Engine::SceneManager::GetActiveScene().name();
        Report("loaded scene", scene == "Untitled" ? "" : scene, "");
    }

private:
    static bool Shown(const char* name) {
        const Engine::GameObject* const object = Engine::GameObject::Find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    static bool DialogShown() {
        const QuorVella::NoConnectionPopUp* const dialog =
            Engine::FindObjectOfType<QuorVella::NoConnectionPopUp>(true);
        return dialog != nullptr && dialog->IsShown();
    }
    // Prints `value` when it changes; `gone` when it goes back to empty ("" prints nothing).
    void Report(const std::string& what, const std::string& value, const char* gone) {
        std::string& last = _last[what];
        if (value == last) {
            return;
        }
        if (!value.empty()) {
            fmt::print("{}: {}\n", what, value);
        } else if (*gone != '\0') {
            fmt::print("{}: {}\n", what, gone);
        }
        last = value;
    }

    std::map<std::string, std::string> _last;
};

// Whether the loaded map announced itself ready (its entities bound to the ledger), and with how
// many entities; a new scene starts unready.
class MapReadiness {
public:
    MapReadiness() {
        _ready = TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.SubscribeScoped(
            [this](TembuPavro::Core::PavroManager& manager) {
                _isReady = true;
                _entities = manager.PavroEntities.size();
                fmt::print("map {} ready: {} entities\n", Engine::SceneManager::GetActiveScene().name(),
                           _entities);
            });
        _loaded =
            Engine::SceneManager::sceneLoaded.SubscribeScoped([this](Engine::Scene, Engine::LoadSceneMode) {
                _isReady = false;
                _entities = 0;
            });
    }

    bool   IsReady() const { return _isReady; }
    size_t Entities() const { return _entities; }

private:
    Engine::ScopedSignalConnection _ready;
    Engine::ScopedSignalConnection _loaded;
    bool                           _isReady = false;
    size_t                         _entities = 0;
};

nlohmann::json SystemsReport(const QuorVella::GameCoordinator* coordinator) {
    nlohmann::json systems = nlohmann::json::array();
    if (coordinator == nullptr) {
        return systems;
    }
    for (const std::shared_ptr<MetaKit::IGlobalSystem>& system : coordinator->Container()->Systems()) {
        systems.push_back({{"name", system->Name()}, {"initialised", system->IsInitialized()}});
    }
    return systems;
}

}  // namespace

HeadlessRunner::HeadlessRunner(PlayOptions options) : _options(std::move(options)) {}

int HeadlessRunner::Play() {
    namespace fs = std::filesystem;
    if (!_options.map.empty() &&
        QuorVella::SceneSystem::GetMapIdFromMapsEnum(
            QuorVella::SceneSystem::GetMapEnumFromMapId(_options.map)) != _options.map) {
        std::cerr << "unknown map " << _options.map << " (map01 to map07)\n";
        return 2;
    }
    Engine::Debug::SetLevel(_options.verbose ? Engine::LogLevel::Debug : Engine::LogLevel::Warning);
    // The data folder is the device: it is made owner-only, and it keeps the device's id, its
    // preferences and (sealed, with a key file of their own) its credentials.
    Engine::Application::OpenPersistentDataFolder(_options.dataDir);
    Engine::Application::SetContentPath(_options.contentDir);
    const fs::path data(_options.dataDir);
    Engine::PlayerPrefs::UseStore(
        std::make_shared<Engine::SqlitePreferencesStore>((data / "preferences.db").string()));
    Engine::CredentialStore::UseStore(
        std::make_shared<Engine::CredentialStore>(data / "credentials", data / "credentials.key"));
    Engine::Random::InitState(_options.seed);
    Engine::WallClock::SetUtcNowMs(ReadClock(_options.dataDir));
    Engine::Runtime::Reset();

    // The script is read before anything runs, so a bad one stops the run with its error.
    std::unique_ptr<Engine::InputScriptPlayer> input;
    if (!_options.inputPath.empty()) {
        input = std::make_unique<Engine::InputScriptPlayer>(Engine::InputScript::Load(_options.inputPath));
    }

    // The servers the active environment names are started before the boot scene signs in.
    // Each is registered at the environment's address so the coordinator's systems reach them as a
    // device reaches its servers; their data lives in the data directory.
    std::unique_ptr<MetaKit::EmbeddedServices> services;
    if (const std::optional<QuorVella::Environment> environment = ActiveEnvironment()) {
        MetaKit::EmbeddedServicesOptions embedded;
        embedded.DataDirectory = _options.dataDir;
        embedded.ContentDirectory = _options.contentDir;
        embedded.ServerKey = environment->Key;
        embedded.BackendAddress =
            Backend::Endpoints::Address(environment->Scheme, environment->Host, environment->Port);
        // The live-ops client always speaks https (the coordinator builds it so).
        embedded.LiveOpsAddress =
            Backend::Endpoints::Address("https", environment->LiveOpsHost, environment->LiveOpsPort);
        embedded.LiveOpsApiKey = environment->LiveOpsApiKey;
        services = std::make_unique<MetaKit::EmbeddedServices>(std::move(embedded));
        // The backend accepts a store-games sign-in only with a code the store-games service
        // issued, once, as a real server checks the code with that service.
        services->Server()->SetStoreGamesCodeResolver(&Sdk::StoreGamesPlatform::RedeemServerCode);
    }

    // A chosen map becomes the last active one, as if the player had left the game there.
    if (!_options.map.empty()) {
        Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, _options.map);
        Engine::PlayerPrefs::Save();
    }

    // The public web page the network check asks for is there whenever the device is online;
    // the device may start offline for a while.
    if (const auto probe = Engine::WebAddress::Parse(QuorVella::CheckNetworkSystem::ProbeUrl)) {
        Engine::SimulatedNetwork::Route(probe->host, probe->path, [](const Engine::WebRequestMessage&) {
            return Engine::SimulatedResponse{};
        });
    }
    const bool startsOffline = _options.offlineSeconds > 0;
    if (startsOffline) {
        fmt::print("network: off for {:.1f} s\n", _options.offlineSeconds);
        Engine::Connectivity::SetOnline(false);
    }

    MapReadiness readiness;
    Engine::SceneManager::LoadScene(_options.scene);
    if (input) {
        input->Start();
    }
    SystemsReporter     reporter;
    BootScreensReporter screens;
    const auto          frames = static_cast<int64_t>(std::llround(_options.seconds / _options.frameSeconds));
    for (int64_t frame = 0; frame < frames && !Engine::Application::QuitRequested(); ++frame) {
        if (startsOffline && !Engine::Connectivity::online() &&
            Engine::Time::unscaledTimeAsDouble() >= _options.offlineSeconds) {
            fmt::print("network: back on\n");
            Engine::Connectivity::SetOnline(true);
        }
        Engine::Runtime::Step(_options.frameSeconds);
        reporter.Poll();
        screens.Poll();
    }
    Engine::Runtime::SendApplicationQuit();

    const std::string scene = Engine::SceneManager::GetActiveScene().name();
    // Frame times are floats; report the simulated time to the millisecond.
    const double simulated = std::round(Engine::Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    const bool   busLive =
        QuorVella::EventManager::Instance() != nullptr && QuorVella::EventManager::Instance()->IsAlive();
    nlohmann::json report = {
        {"scene", scene},
        {"frames", Engine::Time::frameCount()},
        {"simulated_seconds", simulated},
        {"input_actions_missed", input ? input->missedTaps().size() : 0},
    };
    const QuorVella::GameCoordinator* const coordinator = Coordinator();
    const auto backend = coordinator != nullptr ? coordinator->GetSystem<MetaKit::BackendSystem>() : nullptr;
    const std::string userId = backend != nullptr ? backend->UserId() : std::string();
    const bool        accountCreated = coordinator != nullptr && coordinator->AccountCreated();
    const auto scenes = coordinator != nullptr ? coordinator->GetSystem<QuorVella::SceneSystem>() : nullptr;
    const std::string map = scenes != nullptr ? scenes->CurrentSceneId() : std::string();
    report["map"] = map;
    report["map_ready"] = readiness.IsReady();
    report["entities"] = readiness.Entities();
    report["user_id"] = userId;
    report["account_created"] = accountCreated;
    report["systems"] = SystemsReport(coordinator);
    fmt::print("scene: {}\nframes: {}\nsimulated seconds: {:.2f}\nevent bus: {}\n", scene,
               Engine::Time::frameCount(), simulated, busLive ? "live" : "missing");
    fmt::print("map: {}\n",
               scenes != nullptr ? fmt::format("{} ({})", map, scenes->CurrentMapName()) : "(none)");
    fmt::print("user: {}\naccount created: {}\n", userId.empty() ? "(not signed in)" : userId,
               accountCreated ? "yes" : "no");
    if (!_options.reportPath.empty()) {
        std::ofstream out(_options.reportPath);
        if (!out) {
            std::cerr << "cannot write the report to " << _options.reportPath << "\n";
            return 1;
        }
        out << report.dump(2) << "\n";
    }
    WriteClock(_options.dataDir);
    input.reset();
    Engine::Runtime::Reset();
    services.reset();
    Engine::Connectivity::Shutdown();
    return 0;
}

}  // namespace ArcadeCentre
