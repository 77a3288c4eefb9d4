/*
 * Turns a reward's ranges into amounts, pays them through the inventory, currency and energy
 * services, and returns a record of what was granted. All draws share one generator, so changing
 * their order changes the amounts a given seed yields.
 */
#include "platform/backend/services/kit/RewardGranter.h"

#include "platform/backend/services/kit/EnergyService.h"
#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/engine/WallClock.h"

#include <map>

namespace Backend {

int64_t RewardGranter::Draw(const CountRange& range) {
    // A fixed amount such as 3 to 3 returns 3 without advancing the generator. The test also keeps
    // out reversed ranges, which the distribution does not allow.
    if (range.Max <= range.Min) {
        return range.Min;
    }
    std::uniform_int_distribution<int64_t> distribution(range.Min, range.Max);
    return distribution(_random);
}

GrantedReward RewardGranter::Grant(const std::string& userId, const RewardContents& reward,
                                   const std::string& source) {
    GrantedReward granted;
    granted.GrantTimeSec = Engine::WallClock::UtcNowSeconds();

    OrderedAmounts items;
    for (const auto& [id, range] : reward.Items) {
        if (const int64_t amount = Draw(range); amount > 0) {
            items.emplace_back(id, amount);
        }
    }
    // The record takes what the inventory reports back, which caps can make smaller than the
    // amounts drawn.
    granted.Items = _inventory.Grant(userId, items, false);

    std::map<std::string, int64_t> changes;
    for (const auto& [id, range] : reward.Currencies) {
        if (const int64_t amount = Draw(range); amount > 0) {
            granted.Currencies.emplace_back(id, amount);
            // A currency listed twice is summed for the store: draws of 5 and 10 become one change
            // of 15, while the record lists both.
            changes[id] += amount;
        }
    }
    _currencies.Apply(userId, changes);

    for (const auto& [id, range] : reward.Energies) {
        if (const int64_t amount = Draw(range); amount > 0) {
            granted.Energies.emplace_back(id, amount);
        }
    }
    _energies.Grant(userId, granted.Energies);

    std::vector<EnergyService::ModifierRequest> modifiers;
    for (const EnergyModifierReward& modifier : reward.EnergyModifiers) {
        modifiers.push_back(EnergyService::ModifierRequest{modifier.EnergyId, modifier.Operator,
                                                           Draw(modifier.Value), Draw(modifier.DurationSec)});
    }
    granted.EnergyModifiers = _energies.AddModifiers(userId, modifiers, source);
    return granted;
}

}  // namespace Backend
