#include "platform/backend/ledger/LedgerServer.h"

#include "platform/backend/BackendServer.h"
#include "platform/backend/Database.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/ledger/LedgerCurrencyStore.h"
#include "platform/backend/ledger/LedgerRpcIds.h"
#include "platform/backend/ledger/LedgerStore.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Refuse(const std::string& problem) {
    throw ServerError(Status::BadRequest, "rpc_pavro_basic_sync: " + problem);
}

const Json* Member(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const Json& ObjectMember(const Json& request, const char* name, const Json& empty) {
    const Json* member = Member(request, name);
    if (member == nullptr) {
        return empty;
    }
    if (!member->is_object()) {
        Refuse(fmt::format("'{}' must be an object.", name));
    }
    return *member;
}

const Json& ArrayMember(const Json& request, const char* name, const Json& empty) {
    const Json* member = Member(request, name);
    if (member == nullptr) {
        return empty;
    }
    if (!member->is_array()) {
        Refuse(fmt::format("'{}' must be an array.", name));
    }
    return *member;
}

int64_t WholeNumber(const Json& value, const std::string& where) {
    // The reader keeps numbers above the signed range as unsigned; read as signed they would wrap
    // (18446744073709551615 would be -1).
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
        Refuse(fmt::format("{} must be a whole number from {} to {}.", where,
                           std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
    }
    return value.get<int64_t>();
}

void RequireLevel(const LedgerEntityType& type, int64_t level, const std::string& entityId) {
    if (level < 0 || level > type.MaxLevels) {
        Refuse(fmt::format("level {} of entity [{}] is outside the levels 0 to {} of its type [{}].", level,
                           entityId, type.MaxLevels, type.Type));
    }
}

}  // namespace

std::shared_ptr<LedgerServer> LedgerServer::InstallFrom(BackendServer& server, const std::string& folder) {
    return Install(server, LedgerSeed::LoadFolder(folder));
}

std::shared_ptr<LedgerServer> LedgerServer::Install(BackendServer& server, LedgerSeed seed) {
    std::shared_ptr<LedgerServer> ledger(new LedgerServer(server, std::move(seed)));
    ledger->Register(server);
    return ledger;
}

LedgerServer::LedgerServer(BackendServer& server, LedgerSeed seed)
    : _server(server), _seed(std::move(seed)), _store(std::make_unique<LedgerStore>(server.Database())) {}

LedgerServer::~LedgerServer() = default;

void LedgerServer::Register(BackendServer& server) {
    // The handlers hold the installation, so the registry keeps it alive.
    const std::shared_ptr<LedgerServer> self = shared_from_this();
    server.RegisterRpc(LedgerRpc::GetConfig,
                       [self](const std::string&, const std::string&) { return self->GetConfig(); });
    server.RegisterRpc(LedgerRpc::GetState, [self](const std::string& userId, const std::string&) {
        return self->GetState(userId);
    });
    server.RegisterRpc(LedgerRpc::BasicSync, [self](const std::string& userId, const std::string& payload) {
        return self->BasicSync(userId, payload);
    });
    server.OnAccountDeleted([self](const std::string& userId) { self->_store->DeletePlayer(userId); });
}

Database& LedgerServer::Database() {
    return _server.Database();
}

std::shared_ptr<ICurrencyStore> LedgerServer::Currencies() {
    return std::make_shared<LedgerCurrencyStore>(shared_from_this());
}

std::string LedgerServer::GetConfig() const {
    return _seed.ConfigJson();
}

std::string LedgerServer::GetState(const std::string& userId) const {
    Json                           entities = Json::object();
    std::map<std::string, int64_t> levels;
    for (const LedgerEntityRecord& entity : _store->Entities(userId)) {
        const LedgerEntityType* type = _seed.FindType(entity.EntityType);
        if (type == nullptr) {
            continue;  // a type the configuration no longer defines: the client could not hold it
        }
        Json properties = Json::object();
        for (const auto& [key, value] : entity.AdditionalProperties) {
            properties[key] = value;
        }
        // The client recalculates upgradability and conditions itself; this is a first reading.
        entities[entity.EntityId] = Json{{"entity_type", entity.EntityType},
                                         {"level", entity.Level},
                                         {"is_upgradable", entity.Level < type->MaxLevels},
                                         {"is_being_upgraded", false},
                                         {"is_timed_upgrade_claimable", false},
                                         {"additional_properties", std::move(properties)}};
        levels[entity.EntityId] = entity.Level;
    }

    const std::map<std::string, int64_t> balances = _store->Balances(userId);
    Json                                 resources = Json::object();
    for (const std::string& resourceId : _seed.ResourceIds()) {
        const auto found = balances.find(resourceId);
        resources[resourceId] = found == balances.end() ? int64_t{0} : found->second;
    }

    // Entity requirements are evaluated here; kit progressions are the client's to evaluate.
    Json progressions = Json::object();
    for (const LedgerProgressionDefinition& definition : _seed.Progressions()) {
        Json required = Json::object();
        Json unmet = Json::object();
        for (const auto& [entityId, minimum] : definition.EntityLevelRequirements) {
            required[entityId] = minimum;
            const auto level = levels.find(entityId);
            if (level == levels.end() || level->second < minimum) {
                unmet[entityId] = minimum;
            }
        }
        Json properties = Json::object();
        for (const auto& [key, value] : definition.AdditionalProperties) {
            properties[key] = value;
        }
        progressions[definition.Id] =
            Json{{"entity_level_requirements", std::move(required)},
                 {"tags", definition.Tags},
                 {"metakit_progressions", definition.MetaKitProgressions},
                 {"unlocked", unmet.empty() && definition.MetaKitProgressions.empty()},
                 {"unmet_metakit_progressions", definition.MetaKitProgressions},
                 {"unmet_entity_level_requirements", std::move(unmet)},
                 {"additional_properties", std::move(properties)}};
    }
    return Json{{"entities", std::move(entities)},
                {"resources", std::move(resources)},
                {"pavro_progressions", std::move(progressions)}}
        .dump();
}

std::string LedgerServer::BasicSync(const std::string& userId, const std::string& payload) {
    const Json request = payload.empty() ? Json::object() : Json::parse(payload, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        Refuse("the payload must be a JSON object.");
    }
    // Without its id a batch sent again (its answer was lost) would be applied twice.
    const Json* id = Member(request, "sync_id");
    if (id == nullptr || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        Refuse("a batch needs its 'sync_id', a non-empty text naming it.");
    }
    const std::string syncId = id->get<std::string>();
    if (_store->HasAppliedBatch(userId, syncId)) {
        return GetState(userId);
    }

    const Json  emptyObject = Json::object();
    const Json  emptyArray = Json::array();
    AtomicScope transaction(Database());

    for (const Json& entityId : ArrayMember(request, "entity_consumes", emptyArray)) {
        if (!entityId.is_string()) {
            Refuse("'entity_consumes' must list entity ids.");
        }
        _store->RemoveEntity(userId, entityId.get<std::string>());
    }

    for (const Json& grant : ArrayMember(request, "entity_grants", emptyArray)) {
        if (!grant.is_object()) {
            Refuse("'entity_grants' must list creation objects.");
        }
        const Json* id = Member(grant, "entity_id");
        const Json* typeName = Member(grant, "entity_type");
        if (id == nullptr || !id->is_string() || id->get<std::string>().empty()) {
            Refuse("a creation needs a non-empty 'entity_id'.");
        }
        LedgerEntityRecord entity;
        entity.EntityId = id->get<std::string>();
        entity.EntityType = typeName != nullptr && typeName->is_string() ? typeName->get<std::string>() : "";
        const LedgerEntityType* type = _seed.FindType(entity.EntityType);
        if (type == nullptr) {
            Refuse(
                fmt::format("entity [{}] is of the unknown type [{}].", entity.EntityId, entity.EntityType));
        }
        const Json* level = Member(grant, "initial_level");
        entity.Level =
            level == nullptr ? 0 : WholeNumber(*level, "'initial_level' of [" + entity.EntityId + "]");
        RequireLevel(*type, entity.Level, entity.EntityId);
        if (const Json* properties = Member(grant, "additional_properties")) {
            if (!properties->is_object()) {
                Refuse("'additional_properties' must be an object of texts.");
            }
            for (const auto& [key, value] : properties->items()) {
                if (!value.is_string()) {
                    Refuse("'additional_properties' must be an object of texts.");
                }
                entity.AdditionalProperties.emplace_back(key, value.get<std::string>());
            }
        }
        if (!_store->FindEntity(userId, entity.EntityId)) {
            _store->InsertEntity(userId, entity);
        }
    }

    for (const auto& [entityId, level] : ObjectMember(request, "entity_level_sets", emptyObject).items()) {
        const int64_t                           value = WholeNumber(level, "the level of [" + entityId + "]");
        const std::optional<LedgerEntityRecord> entity = _store->FindEntity(userId, entityId);
        if (!entity) {
            continue;  // removed meanwhile: the level of a gone entity changes nothing
        }
        const LedgerEntityType* type = _seed.FindType(entity->EntityType);
        if (type == nullptr) {
            continue;
        }
        RequireLevel(*type, value, entityId);
        _store->SetLevel(userId, entityId, value);
    }

    for (const auto& [resourceId, amount] : ObjectMember(request, "resources_grants", emptyObject).items()) {
        if (!_seed.HasResource(resourceId)) {
            Refuse(fmt::format("the resource [{}] is not in the ledger configuration.", resourceId));
        }
        const int64_t change = WholeNumber(amount, "the amount of [" + resourceId + "]");
        const int64_t balance = _store->Balance(userId, resourceId);
        int64_t       next = 0;
        if (__builtin_add_overflow(balance, change, &next)) {
            Refuse(fmt::format("the balance of [{}] would overflow.", resourceId));
        }
        if (next < 0) {
            Refuse(fmt::format("the balance of [{}] would fall below zero ({} {:+}).", resourceId, balance,
                               change));
        }
        _store->SetBalance(userId, resourceId, next);
    }

    _store->RecordBatch(userId, syncId);
    transaction.Commit();
    return GetState(userId);
}

}  // namespace Backend
