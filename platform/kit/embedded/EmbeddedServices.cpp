/*
 * Builds the game backend, with its optional store, ledger and kit, and then the live-ops service
 * inside this process, and registers a transport for each under its address. The constructor
 * follows the dependencies: the backend comes first because the ledger and the kit install into
 * it, and the store and the ledger precede the kit because the kit is handed both. The destructor
 * takes the registrations away again.
 */
#include "platform/kit/embedded/EmbeddedServices.h"

#include "platform/backend/BackendServer.h"
#include "platform/backend/Database.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/services/kit/KitServer.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/backend/services/store/StoreBillingService.h"
#include "platform/kit/systems/StoreBilling.h"
#include "platform/kit/systems/StoreBillingClient.h"
#include "platform/kit/systems/StoreType.h"

#include <filesystem>
#include <utility>

namespace MetaKit {

EmbeddedServices::EmbeddedServices(EmbeddedServicesOptions options) : _options(std::move(options)) {
    // The parameter has been moved from by now, so the body reads _options throughout.
    const std::filesystem::path seed = std::filesystem::path(_options.ContentDirectory) / "backend";
    // With an empty DataDirectory no database or events path is set below and the store opens
    // Database::InMemory; dataDir is used only when it is not empty.
    const bool                  inMemory = _options.DataDirectory.empty();
    const std::filesystem::path dataDir(_options.DataDirectory);

    Backend::ServerOptions server;
    if (!inMemory) {
        server.DatabasePath = Backend::BackendServer::DatabaseFileIn(_options.DataDirectory);
    }
    server.ServerKey = _options.ServerKey;
    _server = std::make_shared<Backend::BackendServer>(server);
    _server->LoadSeedData(seed.string());

    if (_options.InstallStore) {
        // Declared before _store in the class, so reverse member destruction lets go of the
        // service before the database it was built on.
        _storeDatabase = std::make_unique<Backend::Database>(
            inMemory ? std::string(Backend::Database::InMemory) : (dataDir / "store.sqlite").string());
        _store = std::make_shared<Backend::StoreBillingService>(*_storeDatabase);
        _store->LoadProductsFrom((seed / "kit").string());
    }
    // The ledger holds every currency: store prices and kit rewards land in it.
    if (_options.InstallLedger) {
        _ledger = Backend::LedgerServer::InstallFrom(*_server, (seed / "ledger").string());
    }
    if (_options.InstallKit) {
        Backend::KitServerOptions kit;
        // Null when the store was left out, as Currencies is without a ledger; the kit is
        // installed either way.
        kit.Store = _store;
        kit.Currencies = _ledger ? _ledger->Currencies() : nullptr;
        _kit = Backend::KitServer::InstallFrom(*_server, (seed / "kit").string(), kit);
    }
    if (_store) {
        // The key is fixed, whatever platform the process runs on, and the destructor has to name
        // the same one.
        StoreBilling::Register(StoreType::Android, std::make_shared<StoreBillingClient>(_store));
    }

    _transport = std::make_shared<Backend::InProcessTransport>(_server);
    Backend::Endpoints::Register(_options.BackendAddress, _transport);

    if (_options.InstallLiveOps) {
        Backend::LiveOpsOptions liveOps;
        liveOps.ApiKey = _options.LiveOpsApiKey;
        if (!inMemory) {
            liveOps.DatabasePath = Backend::LiveOpsService::DatabaseFileIn(_options.DataDirectory);
            liveOps.EventsPath = Backend::LiveOpsService::EventsFileIn(_options.DataDirectory);
        }
        if (_options.LoadLiveOpsFlags) {
            liveOps.FlagsPath = (seed / "liveops" / "flags.json").string();
        }
        _liveOps = std::make_shared<Backend::LiveOpsService>(liveOps);
        // The handler captures the service by shared_ptr, so the service lives at least as long as
        // the handler does.
        _liveOpsTransport = std::make_shared<Backend::LocalServiceTransport>(
            [service = _liveOps](const Backend::TransportRequest& request) {
                return service->Handle(request);
            });
        Backend::Endpoints::Register(_options.LiveOpsAddress, _liveOpsTransport);
    }
}

EmbeddedServices::~EmbeddedServices() {
    // Runs before the members are destroyed, so the addresses are withdrawn while this object
    // still holds the servers.
    if (_liveOps) {
        Backend::Endpoints::Unregister(_options.LiveOpsAddress);
    }
    Backend::Endpoints::Unregister(_options.BackendAddress);
    if (_store) {
        StoreBilling::Unregister(StoreType::Android);
    }
}

}  // namespace MetaKit
