/*
 * Maps a configuration entry to its serialised fields, turning the stored resource name into
 * loaded text on the way in and back into a bare name on the way out.
 */
#include "ledger/config/ConfigurationEntry.h"

#include "platform/engine/Errors.h"

#include <fmt/format.h>

namespace TembuPavro::Core {

void ConfigurationEntry::Reflect(Engine::Fields& fields) {
    fields.Field("Id", Id);
    fields.Field("FetchFromServer", FetchFromServer);
    fields.Field("FallbackToLocal", FallbackToLocal);
    fields.Field("Versioned", Versioned);
    const std::string current = File ? File->name : std::string();
    std::string       fileName = current;
    fields.Field("File", fileName);
    // Only a changed name touches File: loading the same name again keeps the text already held.
    if (fields.IsLoading() && fileName != current) {
        if (fileName.empty()) {
            File.reset();
        } else {
            std::optional<Engine::TextAsset> resource = Engine::TextResources::Load(fileName);
            if (!resource) {
                throw Engine::ContentException(fmt::format(
                    "The configuration entry \"{0}\" names the text resource \"{1}\", which does not exist.",
                    Id, fileName));
            }
            // Assigned only once the resource is found, so a failed load leaves the previous File
            // in place.
            File = Engine::TextAsset{fileName, std::move(resource->text)};
        }
    }
    fields.Field("Text", Text);
}

}  // namespace TembuPavro::Core
