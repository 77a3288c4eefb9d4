#pragma once

#include <memory>
#include <string>

namespace Backend {
class BackendServer;
class Database;
class InProcessTransport;
class KitServer;
class LedgerServer;
class LiveOpsService;
class LocalServiceTransport;
class StoreBillingService;
}  // namespace Backend

namespace MetaKit {

struct EmbeddedServicesOptions {
    // Where the servers keep their databases and the live-ops events file; empty keeps everything
    // in memory and writes no events.
    std::string DataDirectory;
    // The content folder; the seeds are read from its "backend" folder.
    std::string ContentDirectory;
    std::string ServerKey;
    // Endpoints::Address of the game backend and of the live-ops service, as the clients dial them.
    std::string BackendAddress;
    std::string LiveOpsAddress;
    std::string LiveOpsApiKey;

    bool InstallLedger = true;
    bool InstallKit = true;
    // The app store the kit checks real-money purchases with, and its billing client registered
    // under StoreType::Android.
    bool InstallStore = true;
    bool InstallLiveOps = true;
    bool LoadLiveOpsFlags = true;
};

// The game backend (with the ledger's and the kit's server sides and the app store) and the
// live-ops service in this process, each registered at its address so the client systems reach
// them as a device reaches its servers. Destroying it takes the registrations away again.
class EmbeddedServices {
public:
    explicit EmbeddedServices(EmbeddedServicesOptions options);
    ~EmbeddedServices();
    EmbeddedServices(const EmbeddedServices&) = delete;
    EmbeddedServices& operator=(const EmbeddedServices&) = delete;

    const EmbeddedServicesOptions& Options() const { return _options; }

    // Null for the parts the options left out.
    const std::shared_ptr<Backend::BackendServer>&         Server() const { return _server; }
    const std::shared_ptr<Backend::LedgerServer>&          Ledger() const { return _ledger; }
    const std::shared_ptr<Backend::KitServer>&             Kit() const { return _kit; }
    const std::shared_ptr<Backend::StoreBillingService>&   Store() const { return _store; }
    const std::shared_ptr<Backend::InProcessTransport>&    Transport() const { return _transport; }
    const std::shared_ptr<Backend::LiveOpsService>&        LiveOps() const { return _liveOps; }
    const std::shared_ptr<Backend::LocalServiceTransport>& LiveOpsTransport() const {
        return _liveOpsTransport;
    }

private:
    EmbeddedServicesOptions                         _options;
    std::shared_ptr<Backend::BackendServer>         _server;
    std::shared_ptr<Backend::LedgerServer>          _ledger;
    std::shared_ptr<Backend::KitServer>             _kit;
    std::unique_ptr<Backend::Database>              _storeDatabase;
    std::shared_ptr<Backend::StoreBillingService>   _store;
    std::shared_ptr<Backend::InProcessTransport>    _transport;
    std::shared_ptr<Backend::LiveOpsService>        _liveOps;
    std::shared_ptr<Backend::LocalServiceTransport> _liveOpsTransport;
};

}  // namespace MetaKit
