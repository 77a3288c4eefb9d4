/*
 * Finds sprites by a linear scan over Icons, so list order decides between duplicate ids.
 */
#include "foundation/animation/IconData.h"

#include "platform/engine/Log.h"

#include <string>

namespace QuorVella {

ENGINE_REGISTER_ASSET(IconData);

std::shared_ptr<Engine::Sprite> IconData::GetIcon(std::string_view id) const {
    for (const IconContentData& icon : Icons) {
        if (icon.id == id) {
            // A matching entry with no sprite also returns null, but without the error log.
            return icon.image;
        }
    }
    Engine::Debug::LogError(std::string(MissingIconMessage) + std::string(id));
    return nullptr;
}

}  // namespace QuorVella
