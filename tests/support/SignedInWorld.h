#pragma once

#include "platform/backend/BackendServer.h"

#include <memory>
#include <string>

namespace Backend {
class ITransport;
class InProcessTransport;
class KitSeed;
class KitServer;
class LedgerSeed;
class LedgerServer;
struct KitServerOptions;
}  // namespace Backend

namespace MetaKit {
class BackendClient;
class BackendSystem;
class MemoryLogger;
class ProgressionSystem;
}  // namespace MetaKit

namespace TestSupport {

// A player's device signed in to the game backend, as the game has it after start-up: an embedded
// server (on an in-memory database unless told otherwise) with the kit's server side and, when
// installed, the ledger's, reached over the in-process transport (whose faults tests switch on);
// and on the device a backend client signed in by device id, the backend system and the kit's
// progressions. The server outlives SignOut/SignIn, so a second sign-in is a new process on the
// same device. Nothing here asserts: failures are exceptions, so benchmarks use it too.
//
//     SignedInWorld world;                 // server and transport
//     world.InstallKit(seed);              // the kit's server side (a default seed otherwise)
//     world.InstallLedger(LedgerSeed::Parse(json));
//     world.SignIn();                      // backend system and progressions, initialised
class SignedInWorld {
public:
    explicit SignedInWorld(Backend::ServerOptions options = {});
    virtual ~SignedInWorld();
    SignedInWorld(const SignedInWorld&) = delete;
    SignedInWorld& operator=(const SignedInWorld&) = delete;

    // The kit's server side; Validate is called on the seed here.
    void InstallKit(Backend::KitSeed seed);
    void InstallKit(Backend::KitSeed seed, Backend::KitServerOptions options);
    void InstallLedger(Backend::LedgerSeed seed);

    // Builds the device's client, backend system (signing in by `device`) and progressions,
    // without initialising them; installs the default kit first when none is.
    void BuildClient();
    // BuildClient, then initialises the backend system and the progressions.
    void SignIn();
    // The device's systems go (the ledger's first); the server stays.
    virtual void SignOut();

    std::string UserId() const;

    std::string device = "device-1";
    std::string serverKey = "defaultkey";

    // The server side.
    std::shared_ptr<Backend::BackendServer>      server;
    std::shared_ptr<Backend::KitServer>          kit;
    std::shared_ptr<Backend::LedgerServer>       ledgerServer;  // none until InstallLedger
    std::shared_ptr<Backend::InProcessTransport> transport;
    // What the client sends through: the in-process transport unless a test wraps it.
    std::shared_ptr<Backend::ITransport> clientTransport;

    // The device.
    std::shared_ptr<MetaKit::MemoryLogger>      logger;
    std::shared_ptr<MetaKit::BackendClient>     client;
    std::shared_ptr<MetaKit::BackendSystem>     backend;
    std::shared_ptr<MetaKit::ProgressionSystem> progressions;
};

}  // namespace TestSupport
