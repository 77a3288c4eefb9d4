/*
 * Picks the main player out of the objects a map creates and points the virtual camera at it.
 * OnMapModifier receives the hook by method name and hands it to AssignPlayer, which tests the
 * asset id, looks for a Player on the created object and stores it.
 */
#include "centre/maps/CameraPlayerAssigner.h"

#include "centre/player/Player.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/camera/VirtualCamera.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CameraPlayerAssigner);

void CameraPlayerAssigner::Reflect(Engine::Fields& fields) {
    fields.Field("virtualCam", virtualCam);
    fields.Field("player", player);
}

void CameraPlayerAssigner::AssignPlayer(const std::string& /*objectId*/,
                                        TembuPavro::Mosvane::MosvaneObject& object,
                                        Engine::GameObject*                 created) {
    if (object.AssetId != MainPlayerAssetId || created == nullptr) {
        return;
    }
    Player* const found = created->GetComponentInChildren<Player>();
    if (found == nullptr) {
        return;
    }
    // Stored before the camera is looked up, so the player reference is set even when no camera
    // can follow it.
    player = found;
    if (Engine::VirtualCamera* const camera = virtualCam.Get()) {
        camera->set_Follow(found->transform());
    } else {
        Engine::Debug::LogWarning("CameraPlayerAssigner has no virtual camera to follow the player.");
    }
}

bool CameraPlayerAssigner::OnMapModifier(std::string_view method, const std::string& objectId,
                                         TembuPavro::Mosvane::MosvaneObject& object,
                                         Engine::GameObject*                 created) {
    if (method != "AssignPlayer") {
        return false;
    }
    AssignPlayer(objectId, object, created);
    // True means that the method name was recognised, not that a player was assigned: an object of
    // another asset also gives true.
    return true;
}

}  // namespace QuorVella
