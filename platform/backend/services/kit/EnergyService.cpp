/*
 * Keeps refilling counters without a timer: a stored record is brought up to the present when a
 * call touches it. Reads, grants, spends and new modifiers go through Settle, which replays the
 * elapsed time stretch by stretch, and then Store, which writes the row and deletes ended
 * modifiers; Describe turns a row into the state callers see. Settling has to come before a change
 * to the count or the modifiers, because the time gone by must refill with the state it really
 * had. Each of these calls does its writes in one AtomicScope.
 */
#include "platform/backend/services/kit/EnergyService.h"

#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/kit/KitSeed.h"
#include "platform/engine/WallClock.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {
namespace {

// "infinite" is a timed unlimited pass: it changes no setting, the game reads it from the records.
constexpr std::array<std::string_view, 7> Operators = {
    "set_max_count",  "add_max_count",  "set_refill_count", "add_refill_count",
    "set_refill_sec", "add_refill_sec", "infinite"};

// Settings and modifier values are bounded so that no sum or product of refilling can overflow: the
// magnitudes of an energy's base settings and of all its modifiers together stay within this (in
// hundredths, ten million units of energy or of refill seconds).
constexpr int64_t MaxSettingsMagnitude = 1'000'000'000;

// An absolute value that cannot overflow: the lowest int64_t has no positive counterpart, so it
// becomes the highest, which AddModifiers refuses as over its bound.
int64_t Magnitude(int64_t value) {
    return value == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                        : (value < 0 ? -value : value);
}

// The settings in force at one moment: `max` and `refillCount` in hundredths, `refillSec` in whole
// seconds once SettingsAt returns.
struct Settings {
    int64_t max = 0;
    int64_t refillCount = 0;
    int64_t refillSec = 0;

    // Guards the divisions by both values in Advance and Describe. Modifiers can bring either down
    // to zero, which just stops the refill.
    bool Refills() const { return refillCount > 0 && refillSec > 0; }
};

// The start second counts and the end second does not, so where one modifier ends at 1600 and
// another starts then, only the second is active at 1600. An end of 0 means no end.
bool ActiveAt(const EnergyModifierGrant& modifier, int64_t time) {
    return modifier.StartTimeSec <= time && (modifier.EndTimeSec == 0 || time < modifier.EndTimeSec);
}

// The settings at `time`: the definition's, changed by each modifier active then, in start order.
// Refill periods travel in hundredths of a second and apply in whole seconds.
Settings SettingsAt(const EnergyDefinition& definition, const std::vector<EnergyModifierGrant>& modifiers,
                    int64_t time) {
    // The definition's period is in whole seconds, the modifiers' in hundredths. A period of 60
    // becomes 6000; an "add_refill_sec" of -1050 makes it 4950, which the division at the end
    // turns into 49 seconds.
    Settings settings{definition.MaxCount, definition.RefillCount, definition.RefillTimeSec * 100};
    for (const EnergyModifierGrant& modifier : modifiers) {
        if (!ActiveAt(modifier, time)) {
            continue;
        }
        // A "set_" discards what came before it and an "add_" builds on it, so order matters: from
        // a base of 500, set 1000 then add 200 gives 1200, but add 200 then set 1000 gives 1000.
        const std::string_view op = modifier.Operator;
        if (op == "set_max_count") {
            settings.max = modifier.Value;
        } else if (op == "add_max_count") {
            settings.max += modifier.Value;
        } else if (op == "set_refill_count") {
            settings.refillCount = modifier.Value;
        } else if (op == "add_refill_count") {
            settings.refillCount += modifier.Value;
        } else if (op == "set_refill_sec") {
            settings.refillSec = modifier.Value;
        } else if (op == "add_refill_sec") {
            settings.refillSec += modifier.Value;
        }
    }
    // Clamped only after the last modifier, so that a later one can still make up for a negative
    // value in between. `refillCount` is not clamped, as Refills() already treats zero or less as
    // no refill.
    settings.max = std::max<int64_t>(0, settings.max);
    settings.refillSec = std::max<int64_t>(0, settings.refillSec / 100);
    return settings;
}

}  // namespace

// The stored record: the count, where the running refill period began and how far the record has
// been brought forward.
struct EnergyService::Row {
    int64_t                          current = 0;
    int64_t                          refillStart = 0;
    int64_t                          settledAt = 0;
    std::vector<EnergyModifierGrant> modifiers;

    // Refills from `refillStart` up to `until` at `settings`.
    void Advance(const Settings& settings, int64_t until) {
        // A full or non-refilling energy saves up no time: the period's start moves along, so the
        // first period after a spend is a whole one.
        if (current >= settings.max || !settings.Refills()) {
            refillStart = until;
            return;
        }
        const int64_t periods = (until - refillStart) / settings.refillSec;
        if (periods > 0) {
            const int64_t missing = settings.max - current;
            // Rounded up: 250 missing at 100 per period needs 3 periods. Comparing periods first
            // means the product is computed only when it is below the missing amount, however long
            // the player was away.
            const int64_t needed = (missing + settings.refillCount - 1) / settings.refillCount;
            current = periods >= needed ? settings.max : current + periods * settings.refillCount;
            // Uses up whole periods only. With a period of 60 seconds and 150 elapsed, two refills
            // are added and the start moves by 120; the other 30 seconds count towards the next
            // refill.
            refillStart += periods * settings.refillSec;
        }
        if (current >= settings.max) {
            refillStart = until;
        }
    }
};

// The list must stay in step with the branches of SettingsAt: an operator that is listed but has
// no branch there is accepted and stored, yet changes no setting.
bool EnergyService::IsKnownOperator(std::string_view op) {
    return std::find(Operators.begin(), Operators.end(), op) != Operators.end();
}

EnergyService::EnergyService(Database& database, const KitSeed& seed) : _database(database), _seed(seed) {
    _database.Connection().exec(R"sql(
CREATE TABLE IF NOT EXISTS kit_energies (
    user_id      TEXT NOT NULL,
    energy_id    TEXT NOT NULL,
    current      INTEGER NOT NULL,
    refill_start INTEGER NOT NULL,
    settled_at   INTEGER NOT NULL,
    PRIMARY KEY (user_id, energy_id)
);
CREATE TABLE IF NOT EXISTS kit_energy_modifiers (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id    TEXT NOT NULL,
    energy_id  TEXT NOT NULL,
    source     TEXT NOT NULL,
    operator   TEXT NOT NULL,
    value      INTEGER NOT NULL,
    start_time INTEGER NOT NULL,
    end_time   INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS kit_energy_modifiers_by_user ON kit_energy_modifiers (user_id, energy_id);
)sql");
}

const EnergyDefinition& EnergyService::Require(const std::string& energyId) const {
    const EnergyDefinition* definition = _seed.FindEnergy(energyId);
    if (definition == nullptr) {
        throw ServerError(Status::NotFound, fmt::format("Energy '{}' is not defined.", energyId));
    }
    return *definition;
}

std::vector<EnergyModifierGrant> EnergyService::Modifiers(const std::string& userId,
                                                          const std::string& energyId) const {
    // Modifiers added in one call share a start second, so the id breaks the tie and keeps them in
    // the order they were requested.
    static constexpr const char*     Sql = "SELECT source, operator, value, start_time, end_time FROM "
                                           "kit_energy_modifiers WHERE user_id = ? AND energy_id = ? "
                                           "ORDER BY start_time, id";
    std::vector<EnergyModifierGrant> modifiers;
    const Database::Prepared         query = _database.Prepare(Sql);
    query->bind(1, userId);
    query->bind(2, energyId);
    while (query->executeStep()) {
        modifiers.push_back(EnergyModifierGrant{
            energyId, query->getColumn(0).getString(), query->getColumn(1).getString(),
            query->getColumn(2).getInt64(), query->getColumn(3).getInt64(), query->getColumn(4).getInt64()});
    }
    return modifiers;
}

// Reads the record (a new player starts with the definition's start count) and brings it forward to
// `now`, one stretch per change of settings, so a modifier counts exactly within its window.
EnergyService::Row EnergyService::Settle(const std::string& userId, const EnergyDefinition& definition,
                                         int64_t now) {
    Row                      row;
    const Database::Prepared query = _database.Prepare(
        "SELECT current, refill_start, settled_at FROM kit_energies WHERE user_id = ? AND energy_id = ?");
    query->bind(1, userId);
    query->bind(2, definition.Id);
    if (query->executeStep()) {
        row.current = query->getColumn(0).getInt64();
        row.refillStart = query->getColumn(1).getInt64();
        row.settledAt = query->getColumn(2).getInt64();
    } else {
        // Nothing is written yet; the record first exists once the caller passes the row to Store.
        row.current = definition.StartCount;
        row.refillStart = now;
        row.settledAt = now;
    }
    row.modifiers = Modifiers(userId, definition.Id);
    // A clock moved back leaves the record where it was rather than taking refills back.
    if (now <= row.settledAt) {
        return row;
    }
    // Settings change only where a modifier starts or ends, so these moments cut the elapsed time
    // into stretches of constant settings. The set sorts them and merges equal ones, and the range
    // test also drops the end time 0 of a permanent modifier.
    std::set<int64_t> changes;
    for (const EnergyModifierGrant& modifier : row.modifiers) {
        for (const int64_t time : {modifier.StartTimeSec, modifier.EndTimeSec}) {
            if (time > row.settledAt && time < now) {
                changes.insert(time);
            }
        }
    }
    changes.insert(now);
    int64_t from = row.settledAt;
    for (const int64_t until : changes) {
        // Settings are taken at the start of each stretch. Settled at 1000, with a modifier from
        // 1000 to 1600 and now at 2000, the stretch up to 1600 uses the modifier and the one up to
        // 2000 does not.
        row.Advance(SettingsAt(definition, row.modifiers, from), until);
        from = until;
    }
    row.settledAt = now;
    return row;
}

// Expects a row that has been through Settle. The delete relies on that: an ended modifier may go
// only after the time it covered has been refilled with it.
void EnergyService::Store(const std::string& userId, const std::string& energyId, const Row& row) {
    const Database::Prepared upsert =
        _database.Prepare("INSERT INTO kit_energies (user_id, energy_id, current, refill_start, settled_at) "
                          "VALUES (?, ?, ?, ?, ?) ON CONFLICT (user_id, energy_id) DO UPDATE SET "
                          "current = excluded.current, refill_start = excluded.refill_start, "
                          "settled_at = excluded.settled_at");
    upsert->bind(1, userId);
    upsert->bind(2, energyId);
    upsert->bind(3, row.current);
    upsert->bind(4, row.refillStart);
    upsert->bind(5, row.settledAt);
    upsert->exec();
    // Modifiers that ended before the record's time can change nothing any more.
    const Database::Prepared expire =
        _database.Prepare("DELETE FROM kit_energy_modifiers WHERE user_id = ? AND energy_id = ? "
                          "AND end_time != 0 AND end_time <= ?");
    expire->bind(1, userId);
    expire->bind(2, energyId);
    expire->bind(3, row.settledAt);
    expire->exec();
}

EnergyService::EnergyState EnergyService::Describe(const EnergyDefinition& definition, const Row& row,
                                                   int64_t now) const {
    const Settings settings = SettingsAt(definition, row.modifiers, now);
    EnergyState    state;
    state.Id = definition.Id;
    state.Current = row.current;
    state.Max = settings.max;
    state.RefillCount = settings.refillCount;
    state.RefillTimeSec = settings.refillSec;
    state.StartRefillTimeSec = row.refillStart;
    state.CurrentTimeSec = now;
    if (row.current < settings.max && settings.Refills()) {
        const int64_t missing = settings.max - row.current;
        // Rounds as Row::Advance does, so the forecast holds while the settings stay the same.
        // From a start of 1000, with a period of 60 and 250 missing at 100 per refill, the next
        // refill is at 1060 and the third and last at 1180.
        const int64_t needed = (missing + settings.refillCount - 1) / settings.refillCount;
        state.NextRefillTimeSec = row.refillStart + settings.refillSec;
        state.MaxRefillTimeSec = row.refillStart + needed * settings.refillSec;
    }
    for (const EnergyModifierGrant& modifier : row.modifiers) {
        // The row still carries the modifiers that Store has just deleted, so ended ones are left
        // out here as well.
        if (modifier.EndTimeSec == 0 || modifier.EndTimeSec > now) {
            state.Modifiers.push_back(modifier);
        }
    }
    return state;
}

// Reading writes too: storing the settled row saves the next call from replaying the same time.
// All energies share one `now`.
std::vector<EnergyService::EnergyState> EnergyService::Get(const std::string& userId) {
    const int64_t            now = Engine::WallClock::UtcNowSeconds();
    std::vector<EnergyState> states;
    AtomicScope              scope(_database);
    for (const EnergyDefinition& definition : _seed.Energies()) {
        const Row row = Settle(userId, definition, now);
        Store(userId, definition.Id, row);
        states.push_back(Describe(definition, row, now));
    }
    scope.Commit();
    return states;
}

EnergyService::EnergyState EnergyService::Get(const std::string& userId, const std::string& energyId) {
    const EnergyDefinition& definition = Require(energyId);
    const int64_t           now = Engine::WallClock::UtcNowSeconds();
    AtomicScope             scope(_database);
    const Row               row = Settle(userId, definition, now);
    Store(userId, definition.Id, row);
    scope.Commit();
    return Describe(definition, row, now);
}

void EnergyService::Grant(const std::string& userId, const OrderedAmounts& amounts) {
    // The whole list is checked before the scope opens, so a bad id or sign is refused before any
    // write.
    for (const auto& [id, amount] : amounts) {
        Require(id);
        if (amount < 0) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Energy '{}': a grant cannot be negative.", id));
        }
    }
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    AtomicScope   scope(_database);
    for (const auto& [id, amount] : amounts) {
        const EnergyDefinition& definition = Require(id);
        Row                     row = Settle(userId, definition, now);
        // A grant may lift an energy above its maximum, but never past what a count can hold.
        if (__builtin_add_overflow(row.current, amount, &row.current)) {
            throw ServerError(
                Status::BadRequest,
                fmt::format("Energy '{}': a grant of {} would overflow its count.", id, amount));
        }
        Store(userId, definition.Id, row);
    }
    scope.Commit();
}

void EnergyService::Spend(const std::string& userId, const OrderedAmounts& amounts) {
    for (const auto& [id, amount] : amounts) {
        Require(id);
        if (amount < 0) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Energy '{}': a spend cannot be negative.", id));
        }
    }
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    AtomicScope   scope(_database);
    for (const auto& [id, amount] : amounts) {
        const EnergyDefinition& definition = Require(id);
        Row                     row = Settle(userId, definition, now);
        // An id listed twice is checked against what its first entry left: with 500 held, two
        // spends of 300 leave 200 after the first, and the second throws before the commit, so
        // neither is kept.
        if (row.current < amount) {
            throw ServerError(
                Status::BadRequest,
                fmt::format("Energy '{}' holds {}, less than the {} to spend.", id, row.current, amount));
        }
        // A full energy's refill period begins now (Settle keeps it at the present while full).
        row.current -= amount;
        Store(userId, definition.Id, row);
    }
    scope.Commit();
}

std::vector<EnergyModifierGrant> EnergyService::AddModifiers(const std::string&                  userId,
                                                             const std::vector<ModifierRequest>& requests,
                                                             const std::string&                  source) {
    for (const ModifierRequest& request : requests) {
        Require(request.EnergyId);
        if (!IsKnownOperator(request.Operator)) {
            throw ServerError(Status::BadRequest,
                              fmt::format("Unknown energy modifier operator '{}'.", request.Operator));
        }
        if (request.DurationSec < 0) {
            throw ServerError(Status::BadRequest, "An energy modifier's duration cannot be negative.");
        }
        // Compared with the room that is left, since adding first could itself overflow.
        if (request.DurationSec > std::numeric_limits<int64_t>::max() - Engine::WallClock::UtcNowSeconds()) {
            throw ServerError(Status::BadRequest,
                              "An energy modifier's duration would overflow its end time.");
        }
    }
    // Every modifier of an energy may be active at once: their magnitudes together are bounded.
    std::map<std::string, int64_t> magnitudes;
    // Each energy's total starts from its definition and the player's stored modifiers, then grows
    // with each request, so several requests in one call cannot exceed the bound together. Signs
    // are ignored: a negative modifier takes up room as well.
    for (const ModifierRequest& request : requests) {
        auto [found, added] = magnitudes.try_emplace(request.EnergyId, 0);
        if (added) {
            const EnergyDefinition& definition = Require(request.EnergyId);
            found->second = Magnitude(definition.MaxCount) + Magnitude(definition.RefillCount) +
                            Magnitude(definition.RefillTimeSec) * 100;
            for (const EnergyModifierGrant& modifier : Modifiers(userId, request.EnergyId)) {
                found->second += Magnitude(modifier.Value);
            }
        }
        const int64_t magnitude = Magnitude(request.Value);
        // The first test keeps the subtraction from going below zero. With 400,000,000 in use, a
        // modifier of 700,000,000 is refused, because only 300,000,000 could have been in use
        // beside it.
        if (magnitude > MaxSettingsMagnitude || found->second > MaxSettingsMagnitude - magnitude) {
            throw ServerError(
                Status::BadRequest,
                fmt::format("Energy '{}': a modifier of {} would take its settings beyond {} in all.",
                            request.EnergyId, request.Value, MaxSettingsMagnitude));
        }
        found->second += magnitude;
    }
    const int64_t                    now = Engine::WallClock::UtcNowSeconds();
    std::vector<EnergyModifierGrant> added;
    AtomicScope                      scope(_database);
    for (const ModifierRequest& request : requests) {
        // The time so far refills with the settings it had.
        Store(userId, request.EnergyId, Settle(userId, Require(request.EnergyId), now));
        const bool permanent = request.DurationSec == 0;
        // Tests for the prefix "set_". Timed modifiers stay because they end by themselves, and
        // permanent "add_" ones because they add up.
        if (permanent && request.Operator.rfind("set_", 0) == 0) {
            SQLite::Statement drop(_database.Connection(),
                                   "DELETE FROM kit_energy_modifiers WHERE user_id = ? AND energy_id = ? "
                                   "AND operator = ? AND end_time = 0");
            drop.bind(1, userId);
            drop.bind(2, request.EnergyId);
            drop.bind(3, request.Operator);
            drop.exec();
        }
        EnergyModifierGrant grant{request.EnergyId, source, request.Operator,
                                  request.Value,    now,    permanent ? 0 : now + request.DurationSec};
        SQLite::Statement   insert(
              _database.Connection(),
              "INSERT INTO kit_energy_modifiers (user_id, energy_id, source, operator, value, "
                "start_time, end_time) VALUES (?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, userId);
        insert.bind(2, grant.EnergyId);
        insert.bind(3, grant.Source);
        insert.bind(4, grant.Operator);
        insert.bind(5, grant.Value);
        insert.bind(6, grant.StartTimeSec);
        insert.bind(7, grant.EndTimeSec);
        insert.exec();
        added.push_back(std::move(grant));
    }
    scope.Commit();
    return added;
}

// Both tables are cleared: a modifier left behind would act on the fresh record that a later
// Settle starts for this id.
void EnergyService::RemoveAllOf(const std::string& userId) {
    for (const char* sql : {"DELETE FROM kit_energies WHERE user_id = ?",
                            "DELETE FROM kit_energy_modifiers WHERE user_id = ?"}) {
        SQLite::Statement remove(_database.Connection(), sql);
        remove.bind(1, userId);
        remove.exec();
    }
}

}  // namespace Backend
