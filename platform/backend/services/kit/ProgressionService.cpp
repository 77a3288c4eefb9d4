/*
 * Works out which progressions a player has unlocked and stores each unlock as a row of
 * kit_progressions, which settles the matter on later calls without looking at the preconditions
 * again. List walks the seed's definitions inside one AtomicScope, with one time and one map of
 * finished results shared by the whole pass. Evaluate calls itself for required progressions and
 * asks the achievement, inventory, currency and energy services for the rest. The service holds
 * references to all of these, so they must outlive it.
 */
#include "platform/backend/services/kit/ProgressionService.h"

#include "platform/backend/Database.h"
#include "platform/backend/services/kit/AchievementService.h"
#include "platform/backend/services/kit/EnergyService.h"
#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/engine/WallClock.h"

#include <functional>

#include <SQLiteCpp/SQLiteCpp.h>

namespace Backend {
namespace {

// Keeps the bounds of `bounds` that `held` does not satisfy, in their order.
void CollectUnmet(const OrderedAmounts& bounds, bool minimum,
                  const std::function<int64_t(const std::string&)>& held, OrderedAmounts& unmet) {
    // Bounds are inclusive: with a minimum of 5, holding 5 passes and holding 4 is collected; with
    // a maximum of 5, holding 6 is collected. What goes into `unmet` is the required bound, not
    // the amount held.
    for (const auto& [id, bound] : bounds) {
        const int64_t amount = held(id);
        if (minimum ? amount < bound : amount > bound) {
            unmet.emplace_back(id, bound);
        }
    }
}

// Evaluate unlocks on this answer, so each list it can fill in Unmet has to be tested here. A new
// kind of precondition missing from this test would unlock progressions that do not meet it.
bool Empty(const ProgressionPreconditionsDefinition& p) {
    return p.Progressions.empty() && p.Achievements.empty() && p.ItemsMin.empty() && p.ItemsMax.empty() &&
           p.CurrenciesMin.empty() && p.CurrenciesMax.empty() && p.EnergiesMin.empty() &&
           p.EnergiesMax.empty() && p.StatsMin.empty() && p.StatsMax.empty();
}

}  // namespace

ProgressionService::ProgressionService(Database& database, const KitSeed& seed, InventoryService& inventory,
                                       EnergyService& energies, AchievementService& achievements,
                                       ICurrencyStore& currencies)
    : _database(database), _seed(seed), _inventory(inventory), _energies(energies),
      _achievements(achievements), _currencies(currencies) {
    // The primary key allows one row per player and progression, so a second unlock would fail on
    // insert instead of moving the first unlock time.
    _database.Connection().exec(R"sql(
CREATE TABLE IF NOT EXISTS kit_progressions (
    user_id        TEXT NOT NULL,
    progression_id TEXT NOT NULL,
    unlock_time    INTEGER NOT NULL,
    PRIMARY KEY (user_id, progression_id)
);
)sql");
}

// Answers from `done` first, then from the stored unlock, and only then from the preconditions.
// The returned reference points into `done`; a std::map keeps it valid while the recursion adds
// further entries.
const ProgressionService::Progress& ProgressionService::Evaluate(const std::string&               userId,
                                                                 const ProgressionDefinition&     definition,
                                                                 int64_t                          now,
                                                                 std::map<std::string, Progress>& done) {
    if (const auto found = done.find(definition.Id); found != done.end()) {
        return found->second;
    }
    Progress progress;
    // Points at the definition passed in, not at a copy, so the definition must outlive the
    // results.
    progress.Definition = &definition;
    SQLite::Statement query(
        _database.Connection(),
        "SELECT unlock_time FROM kit_progressions WHERE user_id = ? AND progression_id = ?");
    query.bind(1, userId);
    query.bind(2, definition.Id);
    // A stored unlock returns here with Unmet left empty and its first unlock time, even if the
    // player has since spent the items that earned it.
    if (query.executeStep()) {
        progress.Unlocked = true;
        progress.UnlockTimeSec = query.getColumn(0).getInt64();
        return done.emplace(definition.Id, std::move(progress)).first->second;
    }

    const ProgressionPreconditionsDefinition& p = definition.Preconditions;
    ProgressionPreconditionsDefinition&       unmet = progress.Unmet;
    // A required progression that is met is unlocked and stored by this very call. If B needs A
    // and both are now met, one List unlocks the two together, even when the seed puts B first.
    // The found definition is dereferenced directly, so each required id must exist in the seed.
    for (const std::string& id : p.Progressions) {
        // The seed refuses circles, so this ends.
        if (!Evaluate(userId, *_seed.FindProgression(id), now, done).Unlocked) {
            unmet.Progressions.push_back(id);
        }
    }
    for (const std::string& id : p.Achievements) {
        if (!_achievements.IsClaimed(userId, id)) {
            unmet.Achievements.push_back(id);
        }
    }
    const auto items = [this, &userId](const std::string& id) { return _inventory.Count(userId, id); };
    const auto currencies = [this, &userId](const std::string& id) {
        return _currencies.Balance(userId, id);
    };
    const auto energies = [this, &userId](const std::string& id) {
        return _energies.Get(userId, id).Current;
    };
    // With every statistic at 0, a minimum of 0 is met, a minimum of 1 is not, and a maximum of 0
    // or more is met.
    const auto stats = [](const std::string&) { return int64_t{0}; };
    CollectUnmet(p.ItemsMin, true, items, unmet.ItemsMin);
    CollectUnmet(p.ItemsMax, false, items, unmet.ItemsMax);
    CollectUnmet(p.CurrenciesMin, true, currencies, unmet.CurrenciesMin);
    CollectUnmet(p.CurrenciesMax, false, currencies, unmet.CurrenciesMax);
    CollectUnmet(p.EnergiesMin, true, energies, unmet.EnergiesMin);
    CollectUnmet(p.EnergiesMax, false, energies, unmet.EnergiesMax);
    CollectUnmet(p.StatsMin, true, stats, unmet.StatsMin);
    CollectUnmet(p.StatsMax, false, stats, unmet.StatsMax);

    // A definition without preconditions gets here with nothing unmet and so unlocks at its first
    // evaluation. All unlocks of one pass carry the same time, because `now` is handed down
    // through the recursion.
    if (Empty(unmet)) {
        progress.Unlocked = true;
        progress.UnlockTimeSec = now;
        SQLite::Statement insert(
            _database.Connection(),
            "INSERT INTO kit_progressions (user_id, progression_id, unlock_time) VALUES (?, ?, ?)");
        insert.bind(1, userId);
        insert.bind(2, definition.Id);
        insert.bind(3, now);
        insert.exec();
    }
    // Locked results are kept too, so a progression required by several others is worked out once
    // per pass.
    return done.emplace(definition.Id, std::move(progress)).first->second;
}

std::vector<ProgressionService::Progress> ProgressionService::List(const std::string& userId) {
    const int64_t                   now = Engine::WallClock::UtcNowSeconds();
    std::map<std::string, Progress> done;  // looked up by id; the answer follows the seed
    std::vector<Progress>           list;
    // Evaluating can insert rows, so the pass runs as one unit: an exception leaves before Commit
    // and the unlocks made so far are not kept.
    AtomicScope                     scope(_database);
    for (const ProgressionDefinition& definition : _seed.Progressions()) {
        // Copied, not moved, out of `done`, since a later definition may still look this result
        // up.
        list.push_back(Evaluate(userId, definition, now, done));
    }
    scope.Commit();
    return list;
}

// Forgets the unlock times as well: a later List for the same id would judge the preconditions
// afresh.
void ProgressionService::RemoveAllOf(const std::string& userId) {
    SQLite::Statement remove(_database.Connection(), "DELETE FROM kit_progressions WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

}  // namespace Backend
