#pragma once

#include "platform/backend/services/kit/KitDefinitions.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Backend {

class AchievementService;
class Database;
class EnergyService;
class ICurrencyStore;
class InventoryService;
class KitSeed;

// The players' progressions: each unlocks once all its preconditions hold (required progressions
// unlocked, achievements claimed, item, currency and energy amounts within their bounds), and stays
// unlocked from then on, whatever changes later. Statistics are not kept by this backend and count as
// 0, so a minimum statistic above 0 stays unmet.
class ProgressionService {
public:
    struct Progress {
        const ProgressionDefinition*       Definition = nullptr;
        bool                               Unlocked = false;
        int64_t                            UnlockTimeSec = 0;
        ProgressionPreconditionsDefinition Unmet;  // the preconditions that do not hold yet
    };

    ProgressionService(Database& database, const KitSeed& seed, InventoryService& inventory,
                       EnergyService& energies, AchievementService& achievements, ICurrencyStore& currencies);

    // Every progression of the seed, evaluated now, in seed order. Newly met ones are unlocked here.
    std::vector<Progress> List(const std::string& userId);

    void RemoveAllOf(const std::string& userId);

private:
    const Progress& Evaluate(const std::string& userId, const ProgressionDefinition& definition, int64_t now,
                             std::map<std::string, Progress>& done);

    Database&           _database;
    const KitSeed&      _seed;
    InventoryService&   _inventory;
    EnergyService&      _energies;
    AchievementService& _achievements;
    ICurrencyStore&     _currencies;
};

}  // namespace Backend
