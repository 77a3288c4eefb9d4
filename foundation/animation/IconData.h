#pragma once

#include "foundation/animation/IconContentData.h"
#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace QuorVella {

// A data asset that maps text ids to sprites, so that code and remote data can name an icon
// instead of holding it. The map's host keeps two: the general icons ("Buy", "Upgrade", "Repair",
// "ZoneOpen", "Money", "Gem", "Ads") and the shop's, named by the store items' "iconId" and
// "backgroundId" and by the offers' button icon ids.
class IconData final : public Engine::ScriptableObject {
    ENGINE_ASSET("IconData")

public:
    static constexpr const char* MissingIconMessage = "Doesn't find icon id :";

    void Reflect(Engine::Fields& fields) override { fields.Field("Icons", Icons); }

    // The sprite of the first entry whose id equals `id` exactly (letter case counts). Logs
    // MissingIconMessage followed by the id as an error and returns none when no entry matches.
    std::shared_ptr<Engine::Sprite> GetIcon(std::string_view id) const;

    std::vector<IconContentData> Icons;  // in lookup order; a repeated id is found at its first entry
};

}  // namespace QuorVella
