/*
 * Loads a data asset on first use, indexes its two lists by key and returns the same shared object
 * from then on. The tables hold copies of the list entries, so a changed list shows up in them
 * only after BuildTables runs again.
 */
#include "ledger/entities/PavroHub.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ui/Sprite.h"

#include <fmt/format.h>

namespace TembuPavro::Core {

ENGINE_REGISTER_ASSET(PavroHub);

void ResourceData::Reflect(Engine::Fields& fields) {
    fields.Field("Id", Id);
    fields.Field("Icon", Icon);
    Engine::PrefabField(fields, "Template", Template, "ResourceData [" + Id + "]");
}

void EntityInfo::Reflect(Engine::Fields& fields) {
    fields.Field("Name", Name);
    fields.Field("EntityType", EntityType);
    fields.Field("Icon", Icon);
    Engine::PrefabField(fields, "Template", Template, "EntityInfo [" + EntityType + "]");
}

void PavroHub::Reflect(Engine::Fields& fields) {
    fields.Field("ResourcesData", ResourcesData);
    fields.Field("EntityInfoList", EntityInfoList);
}

void PavroHub::BuildTables() {
    // Add throws on a repeated key, so rebuilding without clearing would fail on the first entry.
    Resources.Clear();
    Entities.Clear();
    for (const ResourceData& resource : ResourcesData) {
        Resources.Add(resource.Id, resource);
    }
    for (const EntityInfo& info : EntityInfoList) {
        Entities.Add(info.EntityType, info);
    }
}

std::shared_ptr<PavroHub> PavroHub::Instance() {
    if (s_instance != nullptr) {
        return s_instance;
    }
    const std::shared_ptr<PavroHub> loaded = Engine::Resources::Load<PavroHub>(ResourceName);
    // A failed load is not cached; the next call tries again and logs again.
    if (loaded == nullptr) {
        Engine::Debug::LogError(
            "PavroHub: no data asset of type PavroHub named \"PavroHub\" among the built-in resources.");
        return nullptr;
    }
    // The tables are built before the asset is cached, so a duplicate key leaves s_instance empty
    // instead of holding a half-filled registry.
    loaded->BuildTables();
    s_instance = loaded;
    return s_instance;
}

}  // namespace TembuPavro::Core
