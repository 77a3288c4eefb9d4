/*
 * Registers the haptic asset type and binds its four public members to named fields, through which
 * asset data replaces the defaults a new object starts with.
 */
#include "foundation/services/HapticObject.h"

#include "platform/engine/Fields.h"
#include "platform/sdk/haptics/HapticClip.h"

namespace QuorVella::Systems::Haptic {

ENGINE_REGISTER_ASSET(HapticObject);

HapticObject::HapticObject() {
    set_name(DefaultName);
}

void HapticObject::Reflect(Engine::Fields& fields) {
    fields.Field("HapticType", HapticType);
    fields.Field("PresetType", PresetType);
    fields.Field("IsPreset", IsPreset);
    fields.Field("Clip", Clip);
}

}  // namespace QuorVella::Systems::Haptic
