#pragma once

#include "platform/backend/services/kit/KitSeed.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Backend {

class AchievementService;
class BackendServer;
class EconomyService;
class EnergyService;
class ICurrencyStore;
class InventoryService;
class ProgressionService;
class RewardGranter;
class StoreBillingService;

struct KitServerOptions {
    // The app store the real-money purchases are checked with; none refuses them.
    std::shared_ptr<StoreBillingService> Store;
    // Where currencies are kept; none keeps them in the account wallets.
    std::shared_ptr<ICurrencyStore> Currencies;
    uint64_t                        RewardSeed = 0x6b69742d72657761;
};

// The server side of the kit's systems (inventory, energies, store, achievements, progressions),
// installed into an embedded backend: it builds the services over the server's database and the
// seed data, registers their remote procedures (Backend::KitRpc, "rpc_grant_energy_modifiers"
// among them) and removes a player's kit data when his account is deleted. The server's registry
// keeps the installation alive for as long as the server lives.
class KitServer : public std::enable_shared_from_this<KitServer> {
public:
    // Reads the seed data of `folder` (content/backend/kit), with its "leaderboards.json", and
    // installs the kit into `server`.
    static std::shared_ptr<KitServer> InstallFrom(BackendServer& server, const std::string& folder,
                                                  KitServerOptions options = {});
    static std::shared_ptr<KitServer> Install(BackendServer& server, KitSeed seed,
                                              KitServerOptions options = {});

    ~KitServer();
    KitServer(const KitServer&) = delete;
    KitServer& operator=(const KitServer&) = delete;

    const KitSeed&      Seed() const { return _seed; }
    InventoryService&   Inventory() { return *_inventory; }
    EnergyService&      Energies() { return *_energies; }
    EconomyService&     Economy() { return *_economy; }
    AchievementService& Achievements() { return *_achievements; }
    ProgressionService& Progressions() { return *_progressions; }
    ICurrencyStore&     Currencies() { return *_currencies; }

private:
    KitServer(BackendServer& server, KitSeed seed, KitServerOptions options);
    void Register(BackendServer& server);

    KitSeed                             _seed;
    std::shared_ptr<ICurrencyStore>     _currencies;
    std::unique_ptr<InventoryService>   _inventory;
    std::unique_ptr<EnergyService>      _energies;
    std::unique_ptr<RewardGranter>      _rewards;
    std::unique_ptr<EconomyService>     _economy;
    std::unique_ptr<AchievementService> _achievements;
    std::unique_ptr<ProgressionService> _progressions;
};

}  // namespace Backend
