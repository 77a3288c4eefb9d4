#pragma once

#include "ledger/maps/mosvane/MosvaneEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>
#include <string_view>

namespace Engine {
class Fields;
class GameObject;
class VirtualCamera;
}  // namespace Engine

namespace TembuPavro::Mosvane {
class MosvaneObject;
}  // namespace TembuPavro::Mosvane

namespace QuorVella {

class Player;

// A per-object hook of the layered map builder: the camera rig follows the player that the map
// spawns (the object of asset "main_player"). Scene binding of Mosvane.MapObjectModifiers:
// "AssignPlayer".
class CameraPlayerAssigner final
    : public Engine::Behaviour,
      public TembuPavro::Mosvane::IMosvaneModifierReceiver<
          const std::string&, TembuPavro::Mosvane::MosvaneObject&, Engine::GameObject*> {
    ENGINE_COMPONENT("CameraPlayerAssigner")

public:
    static constexpr const char* MainPlayerAssetId = "main_player";

    void Reflect(Engine::Fields& fields) override;

    // Nothing for another asset, or when the created object has no Player on itself or below it.
    void AssignPlayer(const std::string& objectId, TembuPavro::Mosvane::MosvaneObject& object,
                      Engine::GameObject* created);

    bool OnMapModifier(std::string_view method, const std::string& objectId,
                       TembuPavro::Mosvane::MosvaneObject& object, Engine::GameObject* created) override;

    Engine::Ref<Engine::VirtualCamera> virtualCam;
    Engine::Ref<Player>                player;
};

}  // namespace QuorVella
