#pragma once

#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/startup/GameCoordinator.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace StartupTests {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream      in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "ResourcesData" asset around a configuration text, as content/resources holds it.
inline std::string ResourcesAsset(const std::string& configuration) {
    std::string escaped;
    for (const char c : configuration) {
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return fmt::format(R"({{"type": "ResourcesDataAsset", "fields": {{"ConfigrationsData": "{}"}}}})",
                       escaped);
}

// A world as a device sees it at start: the real boot scene, a configuration whose three
// environments all lead to an embedded backend (with the kit's server side) and an embedded
// live-ops service, and device preferences that outlive a restart, as the servers do.
class StartupFixture : public TestSupport::EngineFixture {
protected:
    static constexpr const char* ServerKey = "test-server-key";
    static constexpr const char* LiveOpsKey = "test-liveops-key";
    static constexpr const char* LiveOpsHost = "liveops.test";

    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Engine::Random::InitState(7);
        Engine::PlayerPrefs::UseStore(_prefs);
        Engine::CredentialStore::UseStore(_credentials);

        MetaKit::EmbeddedServicesOptions embedded;
        embedded.ContentDirectory = ARCADE_CONTENT_DIR;
        embedded.ServerKey = ServerKey;
        embedded.BackendAddress = Backend::Endpoints::Address("http", "127.0.0.1", 7350);
        embedded.LiveOpsAddress = Backend::Endpoints::Address("https", LiveOpsHost, 443);
        embedded.LiveOpsApiKey = LiveOpsKey;
        embedded.InstallStore = false;
        embedded.LoadLiveOpsFlags = false;
        _services = std::make_unique<MetaKit::EmbeddedServices>(std::move(embedded));
        _server = _services->Server();
        _ledger = _services->Ledger();
        _transport = _services->Transport();
        _liveOps = _services->LiveOps();
        _liveOpsTransport = _services->LiveOpsTransport();

        _client = std::make_shared<MetaKit::BackendClient>(_transport, ServerKey);
        CopyGameContent();
        WriteConfiguration();
        ServeProbePage();
        // The player is not signed in to the store-games service unless a test signs him in
        // (Sdk::StoreGamesPlatform::SetSignInResult): the sign-in then uses the device alone.
        Sdk::StoreGamesPlatform::SetSignInResult(Sdk::SignInStatus::Canceled);
    }

    void TearDown() override {
        SettleBackendCalls();
        TestSupport::RestartProcess();  // the world goes while the servers still answer
        TestSupport::EngineFixture::TearDown();
    }

    // Lets the servers answer what is still on its way (flows nobody awaits, like a map's first
    // grants), so no request and no flow waiting on it is left behind when the world goes.
    void SettleBackendCalls(int maxFrames = 600) {
        for (const auto& transport :
             {std::static_pointer_cast<Backend::HandlerTransport>(_transport),
              std::static_pointer_cast<Backend::HandlerTransport>(_liveOpsTransport)}) {
            if (transport) {
                transport->SetOffline(false);
                transport->SetStalled(false);
            }
        }
        for (int frame = 0; frame < maxFrames; ++frame) {
            const size_t inFlight = (_transport ? _transport->InFlightCount() : 0) +
                                    (_liveOpsTransport ? _liveOpsTransport->InFlightCount() : 0);
            if (inFlight == 0) {
                return;
            }
            StepFrames(1);
        }
    }

    // The game's scenes, prefabs and resources, as the build ships them; the configuration is
    // each test's own (WriteConfiguration).
    void CopyGameContent() {
        namespace fs = std::filesystem;
        const fs::path source(ARCADE_CONTENT_DIR);
        for (const char* folder : {"scenes", "prefabs", "resources"}) {
            if (!fs::exists(source / folder)) {
                continue;
            }
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / folder)) {
                if (entry.is_regular_file()) {
                    WriteContent(fs::relative(entry.path(), source).generic_string(), ReadFile(entry.path()));
                }
            }
        }
    }

    static std::string EnvironmentText(const std::string& key) {
        return fmt::format(R"({{"Scheme": "http", "Host": "127.0.0.1", "Port": 7350, "Key": "{}",
            "LiveOpsHost": "{}", "LiveOpsPort": 443, "LiveOpsApiKey": "{}"}})",
                           key, LiveOpsHost, LiveOpsKey);
    }

    void WriteConfiguration(int activeEnvironment = 2, const std::string& key = ServerKey) {
        const std::string environment = EnvironmentText(key);
        WriteContent(
            "resources/ResourcesData.json",
            ResourcesAsset(fmt::format(R"({{"ActiveEnvironment": {}, "_dev": {}, "_qa": {}, "_production": {},
                "ClientVersion": "2.3.4", "BuildNumber": 57}})",
                                       activeEnvironment, environment, environment, environment)));
    }

    // The public page the network check asks answers, as it does from any network; the device's
    // own reachability (Engine::Connectivity) still decides whether a request gets there.
    static void ServeProbePage() {
        const auto probe = Engine::WebAddress::Parse(QuorVella::CheckNetworkSystem::ProbeUrl);
        ASSERT_TRUE(probe.has_value());
        Engine::SimulatedNetwork::Route(probe->host, probe->path, [](const Engine::WebRequestMessage&) {
            return Engine::SimulatedResponse{};
        });
    }

    static QuorVella::GameCoordinator* Coordinator() {
        return dynamic_cast<QuorVella::GameCoordinator*>(MetaKit::MetaKitCoordinator::Instance());
    }

    // Loads the boot scene and steps until the container is initialised and the completion steps
    // had time to finish.
    QuorVella::GameCoordinator* Boot() {
        Engine::SceneManager::LoadSceneNow("boot");
        QuorVella::GameCoordinator* coordinator = Coordinator();
        EXPECT_NE(coordinator, nullptr);
        if (coordinator == nullptr) {
            return nullptr;
        }
        for (int frame = 0; frame < 600 && !coordinator->Container()->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        EXPECT_TRUE(coordinator->Container()->IsInitialized()) << "the systems did not finish initialising";
        for (int frame = 0; frame < 120 && !coordinator->CompletionStepsDone(); ++frame) {
            StepFrames(1);
        }
        return coordinator;
    }

    // The process ends and starts again: the world goes, preferences and servers stay.
    void Restart() {
        TestSupport::RestartProcess();
        _transport->ClearDelivered();
    }

    template <class T>
    static T Await(Engine::Task<T>&& task, int maxFrames = 600) {
        return TestSupport::Await(std::move(task), maxFrames);
    }

    bool Delivered(const std::string& operation) const {
        const std::vector<std::string>& delivered = _transport->Delivered();
        return std::find(delivered.begin(), delivered.end(), operation) != delivered.end();
    }

    static std::vector<std::string> SystemNames(const QuorVella::GameCoordinator& coordinator) {
        std::vector<std::string> names;
        for (const auto& system : coordinator.Container()->Systems()) {
            names.push_back(system->Name());
        }
        return names;
    }

    // The session the sign-in stored (its tokens are in the credential store); none when none is.
    static std::shared_ptr<MetaKit::Session> StoredSession() {
        const auto credentials = Engine::CredentialStore::Active();
        return MetaKit::Session::Restore(
            credentials->Get(QuorVella::GameCoordinator::AuthTokenKey).value_or(""),
            credentials->Get(QuorVella::GameCoordinator::RefreshTokenKey).value_or(""));
    }

    // Stores a session's tokens as the sign-in does, for a test that starts from a stored session.
    static void StoreSession(const MetaKit::Session& session) {
        Engine::CredentialStore::Active()->Set(QuorVella::GameCoordinator::AuthTokenKey, session.AuthToken());
        Engine::CredentialStore::Active()->Set(QuorVella::GameCoordinator::RefreshTokenKey,
                                               session.RefreshToken());
    }

    static std::string UserOf(const QuorVella::GameCoordinator& coordinator) {
        const auto backend = coordinator.GetSystem<MetaKit::BackendSystem>();
        return backend ? backend->UserId() : std::string();
    }

    Engine::LogCapture                              _log;
    std::shared_ptr<Engine::MemoryPreferencesStore> _prefs =
        std::make_shared<Engine::MemoryPreferencesStore>();
    std::shared_ptr<Engine::CredentialStore>     _credentials = std::make_shared<Engine::CredentialStore>();
    std::unique_ptr<MetaKit::EmbeddedServices>   _services;
    std::shared_ptr<Backend::BackendServer>      _server;
    std::shared_ptr<Backend::LedgerServer>       _ledger;
    std::shared_ptr<Backend::InProcessTransport> _transport;
    std::shared_ptr<Backend::LiveOpsService>     _liveOps;
    std::shared_ptr<Backend::LocalServiceTransport> _liveOpsTransport;
    std::shared_ptr<MetaKit::BackendClient> _client;  // a second device's client, for setting up accounts
};

}  // namespace StartupTests
