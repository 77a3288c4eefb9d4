/*
 * Builds a running centre world for tests: the real content is copied into the test's content
 * folder, a signed-in ledger world supplies the backend, and a coordinator initialises the systems
 * over stepped frames. A derived fixture sets _withSaves, _withAnalytics or _ledgerSeed before
 * calling SetUp, because they are read only while the systems are being built. SetUp ends with
 * systems but no map objects; those come with LoadMap, and the wallet, player and stick lookups
 * rely on them. The systems are held jointly by the fixture, the container and partly each other,
 * so TearDown lets go of them in a set order.
 */
#pragma once

#include "centre/player/PlayerController.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/input/Joystick.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "tests/support/AnalyticsWorld.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SignedInLedger.h"
#include "tests/support/TaskSupport.h"

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace CentreTests {

// Keeps every event a test listens for, with its payload, in the order heard.
class EventRecorder final : public QuorVella::IEventListener {
public:
    void OnEvent(std::string_view eventType, const std::any& eventData) override {
        // The two vectors grow together, so payloads[i] belongs to events[i]. The name is stored
        // as a string of its own, since a string_view may not outlive the call.
        events.emplace_back(eventType);
        payloads.push_back(eventData);
    }
    // Matches the whole name, not a prefix, and gives 0 for an event that was never heard.
    int Count(std::string_view eventType) const {
        int count = 0;
        for (const std::string& entry : events) {
            count += entry == eventType ? 1 : 0;
        }
        return count;
    }
    std::vector<std::string> events;
    std::vector<std::any>    payloads;
};

// The centre's test world: the real content's resources and prefabs, the ledger signed in to an
// embedded backend seeded with the real ledger configuration (every currency of the game), a
// coordinator holding the ledger and a scene system on `map`, and a small map scene: the bus, the
// host with its pools and joystick, the registry with the main camera, the wallet, a floor and
// the player.
class CentreFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override { SetUpOnMap("map01"); }

    // A derived SetUp can call this instead of the default to start on another map. The order
    // inside matters: content first, then the ledger world, then the systems built from it, then
    // the coordinator that initialises them.
    void SetUpOnMap(const std::string& map) {
        TestSupport::EngineFixture::SetUp();
        const std::filesystem::path real = ARCADE_CONTENT_DIR;
        // The copy merges into a folder that may already hold files. Without overwrite_existing,
        // std::filesystem::copy would report an error at the first file that is already there.
        std::filesystem::copy(real / "resources", _content / "resources",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(real / "prefabs", _content / "prefabs",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);

        // The signed-in world of every test, on the real seeds; its systems are initialised by
        // the coordinator's container, as at start-up.
        _world = std::make_unique<TestSupport::SignedInLedger>();
        // Seeds are installed before the client and the ledger are built over them, and the
        // members below are taken after both builds. A _ledgerSeed with text replaces the ledger
        // folder entirely; the kit seed comes from the real folder either way.
        _world->InstallKit(Backend::KitSeed::LoadFolder((real / "backend" / "kit").string()));
        _world->InstallLedger(_ledgerSeed.empty()
                                  ? Backend::LedgerSeed::LoadFolder((real / "backend" / "ledger").string())
                                  : Backend::LedgerSeed::Parse(_ledgerSeed));
        _world->BuildClient();
        _world->BuildLedger();
        _logger = _world->logger;
        _backend = _world->backend;
        _progressions = _world->progressions;
        _ledger = _world->ledger;
        // Stored before the scene system is constructed, so the system finds the map whether it
        // reads the key then or during initialisation.
        Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, map);
        if (_withAnalytics) {
            _analytics = std::make_unique<TestSupport::AnalyticsWorld>(_logger);
        }
        // Without analytics the scene system is given a null catalogue, which is why the optional
        // world has to be made before this line.
        _scenes =
            std::make_shared<QuorVella::SceneSystem>(_analytics != nullptr ? _analytics->catalogue : nullptr);

        auto container = std::make_shared<MetaKit::SystemsContainer>("centre-tests", nullptr, _logger);
        if (_analytics != nullptr) {
            container->Add(_analytics->liveOps);
            container->Add(_analytics->catalogue);
        }
        container->Add(_backend);
        container->Add(_progressions);
        container->Add(_ledger);
        container->Add(_scenes);
        // The save system is built from the backend, the scene system and the ledger, so it is
        // made after them and joins the container last. Its token comes from _savesStop, which
        // lets TearDown tell it to stop.
        if (_withSaves) {
            _saves = std::make_shared<QuorVella::SaveSystem>(_backend, _scenes, _ledger, 60000,
                                                             _savesStop.Token());
            container->Add(_saves);
        }
        // This static is how the container reaches the coordinator, as AddComponent passes no
        // arguments here. It must be set before the component is added, and it is cleared at the
        // end so that it no longer keeps this container alive.
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject* const root = Engine::GameObject::Create("Coordinator");
        root->AddComponent<TestSupport::ContainerCoordinator>();
        // Initialisation proceeds over frames, so one is stepped at a time and the loop ends as
        // soon as the container is ready. The limit of 600 frames turns a stuck start into a
        // failed assertion below instead of a hang.
        for (int frame = 0; frame < 600 && !container->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        // A fatal assertion leaves only this function and makes gtest skip the test body. A
        // derived SetUp that called it still runs on, so it has to check what it uses next.
        ASSERT_TRUE(container->IsInitialized());
        ASSERT_TRUE(_ledger->IsInitialized());
        TestSupport::ContainerCoordinator::NextContainer.reset();
    }

    // The engine's world goes down first, while the systems its objects may refer to still exist.
    // The save system's token is cancelled before its pointer is dropped, and _world outlives the
    // fixture's pointers to the systems taken from it.
    void TearDown() override {
        TestSupport::EngineFixture::TearDown();
        _savesStop.Cancel();
        _saves.reset();
        _ledger.reset();
        _scenes.reset();
        _progressions.reset();
        _backend.reset();
        _world.reset();
        _analytics.reset();
    }

    // Loads the small map scene; `extraRoots` are further root objects (JSON texts).
    void LoadMap(const std::string& extraRoots = "") {
        // The text is written under the same name that the loader is given next, so the file has
        // to exist before the load.
        WriteContent("scenes/centre.json", MapScene(extraRoots));
        Engine::SceneManager::LoadSceneNow("centre");
        // Gives the loaded objects one frame before the test looks at them.
        StepFrames(1);
    }

    // The raw text leaves the objects array and the outer object open; the last line adds the
    // extra roots and closes both. The comma is added only when there are extras, so a caller
    // passes objects without a leading comma, such as {"name": "A"}, {"name": "B"}. References are
    // paths of object names, so renaming an object means changing each path through it.
    static std::string MapScene(const std::string& extraRoots) {
        return std::string(R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "systemRefs": [{"ref": "GameManager/HapticSystem", "component": "HapticSystem"},
                     {"ref": "GameManager/PoolManager", "component": "PoolManager"}],
      "joystick": {"ref": "GameplayCanvas/Joystick", "component": "Joystick"}}}],
   "children": [
     {"prefab": "Systems/HapticSystem", "name": "HapticSystem"},
     {"name": "PoolManager", "components": [{"type": "PoolManager", "fields": {"typeHolder": [
        {"type": 7, "holder": {"ref": "GameManager/PoolManager/MoneyPool", "component": "MoneyPool"}}]}}],
      "children": [{"name": "MoneyPool", "components": [{"type": "MoneyPool", "fields": {
          "poolObject": {"ref": "GameManager/PoolManager/MoneyPool/MoneyTemplate", "component": "Transform"},
          "maxCount": 4}}],
        "children": [{"prefab": "Pools/Money", "name": "MoneyTemplate", "active": false}]}]}]},
  {"name": "GameplayCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]}]},
  {"name": "GameAssets", "components": [{"type": "GameAssets", "fields": {
      "MainCam": {"ref": "Main Camera", "component": "Camera"}}}]},
  {"name": "CurrencyManager", "components": [{"type": "CurrencyManager"}]},
  {"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"size": [200, 0.2, 200]}}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "Rigidbody"},
     {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.5, "height": 2.0}},
     {"type": "Animator", "fields": {"runtimeAnimatorController": "Animations/Player/PlayerAnimator"}},
     {"type": "AudioSource", "fields": {"clip": "Sound/SFX/CoinCollect", "playOnAwake": false}},
     {"type": "PlayerController", "fields": {"movementSpeed": 400.0, "boostSpeedEffect": 0.5,
        "meshRenderer": {"ref": "Player/Model", "component": "SkinnedMeshRenderer"},
        "pocketPos": {"ref": "Player/PocketPoint", "component": "Transform"}}}],
   "children": [{"name": "Model", "components": [{"type": "SkinnedMeshRenderer", "fields": {"mesh": "Models/Player/DefaultSkin"}}]},
                {"name": "PocketPoint", "transform": {"position": [0, 1.2, 0]}}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 18, -14], "rotation": [50, 0, 0]},
   "components": [{"type": "Camera"}]})") +
               (extraRoots.empty() ? "" : ",\n" + extraRoots) + "]}";
    }

    static QuorVella::CurrencyManager* Wallet() { return QuorVella::CurrencyManager::Instance(); }
    // Null while there is no host. The scene text wires the joystick into the host but not the
    // player, so this reference depends on code that runs after loading.
    static QuorVella::Scripts::PlayerMovement::PlayerController* Player() {
        General::GameManager* const host = General::GameManager::Instance();
        return host != nullptr ? host->PlayerController.Get() : nullptr;
    }
    static Engine::Joystick* Stick() {
        General::GameManager* const host = General::GameManager::Instance();
        return host != nullptr ? host->joystick.Get() : nullptr;
    }
    // A resource the ledger does not list reads as 0, so SetBalance also works for a currency that
    // was never held.
    int64_t Net(const std::string& resourceId) const {
        return _ledger->Resources().GetValueOrDefault(resourceId, 0);
    }
    // Asks the ledger to create the map's entities, as the grid document would have it create them.
    void CreateMapEntities(const std::string& mapId = "map01") { _world->CreateMapEntities(mapId); }
    // Sets a balance through the ledger, as a grant of the difference.
    void SetBalance(const std::string& resourceId, int64_t amount) {
        // With 30 held, asking for 100 grants 70 and asking for 10 grants -20. When the balance
        // already matches, no request is made.
        const int64_t difference = amount - Net(resourceId);
        if (difference != 0) {
            _ledger->GrantResources({{resourceId, difference}});
        }
    }

    std::unique_ptr<TestSupport::SignedInLedger>   _world;
    std::shared_ptr<MetaKit::MemoryLogger>         _logger;
    std::shared_ptr<MetaKit::BackendSystem>        _backend;
    std::shared_ptr<MetaKit::ProgressionSystem>    _progressions;
    std::shared_ptr<TembuPavro::Core::PavroSystem> _ledger;
    std::shared_ptr<QuorVella::SceneSystem>        _scenes;
    bool                                           _withSaves = false;  // a save system joins the container
    // The analytics catalogue over the live-ops service joins the container, and the scene system
    // reports to it.
    bool                                         _withAnalytics = false;
    std::unique_ptr<TestSupport::AnalyticsWorld> _analytics;
    std::string _ledgerSeed;  // the ledger's configuration text, when not the real one
    std::shared_ptr<QuorVella::SaveSystem> _saves;
    Engine::CancellationTokenSource        _savesStop;
};

}  // namespace CentreTests
