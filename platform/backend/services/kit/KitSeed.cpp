/*
 * Turns the JSON seed files into typed definition lists and refuses content that is malformed or
 * contradicts itself. LoadFolder reads the files one by one and hands each text to its Load
 * method, which checks the shape of that one document and then replaces the matching member list.
 * References between documents, such as a store reward naming a codex item, cannot be checked
 * while loading, so Validate does that once everything is in. The Find methods search the same
 * lists, both for Validate and for later lookups, and answer with pointers into them. Bad content
 * is reported by an exception that carries the file and the place in it.
 */
#include "platform/backend/services/kit/KitSeed.h"

#include "platform/backend/services/detail/JsonFields.h"
#include "platform/backend/services/kit/EnergyService.h"
#include "platform/engine/Errors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

namespace Backend {
namespace {

using detail::Blame;
using detail::Json;
using detail::JsonReader;

// A reward amount written either as a number or as {"min": n, "max": m}.
CountRange ReadRange(const JsonReader& reader, const Json& value, std::string_view name) {
    // A bare number is a range of one value, so 5 becomes 5 to 5. A number with a fraction, even
    // 5.0, is not an integer to the JSON library and ends in the failure below.
    if (value.is_number_integer()) {
        const int64_t amount = reader.Integer(value, name);
        return CountRange{amount, amount};
    }
    if (!value.is_object()) {
        reader.Fail(fmt::format("needs '{}' as a whole number or {{\"min\", \"max\"}}", name));
    }
    const JsonReader inner = reader.At(name);
    CountRange       range;
    // Max falls back to Min, not to 0: {"min": 3} gives exactly 3, {"max": 3} gives 0 to 3, and {}
    // gives exactly 0.
    range.Min = inner.IntegerOr(value, "min", 0);
    range.Max = inner.IntegerOr(value, "max", range.Min);
    if (range.Min < 0 || range.Max < range.Min) {
        inner.Fail("needs 0 <= min <= max");
    }
    return range;
}

// Reads the object `name` as id to amount pairs, in the order the object yields them. The nested
// reader carries the path, so a message points at the section as well as the entry.
std::vector<std::pair<std::string, CountRange>> ReadRanges(const JsonReader& reader, const Json& object,
                                                           std::string_view name) {
    std::vector<std::pair<std::string, CountRange>> ranges;
    const JsonReader                                inner = reader.At(name);
    for (const auto& [key, value] : reader.OptionalObject(object, name).items()) {
        ranges.emplace_back(key, ReadRange(inner, value, key));
    }
    return ranges;
}

// An absent reward is an empty RewardContents, not an error. Only the shape is checked here;
// whether the named items and energies exist is left to ValidateReward, since their files may not
// be loaded yet.
RewardContents ReadReward(const JsonReader& reader, const Json& owner, std::string_view name) {
    RewardContents reward;
    const Json*    value = JsonReader::Find(owner, name);
    if (value == nullptr) {
        return reward;
    }
    if (!value->is_object()) {
        reader.Fail(fmt::format("needs '{}' as an object", name));
    }
    const JsonReader inner = reader.At(name);
    reward.Items = ReadRanges(inner, *value, "items");
    reward.Currencies = ReadRanges(inner, *value, "currencies");
    reward.Energies = ReadRanges(inner, *value, "energies");
    if (const Json* modifiers = JsonReader::Find(*value, "energy_modifiers")) {
        if (!modifiers->is_array()) {
            inner.Fail("needs 'energy_modifiers' as an array");
        }
        const JsonReader each = inner.At("energy_modifiers");
        for (const Json& modifier : *modifiers) {
            if (!modifier.is_object()) {
                each.Fail("holds objects only");
            }
            EnergyModifierReward entry;
            entry.EnergyId = each.String(modifier, "energy_id");
            entry.Operator = each.String(modifier, "operator");
            // Both amounts may be left out and then count as 0. For the duration that means the
            // modifier stays for good, so a modifier meant to end has to state duration_sec.
            const Json* amount = JsonReader::Find(modifier, "value");
            entry.Value = amount != nullptr ? ReadRange(each, *amount, "value") : CountRange{};
            const Json* duration = JsonReader::Find(modifier, "duration_sec");
            entry.DurationSec =
                duration != nullptr ? ReadRange(each, *duration, "duration_sec") : CountRange{};
            reward.EnergyModifiers.push_back(std::move(entry));
        }
    }
    return reward;
}

// The members of the section `name` of a seed document, each an object.
std::vector<std::pair<std::string, Json>> Entries(const JsonReader& reader, const Json& document,
                                                  std::string_view name) {
    std::vector<std::pair<std::string, Json>> entries;
    const JsonReader                          inner = reader.At(name);
    for (const auto& [key, value] : reader.OptionalObject(document, name).items()) {
        // An empty id has to stop here: ReadAchievement takes an empty parent id to mean a
        // top-level achievement, and RequireKnownItem takes an empty item id to mean that none is
        // required.
        if (key.empty()) {
            inner.Fail("has an entry without an id");
        }
        if (!value.is_object()) {
            inner.Fail(fmt::format("needs '{}' as an object", key));
        }
        entries.emplace_back(key, value);
    }
    return entries;
}

// Reads each entry of the section `name` of a seed document with `read(at, id, entry)`, in document
// order; `kind` names an entry where a message points at it ("item '<id>'").
template <class T, class Read>
std::vector<T> ReadEntries(const JsonReader& reader, const Json& document, std::string_view name,
                           std::string_view kind, const Read& read) {
    std::vector<T> result;
    for (const auto& [id, entry] : Entries(reader, document, name)) {
        // The reader handed to `read` already carries the entry's name, so the callbacks describe
        // only what is wrong and not where.
        result.push_back(read(reader.At(fmt::format("{} '{}'", kind, id)), id, entry));
    }
    return result;
}

// The id and the texts that describe a definition to the player.
template <class T>
void ReadDescription(const JsonReader& at, const std::string& id, const Json& entry, T& definition) {
    definition.Id = id;
    definition.Name = at.OptionalString(entry, "name");
    definition.Description = at.OptionalString(entry, "description");
    definition.Category = at.OptionalString(entry, "category");
}

// Reads the whole file in binary mode, so the parser gets the bytes as stored, without newline
// translation. A file that cannot be opened throws with its path.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Engine::ContentException(fmt::format("{}: could not be read.", path.string()));
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reads a top-level achievement when `parentId` is empty, otherwise a sub-achievement. It calls
// itself once per sub-achievement with its own id as the parent, and the early return for a
// non-empty parent keeps the nesting at two levels.
AchievementDefinition ReadAchievement(const JsonReader& reader, const std::string& id, const Json& entry,
                                      bool repeat, const std::string& parentId) {
    AchievementDefinition achievement;
    ReadDescription(reader, id, entry, achievement);
    achievement.ParentId = parentId;
    achievement.MaxCount = reader.IntegerOr(entry, "max_count", 1);
    // A maximum of 0 would make an achievement complete before any progress, so the smallest count
    // is 1, which is also the default.
    if (achievement.MaxCount < 1) {
        reader.Fail("needs 'max_count' of 1 or more");
    }
    achievement.AutoClaim = reader.OptionalBool(entry, "auto_claim", false);
    achievement.AutoClaimTotal = reader.OptionalBool(entry, "auto_claim_total", false);
    achievement.AutoClaimRequiredItem = reader.OptionalString(entry, "auto_claim_required_item");
    achievement.Reward = ReadReward(reader, entry, "reward");
    achievement.TotalReward = ReadReward(reader, entry, "total_reward");
    achievement.AdditionalProperties = reader.OptionalStringMap(entry, "additional_properties");
    achievement.Repeat = repeat;
    // The reset interval belongs to the top-level achievement. A sub-achievement of a repeating
    // one has Repeat set but keeps ResetIntervalSec at 0, so code that needs the period has to
    // take it from the parent. The default of 86400 seconds is one day.
    if (repeat && parentId.empty()) {
        achievement.ResetIntervalSec = reader.IntegerOr(entry, "reset_interval_sec", 86400);
        if (achievement.ResetIntervalSec < 1) {
            reader.Fail("needs 'reset_interval_sec' of 1 or more");
        }
    }
    if (!parentId.empty()) {
        // Deeper nesting is refused instead of ignored, because FindAchievement and Validate look
        // one level below the top and no further.
        if (JsonReader::Find(entry, "sub_achievements") != nullptr) {
            reader.Fail("is a sub-achievement and cannot have sub-achievements of its own");
        }
        return achievement;
    }
    const JsonReader subReader = reader.At("sub_achievements");
    for (const auto& [subId, subEntry] : Entries(reader, entry, "sub_achievements")) {
        // `repeat` is passed down unchanged, so a parent and its sub-achievements either all
        // repeat or none do.
        achievement.SubAchievements.push_back(
            ReadAchievement(subReader.At(fmt::format("'{}'", subId)), subId, subEntry, repeat, id));
    }
    return achievement;
}

// A linear search that answers the first match, or null. The pointer refers to the element inside
// `list` and dangles once that vector is reassigned or grows, so a caller must not keep it across
// another load of the same section.
template <class T>
const T* FindById(const std::vector<T>& list, std::string_view id) {
    const auto found = std::find_if(list.begin(), list.end(), [id](const T& item) { return item.Id == id; });
    return found == list.end() ? nullptr : &*found;
}

// Copies the ids in list order, duplicates included, which is what RequireUniqueIds needs to find
// them.
template <class T>
std::vector<std::string> IdsOf(const std::vector<T>& list) {
    std::vector<std::string> ids;
    for (const T& item : list) {
        ids.push_back(item.Id);
    }
    return ids;
}

// Stops at the first id that occurs a second time; the insert into the set reports whether the id
// was new. `source` only labels the message.
void RequireUniqueIds(const std::vector<std::string>& ids, std::string_view source) {
    std::set<std::string> seen;
    for (const std::string& id : ids) {
        if (!seen.insert(id).second) {
            throw Engine::ContentException(fmt::format("{}: the id '{}' is defined twice.", source, id));
        }
    }
}

}  // namespace

// Joins another grant to the end of this one. Equal ids are not merged: two coins appended to
// three coins stay two entries, 3 and 2, so a reader that wants totals has to add them up. The
// grant time becomes the later of the two. `other` must be a different object, since a vector
// cannot insert a range of its own elements.
void GrantedReward::Append(const GrantedReward& other) {
    Items.insert(Items.end(), other.Items.begin(), other.Items.end());
    Currencies.insert(Currencies.end(), other.Currencies.begin(), other.Currencies.end());
    Energies.insert(Energies.end(), other.Energies.begin(), other.Energies.end());
    EnergyModifiers.insert(EnergyModifiers.end(), other.EnergyModifiers.begin(), other.EnergyModifiers.end());
    GrantTimeSec = std::max(GrantTimeSec, other.GrantTimeSec);
}

// Builds a complete seed or throws. The order of the loads is free, as no Load method looks at
// another section, but Validate has to come last because it compares the sections with each other.
KitSeed KitSeed::LoadFolder(const std::string& folder) {
    KitSeed                     seed;
    const std::filesystem::path root(folder);
    const auto                  load = [&root](const char* file, auto&& read) {
        const std::filesystem::path path = root / file;
        // A missing file leaves its section at the default and is no error by itself. It still
        // fails in Validate when another file refers to something the missing one would define. A
        // file that exists but cannot be opened throws in ReadFile.
        if (std::filesystem::exists(path)) {
            read(ReadFile(path), path.string());
        }
    };
    load(InventoryFile,
         [&seed](const std::string& text, const std::string& source) { seed.LoadInventory(text, source); });
    load(EnergiesFile,
         [&seed](const std::string& text, const std::string& source) { seed.LoadEnergies(text, source); });
    load(StoreFile,
         [&seed](const std::string& text, const std::string& source) { seed.LoadStore(text, source); });
    load(AchievementsFile, [&seed](const std::string& text, const std::string& source) {
        seed.LoadAchievements(text, source);
    });
    load(ProgressionsFile, [&seed](const std::string& text, const std::string& source) {
        seed.LoadProgressions(text, source);
    });
    load(CenterEnergyLevelsFile, [&seed](const std::string& text, const std::string& source) {
        seed.LoadCenterEnergyLevels(text, source);
    });
    seed.Validate();
    return seed;
}

// Replaces the codex only after every entry has been read, so a failure leaves the previous list
// in place. The other Load methods work the same way.
void KitSeed::LoadInventory(std::string_view jsonText, std::string_view source) {
    const JsonReader reader(Blame::Content, std::string(source));
    const Json       document = reader.ParseObject(jsonText);
    const auto       read = [](const JsonReader& at, const std::string& id, const Json& entry) {
        CodexItem item;
        ReadDescription(at, id, entry, item);
        item.Stackable = at.OptionalBool(entry, "stackable", false);
        // MaxCount matters for stackable items only, where the default 0 means no limit.
        // CodexItem::Cap ignores it otherwise: an item with max_count 5 that is not stackable
        // still has a cap of 1.
        item.MaxCount = at.IntegerOr(entry, "max_count", 0);
        if (item.MaxCount < 0) {
            at.Fail("needs 'max_count' of 0 or more");
        }
        item.ClientGrantable = at.OptionalBool(entry, "client_grantable", true);
        item.StringProperties = at.OptionalStringMap(entry, "string_properties");
        for (const auto& [key, value] : at.OptionalObject(entry, "numeric_properties").items()) {
            // Whole numbers and fractions are both accepted and stored as double.
            if (!value.is_number()) {
                at.Fail(fmt::format("needs numeric property '{}' as a number", key));
            }
            item.NumericProperties.emplace_back(key, value.get<double>());
        }
        return item;
    };
    _codex = ReadEntries<CodexItem>(reader, document, "items", "item", read);
}

void KitSeed::LoadEnergies(std::string_view jsonText, std::string_view source) {
    const JsonReader reader(Blame::Content, std::string(source));
    const Json       document = reader.ParseObject(jsonText);
    const auto       read = [](const JsonReader& at, const std::string& id, const Json& entry) {
        // Checks the range before narrowing to 32 bits, so a value such as 3000000000 is reported
        // instead of wrapping to a negative count. The refill period goes through the same helper
        // and is therefore held to the same limit, although its field is 64 bits wide.
        const auto count = [&at, &entry](std::string_view name, int64_t fallback) {
            const int64_t value = at.IntegerOr(entry, name, fallback);
            if (value < 0 || value > INT32_MAX) {
                at.Fail(fmt::format("needs '{}' from 0 to {}", name, INT32_MAX));
            }
            return static_cast<int32_t>(value);
        };
        EnergyDefinition energy;
        energy.Id = id;
        energy.MaxCount = count("max_count", 0);
        // Must follow the line that reads max_count, whose value is the default here: an energy
        // with max_count 500 and no start_count starts full at 500.
        energy.StartCount = count("start_count", energy.MaxCount);
        energy.RefillCount = count("refill_count", 0);
        energy.RefillTimeSec = count("refill_time_sec", 0);
        // A refill every 0 seconds is no period at all; only an energy without refill may omit it.
        if (energy.RefillCount > 0 && energy.RefillTimeSec == 0) {
            at.Fail("refills 'refill_count' and so needs 'refill_time_sec' of 1 or more");
        }
        return energy;
    };
    _energies = ReadEntries<EnergyDefinition>(reader, document, "energies", "energy", read);
}

void KitSeed::LoadStore(std::string_view jsonText, std::string_view source) {
    const JsonReader reader(Blame::Content, std::string(source));
    const Json       document = reader.ParseObject(jsonText);
    const auto       read = [](const JsonReader& at, const std::string& id, const Json& entry) {
        StoreItemDefinition item;
        ReadDescription(at, id, entry, item);
        const Json       cost = at.OptionalObject(entry, "cost");
        const JsonReader costAt = at.At("cost");
        item.Cost.Sku = costAt.OptionalString(cost, "sku");
        item.Cost.Currencies = costAt.OptionalIntegerMap(cost, "currencies");
        // A price is a store product or soft currencies, never both. Naming neither passes and
        // leaves the cost empty.
        if (!item.Cost.Sku.empty() && !item.Cost.Currencies.empty()) {
            costAt.Fail("names a product and currencies; an item is paid one way");
        }
        // An amount of 0 is allowed; a negative one is refused, as paying it would add to the
        // player's balance.
        for (const auto& [currency, amount] : item.Cost.Currencies) {
            if (amount < 0) {
                costAt.Fail(fmt::format("needs currency '{}' of 0 or more", currency));
            }
        }
        item.Reward = ReadReward(at, entry, "reward");
        item.AdditionalProperties = at.OptionalStringMap(entry, "additional_properties");
        return item;
    };
    _storeItems = ReadEntries<StoreItemDefinition>(reader, document, "items", "item", read);
}

// Reads the energies that the level settings may touch and one entry per level, kept in array
// order. Unlike the optional sections elsewhere, `levels` has to be present once this document
// exists. The table is filled locally and moved into the member at the end, so a failure halfway
// changes nothing.
void KitSeed::LoadCenterEnergyLevels(std::string_view jsonText, std::string_view source) {
    const JsonReader  reader(Blame::Content, std::string(source));
    const Json        document = reader.ParseObject(jsonText);
    CenterEnergyTable table;
    table.Energies = reader.OptionalStrings(document, "energies");
    const Json* const levels = JsonReader::Find(document, "levels");
    // The loop below dereferences `levels`, so it relies on Fail not returning.
    if (levels == nullptr || !levels->is_array()) {
        reader.Fail("needs 'levels' as an array");
    }
    const JsonReader at = reader.At("levels");
    for (const Json& entry : *levels) {
        if (!entry.is_object()) {
            at.Fail("holds objects only");
        }
        // Missing members count as 0. The values stay 64 bits wide, so only the lower bound is
        // checked here, unlike the counts in LoadEnergies.
        const auto count = [&at, &entry](std::string_view name) {
            const int64_t value = at.IntegerOr(entry, name, 0);
            if (value < 0) {
                at.Fail(fmt::format("needs '{}' of 0 or more", name));
            }
            return value;
        };
        table.Levels.push_back(
            CenterEnergyLevel{count("max_count"), count("refill_sec"), count("refill_count")});
    }
    _centerEnergies = std::move(table);
}

void KitSeed::LoadAchievements(std::string_view jsonText, std::string_view source) {
    const JsonReader                   reader(Blame::Content, std::string(source));
    const Json                         document = reader.ParseObject(jsonText);
    std::vector<AchievementDefinition> achievements;
    // One-time achievements come first and repeating ones after them, in a single list. Both
    // sections share one set of ids, so the same id in each is a duplicate that Validate reports.
    for (const bool repeat : {false, true}) {
        const char* section = repeat ? "repeat_achievements" : "achievements";
        for (const auto& [id, entry] : Entries(reader, document, section)) {
            // The empty last argument is the parent id and marks a top-level achievement.
            achievements.push_back(
                ReadAchievement(reader.At(fmt::format("achievement '{}'", id)), id, entry, repeat, {}));
        }
    }
    _achievements = std::move(achievements);
}

void KitSeed::LoadProgressions(std::string_view jsonText, std::string_view source) {
    const JsonReader reader(Blame::Content, std::string(source));
    const Json       document = reader.ParseObject(jsonText);
    const auto       read = [](const JsonReader& at, const std::string& id, const Json& entry) {
        ProgressionDefinition progression;
        ReadDescription(at, id, entry, progression);
        progression.AdditionalProperties = at.OptionalStringMap(entry, "additional_properties");
        const Json       conditions = at.OptionalObject(entry, "preconditions");
        const JsonReader in = at.At("preconditions");
        // Refuses unknown members before reading the known ones. Without this a misspelt key such
        // as "item_min" would be skipped without a word, and the progression would unlock without
        // that condition. A new kind of condition has to be added to this set as well as to the
        // reads below.
        for (const auto& [key, value] : conditions.items()) {
            static const std::set<std::string> Known = {
                "progressions",   "achievements", "items_min",    "items_max", "currencies_min",
                "currencies_max", "energies_min", "energies_max", "stats_min", "stats_max"};
            if (Known.count(key) == 0) {
                in.Fail(fmt::format("has '{}', a kind of condition this backend does not evaluate", key));
            }
        }
        ProgressionPreconditionsDefinition& p = progression.Preconditions;
        p.Progressions = in.OptionalStrings(conditions, "progressions");
        p.Achievements = in.OptionalStrings(conditions, "achievements");
        p.ItemsMin = in.OptionalIntegerMap(conditions, "items_min");
        p.ItemsMax = in.OptionalIntegerMap(conditions, "items_max");
        p.CurrenciesMin = in.OptionalIntegerMap(conditions, "currencies_min");
        p.CurrenciesMax = in.OptionalIntegerMap(conditions, "currencies_max");
        p.EnergiesMin = in.OptionalIntegerMap(conditions, "energies_min");
        p.EnergiesMax = in.OptionalIntegerMap(conditions, "energies_max");
        p.StatsMin = in.OptionalIntegerMap(conditions, "stats_min");
        p.StatsMax = in.OptionalIntegerMap(conditions, "stats_max");
        return progression;
    };
    _progressions = ReadEntries<ProgressionDefinition>(reader, document, "progressions", "progression", read);
}

// An empty id means the automatic claim needs no item and passes.
void KitSeed::RequireKnownItem(const std::string& itemId, std::string_view where) const {
    if (!itemId.empty() && FindItem(itemId) == nullptr) {
        throw Engine::ContentException(fmt::format(
            "{}: the automatic claim requires the item '{}', which the codex lacks.", where, itemId));
    }
}

// Checks that the items and energies a reward names exist and that its modifiers use an operator
// EnergyService knows. Currencies are not looked up, as no section of the seed defines them.
// `where` is the start of the message and names the owner of the reward.
void KitSeed::ValidateReward(const RewardContents& reward, std::string_view where) const {
    for (const auto& [id, range] : reward.Items) {
        if (FindItem(id) == nullptr) {
            throw Engine::ContentException(
                fmt::format("{}: the reward names the item '{}', which the codex lacks.", where, id));
        }
    }
    for (const auto& [id, range] : reward.Energies) {
        if (FindEnergy(id) == nullptr) {
            throw Engine::ContentException(
                fmt::format("{}: the reward names the energy '{}', which is not defined.", where, id));
        }
    }
    for (const EnergyModifierReward& modifier : reward.EnergyModifiers) {
        if (FindEnergy(modifier.EnergyId) == nullptr) {
            throw Engine::ContentException(fmt::format(
                "{}: the reward modifies the energy '{}', which is not defined.", where, modifier.EnergyId));
        }
        if (!EnergyService::IsKnownOperator(modifier.Operator)) {
            throw Engine::ContentException(fmt::format(
                "{}: the reward's energy modifier has the unknown operator '{}'.", where, modifier.Operator));
        }
    }
}

// Checks everything that spans more than one entry and throws at the first problem. It changes
// nothing, so it can be run again after another load.
void KitSeed::Validate() const {
    RequireUniqueIds(IdsOf(_codex), InventoryFile);
    RequireUniqueIds(IdsOf(_energies), EnergiesFile);
    // Each energy of the level table has to be defined in the energies file. An empty table, as
    // when its file is absent, passes.
    for (const std::string& energy : _centerEnergies.Energies) {
        if (FindEnergy(energy) == nullptr) {
            throw Engine::ContentException(fmt::format("{}: the centre energy '{}' is not defined in {}.",
                                                       CenterEnergyLevelsFile, energy, EnergiesFile));
        }
    }
    for (const StoreItemDefinition& item : _storeItems) {
        ValidateReward(item.Reward, fmt::format("{}: item '{}'", StoreFile, item.Id));
    }
    RequireUniqueIds(IdsOf(_storeItems), StoreFile);
    // Collects top-level and sub-achievement ids in one list, because FindAchievement searches
    // both levels by id alone. A sub-achievement may therefore not share an id with any other
    // achievement, not even one under a different parent.
    std::vector<std::string> ids;
    for (const AchievementDefinition& achievement : _achievements) {
        ids.push_back(achievement.Id);
        const std::string where = fmt::format("{}: achievement '{}'", AchievementsFile, achievement.Id);
        ValidateReward(achievement.Reward, where);
        ValidateReward(achievement.TotalReward, where);
        RequireKnownItem(achievement.AutoClaimRequiredItem, where);
        for (const AchievementDefinition& sub : achievement.SubAchievements) {
            ids.push_back(sub.Id);
            const std::string subWhere = fmt::format("{}: sub-achievement '{}'", AchievementsFile, sub.Id);
            ValidateReward(sub.Reward, subWhere);
            RequireKnownItem(sub.AutoClaimRequiredItem, subWhere);
        }
    }
    RequireUniqueIds(ids, AchievementsFile);
    // Has to run before the walk below, which keeps its marks by id and follows ids through
    // FindProgression: of two progressions with the same id, the second would be taken for already
    // done and never checked.
    RequireUniqueIds(IdsOf(_progressions), ProgressionsFile);

    // Preconditions name what exists, and progressions that wait on each other never form a
    // circle, so evaluating one always ends.
    std::map<std::string, int>                              state;  // 1 while being visited, 2 once done
    // A depth-first walk over the required progressions. It is a std::function because the lambda
    // calls itself by name, which a variable declared with auto could not do in its own
    // initializer.
    const std::function<void(const ProgressionDefinition&)> visit =
        [&](const ProgressionDefinition& progression) {
            // A progression not seen before gets the mark 0. The reference stays valid while
            // deeper visits insert their own marks, since a std::map does not move its elements.
            int& mark = state[progression.Id];
            if (mark == 2) {
                return;
            }
            // Reaching a progression that is still being visited closes a circle. If A requires B
            // and B requires A, visiting A marks it 1, visiting B marks it 1, and B's requirement
            // finds A at 1 and throws. A progression that requires itself is caught the same way.
            if (mark == 1) {
                throw Engine::ContentException(
                    fmt::format("{}: progression '{}' depends on itself through its preconditions.",
                                ProgressionsFile, progression.Id));
            }
            mark = 1;
            const std::string where = fmt::format("{}: progression '{}'", ProgressionsFile, progression.Id);
            const ProgressionPreconditionsDefinition& p = progression.Preconditions;
            // Checked before the recursion, as `visit` takes a reference and needs a progression
            // that exists.
            for (const std::string& id : p.Progressions) {
                const ProgressionDefinition* required = FindProgression(id);
                if (required == nullptr) {
                    throw Engine::ContentException(
                        fmt::format("{}: requires the unknown progression '{}'.", where, id));
                }
                visit(*required);
            }
            for (const std::string& id : p.Achievements) {
                if (FindAchievement(id) == nullptr) {
                    throw Engine::ContentException(
                        fmt::format("{}: requires the unknown achievement '{}'.", where, id));
                }
            }
            // The lower and the upper bounds go through the same check. Only the ids are verified;
            // the amounts are not compared with each other.
            for (const OrderedAmounts* items : {&p.ItemsMin, &p.ItemsMax}) {
                for (const auto& [id, amount] : *items) {
                    if (FindItem(id) == nullptr) {
                        throw Engine::ContentException(
                            fmt::format("{}: names the unknown item '{}'.", where, id));
                    }
                }
            }
            for (const OrderedAmounts* energies : {&p.EnergiesMin, &p.EnergiesMax}) {
                for (const auto& [id, amount] : *energies) {
                    if (FindEnergy(id) == nullptr) {
                        throw Engine::ContentException(
                            fmt::format("{}: names the unknown energy '{}'.", where, id));
                    }
                }
            }
            // Set only after all requirements have passed. When two progressions require the same
            // third one, the second visit to it returns at once, so shared requirements are
            // neither checked twice nor mistaken for a circle.
            state[progression.Id] = 2;
        };
    // Starts from every progression, since some are required by no other and would not be reached
    // otherwise.
    for (const ProgressionDefinition& progression : _progressions) {
        visit(progression);
    }
}

const CodexItem* KitSeed::FindItem(std::string_view id) const {
    return FindById(_codex, id);
}
const EnergyDefinition* KitSeed::FindEnergy(std::string_view id) const {
    return FindById(_energies, id);
}
const StoreItemDefinition* KitSeed::FindStoreItem(std::string_view id) const {
    return FindById(_storeItems, id);
}
const ProgressionDefinition* KitSeed::FindProgression(std::string_view id) const {
    return FindById(_progressions, id);
}

// Finds the store item sold under a store product. The empty product id has to be turned away
// first: items priced in soft currency have an empty Sku, so the search would answer the first of
// them.
const StoreItemDefinition* KitSeed::FindStoreItemBySku(std::string_view sku) const {
    if (sku.empty()) {
        return nullptr;
    }
    const auto found = std::find_if(_storeItems.begin(), _storeItems.end(),
                                    [sku](const StoreItemDefinition& item) { return item.Cost.Sku == sku; });
    return found == _storeItems.end() ? nullptr : &*found;
}

// Looks at each top-level achievement and then at its sub-achievements before moving to the next.
// Once Validate has passed, ids are unique across both levels and at most one can match. ParentId
// of the result tells which level it came from.
const AchievementDefinition* KitSeed::FindAchievement(std::string_view id) const {
    for (const AchievementDefinition& achievement : _achievements) {
        if (achievement.Id == id) {
            return &achievement;
        }
        if (const AchievementDefinition* sub = FindById(achievement.SubAchievements, id)) {
            return sub;
        }
    }
    return nullptr;
}

}  // namespace Backend
