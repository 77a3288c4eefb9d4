#pragma once

#include "platform/backend/services/kit/KitDefinitions.h"

#include <cstdint>
#include <random>
#include <string>

namespace Backend {

class EnergyService;
class ICurrencyStore;
class InventoryService;

// Pays a reward of the seed data to a player: items into the inventory (up to their caps),
// currencies into the currency store, energies and energy modifiers into the energies. A range
// draws its amount from the granter's own generator, seeded once, so the engine's game stream is
// left alone and a run repeats itself. Callers wrap the grant and what it pays for in one
// AtomicScope, so a failing part leaves nothing paid.
class RewardGranter {
public:
    static constexpr uint64_t DefaultSeed = 0x6b69742d72657761;

    RewardGranter(InventoryService& inventory, EnergyService& energies, ICurrencyStore& currencies,
                  uint64_t seed = DefaultSeed)
        : _inventory(inventory), _energies(energies), _currencies(currencies), _random(seed) {}

    // `source` names the purchase or claim, kept on the energy modifiers it adds.
    GrantedReward Grant(const std::string& userId, const RewardContents& reward, const std::string& source);

private:
    int64_t Draw(const CountRange& range);

    InventoryService& _inventory;
    EnergyService&    _energies;
    ICurrencyStore&   _currencies;
    std::mt19937_64   _random;
};

}  // namespace Backend
