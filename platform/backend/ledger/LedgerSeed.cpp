#include "platform/backend/ledger/LedgerSeed.h"

#include "platform/engine/Errors.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend {
namespace {

// Ordered, so the configuration reaches the client in the seed's order, which its tables keep.
using Json = nlohmann::ordered_json;

// Names where in the document a check failed: "config.json: definitions.arcade_basic: ...". The
// path is put together only when a check fails: a good document, read at every start, builds no
// text for it.
class Where {
public:
    explicit Where(std::string_view source) : _name(source) {}
    Where At(std::string_view name) const { return Where(this, std::string(name)); }
    Where At(size_t index) const { return Where(this, std::to_string(index)); }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw Engine::ContentException(fmt::format("{}: {}.", Path(), problem));
    }

    const Json& Object(const Json& value) const {
        if (!value.is_object()) {
            Fail("must be a JSON object");
        }
        return value;
    }

    // The member; an absent or null one reads as `fallback`, which must outlive the use.
    static const Json& Member(const Json& object, std::string_view name, const Json& fallback) {
        const auto found = object.find(name);
        return found == object.end() || found->is_null() ? fallback : *found;
    }

    int64_t Integer(const Json& value, int64_t minimum) const {
        if (!value.is_number_integer() ||
            (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))) {
            Fail("must be a whole number");
        }
        const int64_t number = value.get<int64_t>();
        if (number < minimum) {
            Fail(fmt::format("must be at least {}", minimum));
        }
        return number;
    }

    std::string Text(const Json& value) const {
        if (!value.is_string()) {
            Fail("must be text");
        }
        return value.get<std::string>();
    }

    std::vector<std::string> Texts(const Json& value) const {
        if (!value.is_array()) {
            Fail("must be a list of texts");
        }
        std::vector<std::string> texts;
        texts.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            texts.push_back(At(i).Text(value[i]));
        }
        return texts;
    }

private:
    Where(const Where* parent, std::string name) : _parent(parent), _name(std::move(name)) {}

    std::string Path() const { return _parent == nullptr ? _name : _parent->Path() + "." + _name; }

    const Where* _parent = nullptr;
    std::string  _name;
};

// Appends a member to an object under construction. Its keys come from the parsed document's own
// objects, so each is new: looking it up first, as the object's operator[] does, would make
// building an object of n members cost n squared.
void Append(Json& object, const std::string& key, Json value) {
    using Members = std::vector<std::pair<const std::string, Json>>;
    static_cast<Members&>(object.get_ref<Json::object_t&>()).emplace_back(key, std::move(value));
}

const Json NullValue;
const Json EmptyText = "";
const Json EmptySettings = "{}";
const Json Zero = 0;

const Json EmptyObject = Json::object();
const Json EmptyArray = Json::array();

struct LedgerSeedParts {
    std::vector<std::string>                 resourceIds;
    std::vector<LedgerEntityType>            entityTypes;
    std::unordered_map<std::string, size_t>  typeIndex;  // type -> position in entityTypes
    std::unordered_set<std::string>          resourceIndex;
    std::vector<std::string>                 instanceIds;
    std::vector<LedgerProgressionDefinition> progressions;
};

class SeedReader {
public:
    SeedReader(std::string_view source, LedgerSeedParts& parts) : _source(source), _parts(parts) {}

    Json Read(const Json& document) {
        const Where root{_source};
        root.Object(document);
        Json config = Json::object();
        config["resources"] =
            Resources(root.At("resources"), Where::Member(document, "resources", EmptyObject));
        config["definitions"] =
            Definitions(root.At("definitions"), Where::Member(document, "definitions", EmptyObject));
        config["instances"] =
            Instances(root.At("instances"), Where::Member(document, "instances", EmptyObject));
        config["pavro_progressions"] = Progressions(
            root.At("pavro_progressions"), Where::Member(document, "pavro_progressions", EmptyObject));
        return config;
    }

private:
    Json Resources(const Where& where, const Json& resources) {
        Json result = Json::object();
        for (const auto& [id, resource] : where.Object(resources).items()) {
            const Where at = where.At(id);
            if (id.empty()) {
                at.Fail("a resource id must not be empty");
            }
            at.Object(resource);
            Append(result, id,
                   Json{{"resource_type",
                         at.At("resource_type").Text(Where::Member(resource, "resource_type", EmptyText))}});
            _parts.resourceIndex.insert(id);
            _parts.resourceIds.push_back(id);
        }
        return result;
    }

    Json Costs(const Where& where, const Json& costs) {
        Json result = Json::object();
        for (const auto& [resourceId, amount] : where.Object(costs).items()) {
            const Where at = where.At(resourceId);
            if (_parts.resourceIndex.count(resourceId) == 0) {
                at.Fail("names a resource the configuration does not define");
            }
            Append(result, resourceId, at.Integer(amount, 0));
        }
        return result;
    }

    Json Definitions(const Where& where, const Json& definitions) {
        Json result = Json::object();
        for (const auto& [type, definition] : where.Object(definitions).items()) {
            const Where at = where.At(type);
            if (type.empty()) {
                at.Fail("an entity type must not be empty");
            }
            at.Object(definition);
            const auto found = definition.find("max_levels");
            if (found == definition.end()) {
                at.Fail("needs 'max_levels'");
            }
            const int64_t maxLevels = at.At("max_levels").Integer(*found, 0);
            Json          entry = Json::object();
            entry["description"] =
                at.At("description").Text(Where::Member(definition, "description", EmptyText));
            // The client reads the settings as JSON text; the seed may write them as an object.
            const Json& settings = Where::Member(definition, "config", EmptySettings);
            entry["config"] = settings.is_string() ? settings.get<std::string>() : settings.dump();
            entry["max_levels"] = maxLevels;
            if (const auto costs = definition.find("costs"); costs != definition.end() && !costs->is_null()) {
                const Where costsAt = at.At("costs");
                if (!costs->is_array()) {
                    costsAt.Fail("must be a list of cost tables");
                }
                if (static_cast<int64_t>(costs->size()) > maxLevels) {
                    costsAt.Fail(
                        fmt::format("lists {} levels, more than max_levels {}", costs->size(), maxLevels));
                }
                Json list = Json::array();
                for (size_t i = 0; i < costs->size(); ++i) {
                    list.push_back(Costs(costsAt.At(i), (*costs)[i]));
                }
                entry["costs"] = std::move(list);
            }
            entry["tags"] = at.At("tags").Texts(Where::Member(definition, "tags", EmptyArray));
            Append(result, type, std::move(entry));
            _parts.typeIndex.emplace(type, _parts.entityTypes.size());
            _parts.entityTypes.push_back(LedgerEntityType{type, static_cast<int32_t>(maxLevels)});
        }
        return result;
    }

    const LedgerEntityType* FindType(const std::string& type) const {
        const auto found = _parts.typeIndex.find(type);
        return found == _parts.typeIndex.end() ? nullptr : &_parts.entityTypes[found->second];
    }

    Json Progression(const Where& where, const Json& progression, LedgerProgressionDefinition* definition) {
        where.Object(progression);
        Json        result = Json::object();
        Json        requirements = Json::object();
        const Where requirementsAt = where.At("entity_level_requirements");
        const Json& required =
            requirementsAt.Object(Where::Member(progression, "entity_level_requirements", EmptyObject));
        for (const auto& [entityId, level] : required.items()) {
            const int64_t minimum = requirementsAt.At(entityId).Integer(level, 0);
            Append(requirements, entityId, minimum);
            if (definition != nullptr) {
                definition->EntityLevelRequirements.emplace_back(entityId, minimum);
            }
        }
        result["entity_level_requirements"] = std::move(requirements);
        const std::vector<std::string> tags =
            where.At("tags").Texts(Where::Member(progression, "tags", EmptyArray));
        const std::vector<std::string> kit =
            where.At("metakit_progressions")
                .Texts(Where::Member(progression, "metakit_progressions", EmptyArray));
        result["tags"] = tags;
        result["metakit_progressions"] = kit;
        Json        properties = Json::object();
        const Where propertiesAt = where.At("additional_properties");
        const Json& given =
            propertiesAt.Object(Where::Member(progression, "additional_properties", EmptyObject));
        for (const auto& [key, value] : given.items()) {
            Append(properties, key, propertiesAt.At(key).Text(value));
            if (definition != nullptr) {
                definition->AdditionalProperties.emplace_back(key, value.get<std::string>());
            }
        }
        result["additional_properties"] = std::move(properties);
        if (definition != nullptr) {
            definition->Tags = tags;
            definition->MetaKitProgressions = kit;
        }
        return result;
    }

    Json Instances(const Where& where, const Json& instances) {
        Json result = Json::object();
        for (const auto& [entityId, instance] : where.Object(instances).items()) {
            const Where at = where.At(entityId);
            if (entityId.empty()) {
                at.Fail("an entity id must not be empty");
            }
            at.Object(instance);
            const std::string type =
                at.At("entity_type").Text(Where::Member(instance, "entity_type", NullValue));
            const LedgerEntityType* entityType = FindType(type);
            if (entityType == nullptr) {
                at.At("entity_type").Fail(fmt::format("names the type [{}], which no definition has", type));
            }
            const int64_t initialLevel =
                at.At("initial_level").Integer(Where::Member(instance, "initial_level", Zero), 0);
            if (initialLevel > entityType->MaxLevels) {
                at.At("initial_level")
                    .Fail(fmt::format("is above the type's max_levels {}", entityType->MaxLevels));
            }
            Json        levels = Json::object();
            const Where levelsAt = at.At("levels");
            const Json& givenLevels = levelsAt.Object(Where::Member(instance, "levels", EmptyObject));
            for (const auto& [key, level] : givenLevels.items()) {
                const Where levelAt = levelsAt.At(key);
                const bool  digits =
                    !key.empty() && key[0] != '0' &&
                    std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
                if (!digits || key.size() > 9 || std::stoll(key) > entityType->MaxLevels) {
                    levelAt.Fail(
                        fmt::format("must be a level from 1 to {} in plain digits", entityType->MaxLevels));
                }
                levelAt.Object(level);
                Json entry = Json::object();
                if (const Json& preconditions = Where::Member(level, "preconditions", NullValue);
                    !preconditions.is_null()) {
                    entry["preconditions"] = Progression(levelAt.At("preconditions"), preconditions, nullptr);
                }
                if (const Json& cost = Where::Member(level, "cost", NullValue); !cost.is_null()) {
                    entry["cost"] = Costs(levelAt.At("cost"), cost);
                }
                entry["upgrade_time"] =
                    levelAt.At("upgrade_time").Integer(Where::Member(level, "upgrade_time", Zero), 0);
                Append(levels, key, std::move(entry));
            }
            Json        extra = Json::object();
            const Where extraAt = at.At("extra_properties");
            const Json& givenExtra = extraAt.Object(Where::Member(instance, "extra_properties", EmptyObject));
            for (const auto& [key, value] : givenExtra.items()) {
                Append(extra, key, extraAt.At(key).Text(value));
            }
            Append(result, entityId,
                   Json{{"entity_type", type},
                        {"initial_level", initialLevel},
                        {"levels", std::move(levels)},
                        {"extra_properties", std::move(extra)}});
            _parts.instanceIds.push_back(entityId);
        }
        return result;
    }

    Json Progressions(const Where& where, const Json& progressions) {
        Json result = Json::object();
        for (const auto& [id, progression] : where.Object(progressions).items()) {
            LedgerProgressionDefinition definition;
            definition.Id = id;
            Append(result, id, Progression(where.At(id), progression, &definition));
            _parts.progressions.push_back(std::move(definition));
        }
        return result;
    }

    std::string_view _source;
    LedgerSeedParts& _parts;
};

}  // namespace

LedgerSeed LedgerSeed::LoadFolder(const std::string& folder) {
    const std::filesystem::path path = std::filesystem::path(folder) / ConfigFile;
    if (!std::filesystem::exists(path)) {
        return LedgerSeed();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Engine::ContentException(fmt::format("{}: the file cannot be read.", path.string()));
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::string content = text.str();

    // A process that builds several servers (a test run, a benchmark) reads one configuration once:
    // the seeds read are kept by file and text, and a file that changed is read anew.
    struct Cached {
        std::string content;
        LedgerSeed  seed;
    };
    static std::map<std::string, Cached> cache;
    const std::string                    key = path.lexically_normal().string();
    if (const auto found = cache.find(key); found != cache.end() && found->second.content == content) {
        return found->second.seed;
    }
    LedgerSeed seed = Parse(content, path.string());
    cache.insert_or_assign(key, Cached{content, seed});
    return seed;
}

LedgerSeed LedgerSeed::Parse(std::string_view jsonText, std::string_view source) {
    const Json document = Json::parse(jsonText, nullptr, false);
    if (document.is_discarded()) {
        throw Engine::ContentException(fmt::format("{}: the text is not JSON.", source));
    }
    LedgerSeedParts parts;
    SeedReader      reader(source, parts);
    const Json      config = reader.Read(document);
    LedgerSeed      seed;
    seed._configJson = config.dump();
    seed._resourceIds = std::move(parts.resourceIds);
    seed._entityTypes = std::move(parts.entityTypes);
    seed._instanceIds = std::move(parts.instanceIds);
    seed._progressions = std::move(parts.progressions);
    seed._typeIndex = std::move(parts.typeIndex);
    seed._resourceIndex = std::move(parts.resourceIndex);
    return seed;
}

bool LedgerSeed::HasResource(std::string_view resourceId) const {
    return _resourceIndex.count(std::string(resourceId)) > 0;
}

const LedgerEntityType* LedgerSeed::FindType(std::string_view type) const {
    const auto found = _typeIndex.find(std::string(type));
    return found == _typeIndex.end() ? nullptr : &_entityTypes[found->second];
}

}  // namespace Backend
