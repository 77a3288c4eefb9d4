/*
 * Builds the kit's services over one seed and the server's database, and exposes them as remote
 * procedures. A handler reads its fields from the parsed request, calls a service with the
 * caller's user id where the answer depends on the player, and turns the result into JSON through
 * the helpers at the top. Installing runs in a fixed order: optional leaderboard definitions, the
 * seed, the services in dependency order, then the registration, which needs the installation to
 * be owned by a shared_ptr already. Level settings for centre energies pass an extra check against
 * the seed's table before the energy service sees them. The registered handlers and the account
 * deletion hook share ownership of the installation and its services.
 */
#include "platform/backend/services/kit/KitServer.h"

#include "platform/backend/BackendServer.h"
#include "platform/backend/LeaderboardService.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/detail/JsonFields.h"
#include "platform/backend/services/kit/AchievementService.h"
#include "platform/backend/services/kit/EconomyService.h"
#include "platform/backend/services/kit/EnergyService.h"
#include "platform/backend/services/kit/InventoryService.h"
#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/backend/services/kit/ProgressionService.h"
#include "platform/backend/services/kit/RewardGranter.h"
#include "platform/backend/services/kit/WalletCurrencyStore.h"
#include "platform/backend/services/store/StoreBillingService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace Backend {
namespace {

using detail::Blame;
using detail::Json;
using detail::JsonReader;

// --- Answers -------------------------------------------------------------------------------------

Json StringsJson(const OrderedStrings& values) {
    // Starting from an explicit object makes an empty list come out as {} and not as null. A key
    // that occurs twice keeps its last value.
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object;
}

// Writes the amounts as JSON numbers, unlike BoundsJson, which takes the same type but writes
// text. Swapping the two would change the type the client receives.
Json AmountsJson(const OrderedAmounts& values) {
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object;
}

// Precondition bounds travel as decimal text, as the kit's progression records carry them.
Json BoundsJson(const OrderedAmounts& values) {
    // A bound of 250 is written as "250", with the quotes.
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        object[key] = std::to_string(value);
    }
    return object;
}

// Raises the upper end to the lower one, so the client never sees an inverted range: Min 5 with
// Max 0 is sent as 5 to 5, while Min 2 with Max 6 stays 2 to 6.
Json RangeJson(const CountRange& range) {
    return Json{{"min", range.Min}, {"max", std::max(range.Min, range.Max)}};
}

// Keyed by id, with a min and max object for each entry; an empty list gives {}.
Json RangesJson(const std::vector<std::pair<std::string, CountRange>>& ranges) {
    Json object = Json::object();
    for (const auto& [key, range] : ranges) {
        object[key] = RangeJson(range);
    }
    return object;
}

// Describes what a reward may give, as ranges, before anything is granted; GrantedJson describes
// the outcome, with one number per id. The four keys are present even when their part is empty, so
// a reader need not test for them.
Json RewardJson(const RewardContents& reward) {
    Json modifiers = Json::array();
    for (const EnergyModifierReward& modifier : reward.EnergyModifiers) {
        modifiers.push_back(Json{{"energy_id", modifier.EnergyId},
                                 {"operator", modifier.Operator},
                                 {"value", RangeJson(modifier.Value)},
                                 {"duration_sec", RangeJson(modifier.DurationSec)}});
    }
    return Json{{"items", RangesJson(reward.Items)},
                {"currencies", RangesJson(reward.Currencies)},
                {"energies", RangesJson(reward.Energies)},
                {"energy_modifiers", std::move(modifiers)}};
}

// The grant's Source travels under the key "id". The same shape serves a freshly granted reward
// and the modifiers listed with an energy, so a change here alters both answers.
Json ModifierJson(const EnergyModifierGrant& modifier) {
    return Json{{"energy_id", modifier.EnergyId},          {"id", modifier.Source},
                {"operator", modifier.Operator},           {"value", modifier.Value},
                {"start_time_sec", modifier.StartTimeSec}, {"end_time_sec", modifier.EndTimeSec}};
}

// Uses the key names of RewardJson, but with settled amounts instead of ranges, and adds the time
// of the grant. Modifiers carry a start and an end time here, where RewardJson gives a duration
// range.
Json GrantedJson(const GrantedReward& granted) {
    Json modifiers = Json::array();
    for (const EnergyModifierGrant& modifier : granted.EnergyModifiers) {
        modifiers.push_back(ModifierJson(modifier));
    }
    return Json{{"items", AmountsJson(granted.Items)},
                {"currencies", AmountsJson(granted.Currencies)},
                {"energies", AmountsJson(granted.Energies)},
                {"energy_modifiers", std::move(modifiers)},
                {"grant_time_sec", granted.GrantTimeSec}};
}

// Serves both the codex and a player's inventory. The definition supplies the descriptive fields
// and the arguments supply the player's part, which the codex handler fills with zeros. The limit
// comes from Cap(), so the client gets the computed limit and not a raw field.
Json ItemJson(const CodexItem& item, int64_t count, int64_t ownedTime, int64_t updateTime,
              int64_t expireTime) {
    Json numbers = Json::object();
    for (const auto& [key, value] : item.NumericProperties) {
        numbers[key] = value;
    }
    return Json{{"id", item.Id},
                {"name", item.Name},
                {"description", item.Description},
                {"category", item.Category},
                {"count", count},
                {"max_count", item.Cap()},
                {"stackable", item.Stackable},
                {"owned_time_sec", ownedTime},
                {"update_time_sec", updateTime},
                {"expire_time_sec", expireTime},
                {"string_properties", StringsJson(item.StringProperties)},
                {"numeric_properties", std::move(numbers)}};
}

// Joins the player's counts and times with the codex entry that Definition points to. The pointer
// is dereferenced directly, so the service must return entries whose definition exists.
Json OwnedItemsJson(const std::vector<InventoryService::OwnedItem>& owned) {
    Json items = Json::array();
    for (const InventoryService::OwnedItem& item : owned) {
        items.push_back(ItemJson(*item.Definition, item.Count, item.OwnedTimeSec, item.UpdateTimeSec,
                                 item.ExpireTimeSec));
    }
    return Json{{"items", std::move(items)}};
}

// The modifiers array is created anew for each energy, because it is moved into the entry at the
// end of the round. Counts and times are passed through as the energy service computed them;
// nothing is derived here.
Json EnergiesJson(const std::vector<EnergyService::EnergyState>& states) {
    Json energies = Json::array();
    for (const EnergyService::EnergyState& state : states) {
        Json modifiers = Json::array();
        for (const EnergyModifierGrant& modifier : state.Modifiers) {
            modifiers.push_back(ModifierJson(modifier));
        }
        energies.push_back(Json{{"id", state.Id},
                                {"current", state.Current},
                                {"max", state.Max},
                                {"refill_count", state.RefillCount},
                                {"refill_time_sec", state.RefillTimeSec},
                                {"start_refill_time_sec", state.StartRefillTimeSec},
                                {"next_refill_time_sec", state.NextRefillTimeSec},
                                {"max_refill_time_sec", state.MaxRefillTimeSec},
                                {"current_time_sec", state.CurrentTimeSec},
                                {"modifiers", std::move(modifiers)}});
    }
    return Json{{"energies", std::move(energies)}};
}

// The cost carries both the product sku and the currency prices, whichever of them the item uses.
// The reward is shown as ranges, since nothing has been granted at this point.
Json StoreItemJson(const StoreItemDefinition& item) {
    return Json{{"id", item.Id},
                {"name", item.Name},
                {"description", item.Description},
                {"category", item.Category},
                {"cost", Json{{"sku", item.Cost.Sku}, {"currencies", AmountsJson(item.Cost.Currencies)}}},
                {"reward", RewardJson(item.Reward)},
                {"additional_properties", StringsJson(item.AdditionalProperties)}};
}

// Merges the static definition with the player's progress, and calls itself for the
// sub-achievements. The recursion ends at entries that have a ParentId, because those do not look
// at their own SubAchievements.
Json AchievementJson(const AchievementService::Progress& progress) {
    const AchievementDefinition& definition = *progress.Definition;
    Json                         achievement{{"id", definition.Id},
                     {"name", definition.Name},
                     {"description", definition.Description},
                     {"category", definition.Category},
                     {"count", progress.Count},
                     {"max_count", definition.MaxCount},
                     {"claim_time_sec", progress.ClaimTimeSec},
                     {"total_claim_time_sec", progress.TotalClaimTimeSec},
                     {"current_time_sec", progress.CurrentTimeSec},
                     {"reset_time_sec", progress.ResetTimeSec},
                     {"auto_claim", definition.AutoClaim},
                     {"auto_claim_total", definition.AutoClaimTotal},
                     {"repeat", definition.Repeat},
                     {"reward", RewardJson(definition.Reward)},
                     {"total_reward", RewardJson(definition.TotalReward)},
                     {"additional_properties", StringsJson(definition.AdditionalProperties)}};
    // An empty ParentId marks a top-level achievement. It gets "sub_achievements" even when it has
    // none, as {}, while a sub-achievement lacks the key altogether. The subs form an object keyed
    // by their id, not an array.
    if (definition.ParentId.empty()) {
        Json subs = Json::object();
        for (const AchievementService::Progress& sub : progress.SubAchievements) {
            subs[sub.Definition->Id] = AchievementJson(sub);
        }
        achievement["sub_achievements"] = std::move(subs);
    }
    return achievement;
}

// Splits one list into two arrays by the definition's Repeat flag, keeping the relative order
// within each. Reading, updating and claiming share this shape, so "reward" is present in the
// answer of a plain read as well.
Json AchievementsJson(const AchievementService::Result& result) {
    Json plain = Json::array();
    Json repeat = Json::array();
    for (const AchievementService::Progress& progress : result.Achievements) {
        (progress.Definition->Repeat ? repeat : plain).push_back(AchievementJson(progress));
    }
    return Json{{"achievements", std::move(plain)},
                {"repeat_achievements", std::move(repeat)},
                {"reward", GrantedJson(result.Reward)}};
}

// Only the kinds that hold something are written.
Json PreconditionsJson(const ProgressionPreconditionsDefinition& p) {
    // Used for a progression's full conditions and for the unmet ones, so both have the same
    // layout. With no conditions at all the answer is still an object holding an empty "direct".
    Json       direct = Json::object();
    // Both helpers write into the local object through a reference, so they have to run before it
    // is moved into the result. Id lists stay arrays of strings.
    const auto list = [&direct](const char* name, const std::vector<std::string>& ids) {
        if (!ids.empty()) {
            direct[name] = ids;
        }
    };
    // Bounds go out as decimal text, in contrast to the reward and price amounts elsewhere in the
    // answers.
    const auto bounds = [&direct](const char* name, const OrderedAmounts& values) {
        if (!values.empty()) {
            direct[name] = BoundsJson(values);
        }
    };
    list("progressions", p.Progressions);
    list("achievements", p.Achievements);
    bounds("items_min", p.ItemsMin);
    bounds("items_max", p.ItemsMax);
    bounds("currencies_min", p.CurrenciesMin);
    bounds("currencies_max", p.CurrenciesMax);
    bounds("energies_min", p.EnergiesMin);
    bounds("energies_max", p.EnergiesMax);
    bounds("stats_min", p.StatsMin);
    bounds("stats_max", p.StatsMax);
    return Json{{"direct", std::move(direct)}};
}

// Each entry repeats the definition's full preconditions next to the player's state, so a client
// can show the conditions of an unlocked progression too.
Json ProgressionsJson(const std::vector<ProgressionService::Progress>& list) {
    Json progressions = Json::array();
    for (const ProgressionService::Progress& progress : list) {
        const ProgressionDefinition& definition = *progress.Definition;
        Json                         progression{{"id", definition.Id},
                         {"name", definition.Name},
                         {"description", definition.Description},
                         {"category", definition.Category},
                         {"unlocked", progress.Unlocked},
                         {"unlock_time_sec", progress.UnlockTimeSec},
                         {"additional_properties", StringsJson(definition.AdditionalProperties)},
                         {"preconditions", PreconditionsJson(definition.Preconditions)}};
        // The key is absent once the progression is unlocked; a reader should test "unlocked" or
        // the key's presence before using it.
        if (!progress.Unlocked) {
            progression["unmet_preconditions"] = PreconditionsJson(progress.Unmet);
        }
        progressions.push_back(std::move(progression));
    }
    return Json{{"progressions", std::move(progressions)}};
}

// --- Requests ------------------------------------------------------------------------------------

const JsonReader& Request() {
    // One reader serves all requests. It is created on the first call, which the language makes
    // thread-safe, and is handed out as const. Errors it raises are charged to the caller and not
    // to the server's content.
    static const JsonReader reader(Blame::Caller, "");
    return reader;
}

Json Body(const std::string& payload) {
    return Request().ParseObject(payload);
}

// One remote procedure: the installation, the caller's user id and the request's body.
using Procedure = std::function<Json(KitServer& kit, const std::string& userId, const Json& body)>;

// Adapts a procedure to the server's text interface: parse the payload, run the procedure, dump
// the answer. The body is parsed before the procedure starts, so a payload that fails to parse
// changes nothing, even for procedures that ignore the body. The lambda holds copies of the
// shared_ptr and the procedure, and the id is copied into a string, so nothing refers to the
// arguments after this returns. Exceptions pass on to the server's registry.
void AddProcedure(BackendServer& server, const std::shared_ptr<KitServer>& kit, std::string_view id,
                  Procedure procedure) {
    server.RegisterRpc(std::string(id),
                       [kit, procedure](const std::string& userId, const std::string& payload) {
                           return procedure(*kit, userId, Body(payload)).dump();
                       });
}

// The level settings procedure runs under the player's login with values the device computed, so
// it accepts only what the game's centre energy sends: one of the centre energies, the three "set_"
// operators of a level's settings, and values that are together one level of the server's table.
// An energy the seed does not define at all is left to the energy service, which answers NotFound.
void CheckCenterEnergyModifiers(const KitSeed&                                     seed,
                                const std::vector<EnergyService::ModifierRequest>& requests) {
    // Works in two passes. The first looks at each request alone, for its energy and operator; the
    // second compares the values of one energy as a group. The order matters, because the second
    // pass relies on the operators having been narrowed to three. An empty list passes both.
    const CenterEnergyTable& table = seed.CenterEnergies();
    for (const EnergyService::ModifierRequest& request : requests) {
        if (seed.FindEnergy(request.EnergyId) == nullptr) {
            continue;
        }
        // With an empty table this refuses each energy the seed defines, so a server without
        // centre level content accepts no level settings.
        if (std::find(table.Energies.begin(), table.Energies.end(), request.EnergyId) ==
            table.Energies.end()) {
            throw ServerError(
                Status::Forbidden,
                fmt::format("Energy modifiers: '{}' is not a centre energy; the game sets level settings "
                            "only on the centre energies.",
                            request.EnergyId));
        }
        if (request.Operator != "set_max_count" && request.Operator != "set_refill_sec" &&
            request.Operator != "set_refill_count") {
            throw ServerError(Status::BadRequest,
                              fmt::format("Energy modifiers: the operator '{}' is not a level setting; use "
                                          "set_max_count, set_refill_sec or set_refill_count.",
                                          request.Operator));
        }
    }
    // Every setting of one energy must come from the same level.
    for (const EnergyService::ModifierRequest& first : requests) {
        // Unknown energies are skipped here as well; otherwise they would be refused for their
        // values before the energy service could report them as not found.
        if (seed.FindEnergy(first.EnergyId) == nullptr) {
            continue;
        }
        // Looks for a single level that fits all settings sent for this energy. Take levels A (max
        // 100, refill 60) and B (max 120, refill 50). Max 120 with refill 50 matches B. Max 120
        // with refill 60 fails A on the max and B on the refill, so it is refused, although each
        // value exists in some level. Two different values for the same operator can never match.
        const bool matched = std::any_of(
            table.Levels.begin(), table.Levels.end(), [&requests, &first](const CenterEnergyLevel& level) {
                // Requests for other energies count as fitting, so two energies may be set from
                // different levels in one call.
                return std::all_of(requests.begin(), requests.end(), [&level, &first](const auto& request) {
                    if (request.EnergyId != first.EnergyId) {
                        return true;
                    }
                    // The last branch stands for set_refill_count without testing for it, because
                    // the first pass has rejected other operators. A new operator allowed above
                    // needs its own branch here, or it would be compared with the refill count.
                    const int64_t expected = request.Operator == "set_max_count"    ? level.MaxCount
                                             : request.Operator == "set_refill_sec" ? level.RefillSec
                                                                                    : level.RefillCount;
                    return request.Value == expected;
                });
            });
        if (!matched) {
            throw ServerError(
                Status::BadRequest,
                fmt::format("Energy modifiers: the settings for '{}' are not those of a centre level.",
                            first.EnergyId));
        }
    }
}

// Binary mode hands the bytes on unchanged, without newline translation on Windows.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream      file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// The services are built from the member _seed, because the parameter has been moved from by the
// time the body runs. Their order follows their needs: rewards use the inventory, energies and
// currencies; the economy and the achievements use the rewards; progressions read the
// achievements. Moving a line above one it depends on would dereference a null pointer.
KitServer::KitServer(BackendServer& server, KitSeed seed, KitServerOptions options)
    : _seed(std::move(seed)), _currencies(std::move(options.Currencies)) {
    // Without a currency store in the options, the server's own accounts hold the currencies. This
    // has to be settled before the reward granter, the economy and the progressions are built,
    // since they take the dereferenced store.
    if (!_currencies) {
        _currencies = std::make_shared<WalletCurrencyStore>(server.Accounts());
    }
    Database& database = server.Database();
    _inventory = std::make_unique<InventoryService>(database, _seed);
    _energies = std::make_unique<EnergyService>(database, _seed);
    _rewards = std::make_unique<RewardGranter>(*_inventory, *_energies, *_currencies, options.RewardSeed);
    _economy =
        std::make_unique<EconomyService>(database, _seed, *_rewards, *_currencies, std::move(options.Store));
    _achievements = std::make_unique<AchievementService>(database, _seed, *_rewards, *_inventory);
    _progressions = std::make_unique<ProgressionService>(database, _seed, *_inventory, *_energies,
                                                         *_achievements, *_currencies);
}

// Defaulted here, where the service headers are included, so the service types are complete when
// they are destroyed.
KitServer::~KitServer() = default;

// Leaderboard definitions go into the server's own leaderboard service and are not part of the
// seed. A folder without that file skips the step. The seed is read completely before Install
// runs, so a content error leaves no kit procedure registered, though leaderboards loaded by then
// stay loaded.
std::shared_ptr<KitServer> KitServer::InstallFrom(BackendServer& server, const std::string& folder,
                                                  KitServerOptions options) {
    const std::filesystem::path leaderboards = std::filesystem::path(folder) / "leaderboards.json";
    if (std::filesystem::exists(leaderboards)) {
        try {
            server.Leaderboards().LoadDefinitions(ReadFile(leaderboards));
        } catch (const Engine::ContentException& error) {
            // Puts the path in front of the message, so the error names the file as the seed's
            // errors do. Other exception types pass through unchanged.
            throw Engine::ContentException(fmt::format("{}: {}", leaderboards.string(), error.what()));
        }
    }
    return Install(server, KitSeed::LoadFolder(folder), std::move(options));
}

std::shared_ptr<KitServer> KitServer::Install(BackendServer& server, KitSeed seed, KitServerOptions options) {
    // A shared_ptr must own the object before Register, which calls shared_from_this. For the same
    // reason the registration cannot move into the constructor, where no owner exists yet.
    std::shared_ptr<KitServer> kit(new KitServer(server, std::move(seed), std::move(options)));
    kit->Register(server);
    return kit;
}

void KitServer::Register(BackendServer& server) {
    // Each handler holds the installation, so it lives as long as the server's registry.
    const std::shared_ptr<KitServer> self = shared_from_this();

    // Captures by reference, which is fine because the helper is used only while this method runs.
    // AddProcedure takes its own copy of the owner for each handler, so the procedures receive the
    // installation as an argument and need no capture.
    const auto add = [&server, &self](std::string_view id, Procedure procedure) {
        AddProcedure(server, self, id, std::move(procedure));
    };
    add(KitRpc::InventoryList, [](KitServer& kit, const std::string& userId, const Json& body) {
        return OwnedItemsJson(kit._inventory->Items(userId, Request().OptionalString(body, "category")));
    });
    // The catalogue itself, independent of the caller: the user id is ignored, and count and times
    // are sent as zero, even for items the player owns.
    add(KitRpc::InventoryCodex, [](KitServer& kit, const std::string&, const Json& body) {
        Json items = Json::array();
        for (const CodexItem* item : kit._inventory->Codex(Request().OptionalString(body, "category"))) {
            items.push_back(ItemJson(*item, 0, 0, 0, 0));
        }
        return Json{{"items", std::move(items)}};
    });
    add(KitRpc::InventoryGrant, [](KitServer& kit, const std::string& userId, const Json& body) {
        kit._inventory->Grant(userId, Request().OptionalIntegerMap(body, "items"), true,
                              Request().OptionalIntegerMap(body, "durations"));
        // Answers with the player's inventory read after the grant, not just the items granted, so
        // the client can replace its copy. If Grant throws, no list is sent.
        return OwnedItemsJson(kit._inventory->Items(userId, {}));
    });

    add(KitRpc::EnergiesGet, [](KitServer& kit, const std::string& userId, const Json&) {
        return EnergiesJson(kit._energies->Get(userId));
    });
    add(KitRpc::EnergiesGrant, [](KitServer& kit, const std::string& userId, const Json& body) {
        // The state is read again after the change, so refill times and modifiers in the answer
        // match the new amounts. Spending follows the same pattern.
        kit._energies->Grant(userId, Request().OptionalIntegerMap(body, "amounts"));
        return EnergiesJson(kit._energies->Get(userId));
    });
    add(KitRpc::EnergiesSpend, [](KitServer& kit, const std::string& userId, const Json& body) {
        kit._energies->Spend(userId, Request().OptionalIntegerMap(body, "amounts"));
        return EnergiesJson(kit._energies->Get(userId));
    });
    add(KitRpc::GrantEnergyModifiers, [](KitServer& kit, const std::string& userId, const Json& body) {
        // A second reader for the array's entries, so that errors inside an entry point to
        // "modifiers", while a missing or mistyped array is reported on the request itself.
        const JsonReader                            at = Request().At("modifiers");
        std::vector<EnergyService::ModifierRequest> requests;
        const Json*                                 modifiers = JsonReader::Find(body, "modifiers");
        // The loop below dereferences the pointer, so this relies on Fail throwing and not
        // returning.
        if (modifiers == nullptr || !modifiers->is_array()) {
            Request().Fail("needs 'modifiers' as an array");
        }
        for (const Json& modifier : *modifiers) {
            if (!modifier.is_object()) {
                at.Fail("holds objects only");
            }
            // Collects the whole list before anything is applied, so a malformed entry at the end
            // leaves the earlier ones without effect. A missing value counts as 0 and must then
            // equal a level's setting like a value that was sent.
            requests.push_back(EnergyService::ModifierRequest{
                at.String(modifier, "energy_id"), at.String(modifier, "operator"),
                at.IntegerOr(modifier, "value", 0), at.IntegerOr(modifier, "duration_sec", 0)});
        }
        // Has to stay ahead of AddModifiers: it throws on the first setting it refuses, and none
        // of the request is applied.
        CheckCenterEnergyModifiers(kit._seed, requests);
        kit._energies->AddModifiers(userId, requests, std::string(KitRpc::GrantEnergyModifiers));
        return EnergiesJson(kit._energies->Get(userId));
    });

    // The same list for each player; neither the user id nor the body is used.
    add(KitRpc::StoreList, [](KitServer& kit, const std::string&, const Json&) {
        Json items = Json::array();
        for (const StoreItemDefinition& item : kit._economy->Items()) {
            items.push_back(StoreItemJson(item));
        }
        return Json{{"items", std::move(items)}};
    });
    add(KitRpc::StorePurchase, [](KitServer& kit, const std::string& userId, const Json& body) {
        const std::string itemId = Request().OptionalString(body, "item_id");
        const std::string token = Request().OptionalString(body, "purchase_token");
        // Either field is enough, and an empty string counts as missing. Only a request with
        // neither is refused here.
        if (itemId.empty() && token.empty()) {
            Request().Fail("needs 'item_id' or 'purchase_token'");
        }
        // The token decides the path. An item id alone goes to Purchase. A token goes to Redeem,
        // together with the item id, which may be empty: a request with just a token calls Redeem
        // with an empty itemId.
        const GrantedReward granted = token.empty() ? kit._economy->Purchase(userId, itemId)
                                                    : kit._economy->Redeem(userId, itemId, token);
        return Json{{"reward", GrantedJson(granted)}};
    });

    add(KitRpc::AchievementsGet, [](KitServer& kit, const std::string& userId, const Json&) {
        return AchievementsJson(kit._achievements->List(userId));
    });
    add(KitRpc::AchievementsUpdate, [](KitServer& kit, const std::string& userId, const Json& body) {
        // The answer is built from the result of the update itself, without a second List, because
        // that result also carries the reward granted along the way.
        return AchievementsJson(
            kit._achievements->Update(userId, Request().OptionalIntegerMap(body, "amounts")));
    });
    add(KitRpc::AchievementsClaim, [](KitServer& kit, const std::string& userId, const Json& body) {
        // "claim_total_reward" defaults to false, so a client has to ask for the total reward
        // explicitly.
        return AchievementsJson(
            kit._achievements->Claim(userId, Request().OptionalStrings(body, "ids"),
                                     Request().OptionalBool(body, "claim_total_reward", false)));
    });

    add(KitRpc::ProgressionsGet, [](KitServer& kit, const std::string& userId, const Json&) {
        return ProgressionsJson(kit._progressions->List(userId));
    });

    // Captures the owner by value, so the hook keeps the services alive just as the handlers do. A
    // new service that stores data per player needs its own call here, or its records would
    // outlast the account.
    server.OnAccountDeleted([self](const std::string& userId) {
        self->_inventory->RemoveAllOf(userId);
        self->_energies->RemoveAllOf(userId);
        self->_achievements->RemoveAllOf(userId);
        self->_progressions->RemoveAllOf(userId);
        self->_economy->ForgetUser(userId);
    });
}

}  // namespace Backend
