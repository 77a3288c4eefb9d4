/*
 * Boots the whole game inside the test process, against a backend and live-ops service embedded in
 * the same process, and leaves it on a chosen map with its start-up traffic answered. The
 * constructor reads the active environment from the content and puts the services at that
 * environment's addresses, then loads the boot scene and steps frames until the map is ready.
 * Preferences, clock, random seed, endpoints and coordinator are process-wide, so only one such
 * world can exist at a time, and the destructor resets most of them.
 */
#include "tests/support/BootedMap01.h"

#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesDataAsset.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/entities/PavroManager.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/Application.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace TestSupport {

BootedMap01::BootedMap01() : BootedMap01("map01") {}

BootedMap01::BootedMap01(const std::string& mapId) : BootedMap01(mapId, [] {}) {}

// `onMapLoaded` runs when the map's scene has loaded and is not kept after the constructor
// returns. A boot that does not end on a ready `mapId` throws.
BootedMap01::BootedMap01(const std::string& mapId, const std::function<void()>& onMapLoaded) {
    namespace fs = std::filesystem;
    const fs::path content(ARCADE_CONTENT_DIR);
    MetaKit::MetaKitCoordinator::ResetInstanceForTests();
    Engine::Application::SetContentPath(content.string());
    // Keeps the test's preferences in memory. It must precede the next line, or the map's name
    // would be written to whichever store was in use before.
    Engine::PlayerPrefs::UseStore(std::make_shared<Engine::MemoryPreferencesStore>());
    Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, mapId);
    // A fixed seed and a fixed clock give every boot the same starting point.
    Engine::Random::InitState(1);
    Engine::WallClock::SetUtcNowMs(1767225600000);
    Engine::Runtime::Reset();

    const auto asset =
        Engine::Resources::Load<QuorVella::ResourcesDataAsset>(QuorVella::ResourcesDataAsset::ResourceName);
    if (!asset) {
        throw std::runtime_error("the content has no configuration asset");
    }
    const QuorVella::Environment environment =
        QuorVella::ConfigurationData::Parse(asset->ConfigrationsData).GetActiveEnvironment();
    MetaKit::EmbeddedServicesOptions embedded;
    embedded.ContentDirectory = content.string();
    embedded.ServerKey = environment.Key;
    // Built from the same environment the game reads, so the requests it sends there reach the
    // embedded services.
    embedded.BackendAddress =
        Backend::Endpoints::Address(environment.Scheme, environment.Host, environment.Port);
    embedded.LiveOpsAddress =
        Backend::Endpoints::Address("https", environment.LiveOpsHost, environment.LiveOpsPort);
    embedded.LiveOpsApiKey = environment.LiveOpsApiKey;
    _services = std::make_unique<MetaKit::EmbeddedServices>(std::move(embedded));
    _services->Server()->SetStoreGamesCodeResolver(&Sdk::StoreGamesPlatform::RedeemServerCode);
    // The start-up's network check gets a default response from inside the process, so the boot
    // does not depend on a real connection.
    if (const auto probe = Engine::WebAddress::Parse(QuorVella::CheckNetworkSystem::ProbeUrl)) {
        Engine::SimulatedNetwork::Route(probe->host, probe->path, [](const Engine::WebRequestMessage&) {
            return Engine::SimulatedResponse{};
        });
    }

    bool                                 ready = false;
    // Both subscriptions are made before the boot scene loads, so neither signal can be missed.
    // Their handlers hold references to locals and parameters, and the scoped connections end with
    // the constructor.
    const Engine::ScopedSignalConnection readiness =
        TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.SubscribeScoped(
            [&ready](TembuPavro::Core::PavroManager&) { ready = true; });
    const Engine::ScopedSignalConnection loaded = Engine::SceneManager::sceneLoaded.SubscribeScoped(
        [&mapId, &onMapLoaded](Engine::Scene scene, Engine::LoadSceneMode) {
            // The signal also comes for other scenes, such as "boot", which must not trigger the
            // callback.
            if (scene.name() == mapId) {
                onMapLoaded();
            }
        });
    Engine::SceneManager::LoadScene("boot");
    // Gives up after 3600 frames, so a boot that hangs ends in the exception below.
    for (int frame = 0; frame < 60 * 60 && !ready; ++frame) {
        Engine::Runtime::Step(FrameSeconds);
    }
    if (!ready || Engine::SceneManager::GetActiveScene().name() != mapId) {
        throw std::runtime_error("the game did not boot into a ready " + mapId);
    }
    // Let the backend answer what the map's start sent, and the start-up tweens and timers end.
    for (int frame = 0; frame < 10 * 60 || InFlight() > 0; ++frame) {
        // Runs at least 600 frames, and goes on after that for as long as a call is still in
        // flight.
        Engine::Runtime::Step(FrameSeconds);
    }
}

BootedMap01::~BootedMap01() {
    // The running game goes first, then the coordinator, and only then the services they talk to.
    Engine::Runtime::Reset();
    MetaKit::MetaKitCoordinator::ResetInstanceForTests();
    _services.reset();
    Engine::SimulatedNetwork::Reset();
    Backend::Endpoints::Clear();
    Sdk::StoreGamesPlatform::Reset();
    Engine::PlayerPrefs::UseStore(nullptr);
}

void BootedMap01::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        Engine::Runtime::Step(FrameSeconds);
    }
}

size_t BootedMap01::InFlight() const {
    // A transport that does not exist counts as zero.
    return (_services->Transport() ? _services->Transport()->InFlightCount() : 0) +
           (_services->LiveOpsTransport() ? _services->LiveOpsTransport()->InFlightCount() : 0);
}

size_t BootedMap01::Delivered() const {
    return (_services->Transport() ? _services->Transport()->Delivered().size() : 0) +
           (_services->LiveOpsTransport() ? _services->LiveOpsTransport()->Delivered().size() : 0);
}

}  // namespace TestSupport
