#pragma once

#include "platform/engine/ScriptableObject.h"

#include <string>

namespace QuorVella {

// The built-in data asset "ResourcesData": it carries the build's configuration text (the JSON
// that ConfigurationData::Parse reads) in its one field, as the engine's editor keeps a text
// asset under "Local Data".
class ResourcesDataAsset final : public Engine::ScriptableObject {
    ENGINE_ASSET("ResourcesDataAsset")

public:
    static constexpr const char* ResourceName = "ResourcesData";

    void Reflect(Engine::Fields& fields) override { fields.Field("ConfigrationsData", ConfigrationsData); }

    std::string ConfigrationsData;
};

}  // namespace QuorVella
