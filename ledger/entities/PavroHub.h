#pragma once

#include "ledger/entities/EntityInfo.h"
#include "ledger/entities/ResourceData.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>
#include <vector>

namespace TembuPavro::Core {

// The framework's registry of visuals: the built-in data asset "PavroHub" with the icon and
// template of each resource and entity type. Instance loads it once and builds its two lookup
// tables in list order.
class PavroHub final : public Engine::ScriptableObject {
    ENGINE_ASSET("PavroHub")

public:
    static constexpr const char* ResourceName = "PavroHub";

    // The registry, loaded and cached on first use; none (with an error in the engine log) when
    // the resource does not exist or is not a PavroHub. Throws ArgumentException when a resource
    // id or an entity type is listed twice.
    static std::shared_ptr<PavroHub> Instance();
    // Forgets the cached registry, so a test can load another one.
    static void ResetInstanceForTests() { s_instance = nullptr; }

    void Reflect(Engine::Fields& fields) override;

    // Rebuilds Resources and Entities from the two lists.
    void BuildTables();

    std::vector<ResourceData> ResourcesData;
    std::vector<EntityInfo>   EntityInfoList;

    Engine::Dictionary<std::string, ResourceData> Resources;  // by resource id
    Engine::Dictionary<std::string, EntityInfo>   Entities;   // by entity type

private:
    static inline std::shared_ptr<PavroHub> s_instance;
};

}  // namespace TembuPavro::Core
