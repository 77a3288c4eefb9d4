/*
 * Registers the asset type and ties each member of a device type's look to a field name for
 * loading; the names are spelled exactly like the members, mixed case included, so renaming a
 * member leaves its field name unchanged.
 */
#include "centre/devices/DeviceMeshData.h"

#include "platform/engine/Fields.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/media/rendering/Mesh.h"
#include "platform/engine/ui/Sprite.h"

namespace QuorVella {

ENGINE_REGISTER_ASSET(DeviceMeshData);

void DeviceMeshData::Reflect(Engine::Fields& fields) {
    fields.Field("DeviceType", DeviceType);
    fields.Field("deviceMeshesByLevel", deviceMeshesByLevel);
    fields.Field("deviceBrokenMeshesByLevel", deviceBrokenMeshesByLevel);
    fields.Field("DeviceIconsByLevel", DeviceIconsByLevel);
    fields.Field("AnimationName", AnimationName);
    fields.Field("DefaultMaterial", DefaultMaterial);
    fields.Field("BrokenMaterial", BrokenMaterial);
    fields.Field("TransparentMaterial", TransparentMaterial);
}

}  // namespace QuorVella
