#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Backend {

// An entity type as the server checks requests against it.
struct LedgerEntityType {
    std::string Type;
    int32_t     MaxLevels = 0;  // levels run from 0 to this
};

// A ledger progression as the server evaluates it in its state answers.
struct LedgerProgressionDefinition {
    std::string                                      Id;
    std::vector<std::pair<std::string, int64_t>>     EntityLevelRequirements;  // in seed order
    std::vector<std::string>                         MetaKitProgressions;
    std::vector<std::string>                         Tags;
    std::vector<std::pair<std::string, std::string>> AdditionalProperties;
};

// The ledger's configuration: the resources, entity types, predefined entities and progressions
// the game's centres need. It is read once when the server starts (a process reads one file once;
// servers built later in the process take the seed read before while the file is unchanged), from
// "config.json" of one folder (content/backend/ledger; the format is in that folder's README.md), checked,
// and served as the answer of "rpc_pavro_get_config".
//
// A missing file leaves the configuration empty. A malformed one, or one whose parts do not fit
// together (a cost in a resource nobody defines, an instance of an undefined type, a level outside
// a type's range), throws ContentException naming the file and the entry.
class LedgerSeed {
public:
    static constexpr const char* ConfigFile = "config.json";

    static LedgerSeed LoadFolder(const std::string& folder);
    // `source` names the document in errors.
    static LedgerSeed Parse(std::string_view jsonText, std::string_view source = ConfigFile);

    // The configuration as the client reads it: each type's "config" as JSON text.
    const std::string& ConfigJson() const { return _configJson; }

    // In seed order.
    const std::vector<std::string>&                 ResourceIds() const { return _resourceIds; }
    const std::vector<LedgerEntityType>&            EntityTypes() const { return _entityTypes; }
    const std::vector<std::string>&                 InstanceIds() const { return _instanceIds; }
    const std::vector<LedgerProgressionDefinition>& Progressions() const { return _progressions; }

    bool                    HasResource(std::string_view resourceId) const;
    const LedgerEntityType* FindType(std::string_view type) const;

private:
    std::string                              _configJson = "{}";
    std::vector<std::string>                 _resourceIds;
    std::vector<LedgerEntityType>            _entityTypes;
    std::vector<std::string>                 _instanceIds;
    std::vector<LedgerProgressionDefinition> _progressions;
    std::unordered_map<std::string, size_t>  _typeIndex;  // type -> position in _entityTypes
    std::unordered_set<std::string>          _resourceIndex;
};

}  // namespace Backend
