#pragma once

#include "platform/backend/services/kit/KitDefinitions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Backend {

class Database;
class KitSeed;

// Every player's energies, one record per energy of the seed data, counted in hundredths. An
// energy refills by itself on the engine's wall clock: every refill period it gains its refill
// count, until it reaches its maximum. Grants may take it above the maximum (it then does not
// refill); spending needs the whole amount.
//
// Modifiers change an energy's maximum, refill count or refill period for a window of time (or for
// good). Operators: "set_max_count", "add_max_count", "set_refill_count", "add_refill_count",
// "set_refill_sec", "add_refill_sec", and "infinite" (a timed unlimited pass that changes no
// setting). Values are hundredths like the counts, the refill period's
// too: "set_refill_sec" 6000 is a refill every 60 seconds (rounded down to whole seconds). The
// active modifiers apply in the order they started; a permanent "set_" modifier replaces earlier
// permanent ones of the same operator, so settings pushed at every level-up do not pile up. The
// time before a modifier started or after it ended refills with the settings of that time.
class EnergyService {
public:
    struct EnergyState {
        std::string Id;
        int64_t     Current = 0;
        int64_t     Max = 0;
        int64_t     RefillCount = 0;
        int64_t     RefillTimeSec = 0;
        int64_t     StartRefillTimeSec = 0;  // the running refill period began here
        int64_t     NextRefillTimeSec = 0;   // 0 while full or not refilling
        int64_t     MaxRefillTimeSec = 0;    // when it will be full at this pace; 0 while full
        int64_t     CurrentTimeSec = 0;
        std::vector<EnergyModifierGrant> Modifiers;  // active now or later, in start order
    };

    // One modifier to add: active from now for `DurationSec` (0: for good).
    struct ModifierRequest {
        std::string EnergyId;
        std::string Operator;
        int64_t     Value = 0;
        int64_t     DurationSec = 0;
    };

    static bool IsKnownOperator(std::string_view op);

    EnergyService(Database& database, const KitSeed& seed);

    // Every energy of the seed, brought up to now, in seed order.
    std::vector<EnergyState> Get(const std::string& userId);
    EnergyState              Get(const std::string& userId, const std::string& energyId);

    // All or nothing. NotFound for an unknown energy, BadRequest for a negative amount and, when
    // spending, for an energy that holds less than the amount.
    void Grant(const std::string& userId, const OrderedAmounts& amounts);
    void Spend(const std::string& userId, const OrderedAmounts& amounts);
    // All or nothing; NotFound for an unknown energy, BadRequest for an unknown operator or a
    // negative duration. `source` names who asked, for the records.
    std::vector<EnergyModifierGrant> AddModifiers(const std::string&                  userId,
                                                  const std::vector<ModifierRequest>& requests,
                                                  const std::string&                  source);

    void RemoveAllOf(const std::string& userId);

private:
    struct Row;

    Row         Settle(const std::string& userId, const EnergyDefinition& definition, int64_t now);
    void        Store(const std::string& userId, const std::string& energyId, const Row& row);
    EnergyState Describe(const EnergyDefinition& definition, const Row& row, int64_t now) const;
    std::vector<EnergyModifierGrant> Modifiers(const std::string& userId, const std::string& energyId) const;
    const EnergyDefinition&          Require(const std::string& energyId) const;

    Database&      _database;
    const KitSeed& _seed;
};

}  // namespace Backend
