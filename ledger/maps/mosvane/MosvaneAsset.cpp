#include "ledger/maps/mosvane/MosvaneAsset.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ui/Sprite.h"

#include <fmt/format.h>

namespace TembuPavro::Mosvane {

void MosvaneAssetMetaDataEntry::Reflect(Engine::Fields& fields) {
    fields.Field("Key", Key);
    fields.Field("Value", Value);
}

void MosvaneAsset::Reflect(Engine::Fields& fields) {
    fields.Field("Id", Id);
    fields.Field("Image", Image);
    std::string templateName = Template ? Template->name() : std::string();
    fields.Field("Template", templateName);
    if (fields.IsLoading()) {
        if (templateName.empty()) {
            Template = nullptr;
        } else if (!Template || Template->name() != templateName) {
            Template = Engine::Prefab::Load(templateName);
            if (!Template) {
                throw Engine::ContentException(fmt::format(
                    "MosvaneAsset [{}]: no prefab named '{}' for its Template", Id, templateName));
            }
        }
    }
    fields.Field("UIScaleX", UIScaleX);
    fields.Field("UIScaleY", UIScaleY);
    fields.Field("OriginX", OriginX);
    fields.Field("OriginY", OriginY);
    fields.Field("DefaultMetaData", DefaultMetaData);
}

}  // namespace TembuPavro::Mosvane
