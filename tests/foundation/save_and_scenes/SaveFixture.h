#pragma once

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/PavroSystem.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Database.h"
#include "platform/backend/ITransport.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/Operations.h"
#include "platform/backend/StorageService.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/ledger/LedgerStore.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/IBackendAuthorizer.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RunToEnd.h"
#include "tests/support/SignedInLedger.h"
#include "tests/support/TaskSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace SaveTests {

using QuorVella::SavedData;
using QuorVella::SaveDictionary;
using QuorVella::SaveSystem;
using QuorVella::SaveValue;

// One currency, so a save has a ledger delta to synchronise.
inline constexpr const char* LedgerSeedJson =
    R"({"resources": {"cash_map01": {"resource_type": "cash"}}, "definitions": {}, "instances": {}})";

// The unix second the fixtures start at (2026-01-01T00:00:00Z); accounts are created then.
inline constexpr int64_t StartSeconds = 1767225600;

// Passes every call on to the embedded server's transport, except the operations a test tells it
// to refuse: those are answered with an error status (a frame later, as every answer comes) without
// reaching the server. It also keeps every request it saw.
class RefusingTransport final : public Backend::ITransport {
public:
    explicit RefusingTransport(std::shared_ptr<Backend::ITransport> inner) : _inner(std::move(inner)) {}

    // Refuses the next `count` calls of the operation (-1: every one until Allow).
    void Refuse(std::string_view operation, Backend::Status status, int count = -1) {
        _refusals[std::string(operation)] = Refusal{status, count};
    }
    void Allow(std::string_view operation) { _refusals.erase(std::string(operation)); }

    const std::vector<Backend::TransportRequest>& Requests() const { return _requests; }
    void                                          ClearRequests() { _requests.clear(); }
    // The requests of one operation, in the order they were sent.
    std::vector<Backend::TransportRequest> RequestsOf(std::string_view operation) const {
        std::vector<Backend::TransportRequest> found;
        for (const Backend::TransportRequest& request : _requests) {
            if (request.Operation == operation) {
                found.push_back(request);
            }
        }
        return found;
    }

    Engine::Task<Backend::TransportResponse> SendAsync(Backend::TransportRequest request,
                                                       Engine::CancellationToken token) override {
        _requests.push_back(request);
        const auto refusal = _refusals.find(request.Operation);
        if (refusal == _refusals.end()) {
            return _inner->SendAsync(std::move(request), std::move(token));
        }
        const Backend::Status status = refusal->second.status;
        if (refusal->second.count > 0 && --refusal->second.count == 0) {
            _refusals.erase(refusal);
        }
        return AnswerLater(status, std::move(token));
    }

private:
    struct Refusal {
        Backend::Status status;
        int             count;
    };

    static Engine::Task<Backend::TransportResponse> AnswerLater(Backend::Status           status,
                                                                Engine::CancellationToken token) {
        Engine::Task<void> frame = Engine::NextFrame(token);
        co_await frame;
        co_return Backend::TransportResponse{
            status,
            fmt::format(R"({{"code": {}, "message": "refused by the test"}})", static_cast<int>(status))};
    }

    std::shared_ptr<Backend::ITransport>   _inner;
    std::map<std::string, Refusal>         _refusals;
    std::vector<Backend::TransportRequest> _requests;
};

// Runs the task to its end by stepping frames; rethrows its failure. Unlike TestSupport::Await it
// reports through exceptions only, so a forked child can use it too.
template <class T>
T RunToEnd(Engine::Task<T>&& task, int maxFrames = 600) {
    return TestSupport::RunToEnd(std::move(task), maxFrames);
}

// A player's device and the game backend: the signed-in world of tests/support (the ledger's and
// the kit's server sides installed) on an in-memory or file database, whose client talks through a
// RefusingTransport, and the systems the save system stands on, signed in with a device id. The
// device preferences are whatever store PlayerPrefs uses.
class SaveWorld {
public:
    explicit SaveWorld(std::string databasePath = Backend::Database::InMemory,
                       std::string device = "device-1")
        : _signedIn(ServerOn(std::move(databasePath))) {
        _signedIn.device = std::move(device);
        _signedIn.InstallKit(Backend::KitSeed{});
        _signedIn.InstallLedger(Backend::LedgerSeed::Parse(LedgerSeedJson));
        _transport = std::make_shared<RefusingTransport>(_inner);
        _signedIn.clientTransport = _transport;
    }

    ~SaveWorld() { StopClient(); }
    SaveWorld(const SaveWorld&) = delete;
    SaveWorld& operator=(const SaveWorld&) = delete;

    // Builds the client systems, signs in and initialises the ledger; then builds (but does not
    // initialise) the scene system and the save system.
    void StartClient() {
        _signedIn.SignIn();
        _scenes = std::make_shared<QuorVella::SceneSystem>();
        _cancel = std::make_unique<Engine::CancellationTokenSource>();
        _save =
            std::make_shared<SaveSystem>(_backend, _scenes, _ledger, AutoSaveIntervalMs, _cancel->Token());
        _transport->ClearRequests();
        _inner->ClearDelivered();
    }

    void StopClient() {
        if (_cancel) {
            _cancel->Cancel();
        }
        _save.reset();
        _scenes.reset();
        _signedIn.SignOut();
        _cancel.reset();
    }

    // A new process on the same device: new client systems over the same preferences and server.
    void Restart() {
        StopClient();
        StartClient();
    }

    std::string UserId() const { return _backend->UserId(); }

    // Stores a document in the player's backend storage as the server's authority.
    void PutServerCopy(const std::string& collection, const std::string& key, const std::string& json) {
        _server->Storage().Put(UserId(), collection, key, json);
    }
    std::optional<Backend::StoredObject> ServerCopy(const std::string& collection,
                                                    const std::string& key) const {
        return _server->Storage().Get(UserId(), collection, key);
    }
    // The stored document, parsed; empty when nothing is stored.
    SaveDictionary ServerDocument(const std::string& collection, const std::string& key) const {
        const std::optional<Backend::StoredObject> stored = ServerCopy(collection, key);
        return stored.has_value() ? SavedData::FromJson(stored->Value) : SaveDictionary{};
    }

    // The operations that reached the server, in order.
    const std::vector<std::string>& Delivered() const { return _inner->Delivered(); }

    static constexpr int32_t AutoSaveIntervalMs = 60000;

    TestSupport::SignedInLedger                      _signedIn;
    std::string&                                     _device = _signedIn.device;
    std::shared_ptr<MetaKit::MemoryLogger>&          _logger = _signedIn.logger;
    std::shared_ptr<Backend::BackendServer>&         _server = _signedIn.server;
    std::shared_ptr<Backend::LedgerServer>&          _ledgerServer = _signedIn.ledgerServer;
    std::shared_ptr<Backend::InProcessTransport>&    _inner = _signedIn.transport;
    std::shared_ptr<RefusingTransport>               _transport;
    std::shared_ptr<MetaKit::BackendClient>&         _client = _signedIn.client;
    std::shared_ptr<MetaKit::BackendSystem>&         _backend = _signedIn.backend;
    std::shared_ptr<MetaKit::ProgressionSystem>&     _progressions = _signedIn.progressions;
    std::shared_ptr<TembuPavro::Core::PavroSystem>&  _ledger = _signedIn.ledger;
    std::shared_ptr<QuorVella::SceneSystem>          _scenes;
    std::unique_ptr<Engine::CancellationTokenSource> _cancel;
    std::shared_ptr<SaveSystem>                      _save;

private:
    static Backend::ServerOptions ServerOn(std::string databasePath) {
        Backend::ServerOptions options;
        options.DatabasePath = std::move(databasePath);
        return options;
    }
};

// The save system of a signed-in player, over in-memory preferences and an in-memory server.
class SaveFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _world = std::make_unique<SaveWorld>();
        _world->StartClient();
    }

    void TearDown() override {
        _world.reset();
        TestSupport::EngineFixture::TearDown();
    }

    SaveSystem& Save() const { return *_world->_save; }
    SavedData&  Map() const { return *_world->_save->MapSavedData(); }
    SavedData&  Player() const { return *_world->_save->PlayerData(); }

    void Initialize() { TestSupport::Await(_world->_save->InitializeAsync()); }

    // The preference as it stands once the frame's changes are mirrored.
    std::string Pref(const std::string& key) const {
        WriteMirrors();
        return Engine::PlayerPrefs::GetString(key, "<none>");
    }
    SaveDictionary PrefDocument(const std::string& key) const {
        WriteMirrors();
        return SavedData::FromJson(Engine::PlayerPrefs::GetString(key, "{}"));
    }
    // What the end of the frame would do: write the mirrors of the documents changed.
    void WriteMirrors() const {
        if (_world && _world->_save) {
            _world->_save->WriteMirrors();
        }
    }

    // The stamp a document carries, or none.
    static std::optional<int64_t> Stamp(const SaveDictionary& data) {
        const SaveValue* stamp = data.Find(SavedData::SaveDateKey);
        if (stamp == nullptr) {
            return std::nullopt;
        }
        if (const auto* number = std::get_if<int32_t>(stamp)) {
            return *number;
        }
        if (const auto* wide = std::get_if<int64_t>(stamp)) {
            return *wide;
        }
        return std::nullopt;
    }

    int CountDelivered(std::string_view operation) const {
        int count = 0;
        for (const std::string& delivered : _world->Delivered()) {
            count += delivered == operation ? 1 : 0;
        }
        return count;
    }

    static void SetNowSeconds(int64_t seconds) { Engine::WallClock::SetUtcNowMs(seconds * 1000); }

    std::unique_ptr<SaveWorld> _world;
};

}  // namespace SaveTests
