#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/TextResources.h"

#include <optional>
#include <string>

namespace TembuPavro::Core {

// One named text of the configuration system. A local entry's text is in the data asset (the text
// resource `File` when one is set, else `Text`); a fetched entry's text is the live-ops flag named
// `Id`. A fetched entry may fall back to its local text when the service lacks the flag, or be
// versioned: its text is then cached in the device preferences and fetched again only when the
// service announces a newer version (the flag `Id` + "_version"); versioned entries never fall back.
struct ConfigurationEntry {
    std::string                      Id;
    bool                             FetchFromServer = false;
    bool                             FallbackToLocal = false;
    bool                             Versioned = false;
    std::optional<Engine::TextAsset> File;  // its name is the resource path the asset names
    std::string                      Text;

    // The serialised fields; "File" holds the name of a text resource (empty for none), which is
    // read when the asset loads. A name that finds no resource throws ContentException.
    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Core
