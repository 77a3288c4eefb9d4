/*
 * Registers the camera rig marker with the engine's component factory.
 */
#include "centre/maps/CameraRigSwitcher.h"

#include "platform/engine/ComponentFactory.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CameraRigSwitcher);

}  // namespace QuorVella
