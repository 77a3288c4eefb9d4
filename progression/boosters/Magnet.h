#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "progression/boosters/Booster.h"

#include <memory>
#include <string>

namespace Engine {
class Fields;
class GameObject;
class MeshRenderer;
class Sprite;
class Transform;
}  // namespace Engine

namespace Boosters {

// The magnet: while active the player picks tokens up from farther away and stacks more of them
// (the player controller's magnet effect). It shows on the player, hidden while he stands in a
// token exchange area. A reward magnet is taken on contact, without the popup.
class Magnet final : public Booster {
    ENGINE_COMPONENT("Magnet")

public:
    static constexpr const char* Name = "Magnet";

    void Reflect(Engine::Fields& fields) override;

    std::string                     boosterName() const override { return Name; }
    std::shared_ptr<Engine::Sprite> PopupIcon() const override { return popupIcon; }
    std::string                     CustomDescription() const override { return {}; }
    Engine::Transform*              _targetTransform() const override;

    void WhenActivated() override;
    void WhenTaken(Engine::Transform* parentTransform) override;
    void OnRewardAnimationComplete(Engine::Transform* parent) override;
    void HandleDestroyState() override;
    void OnPlayerStayHandler() override;

    // The player's collector entered (true) or left (false) a token exchange area.
    void OnInteractTokenExchangeArea(bool entered);

    Engine::Ref<Engine::MeshRenderer> magnetMesh;  // shown on the player while active
    std::shared_ptr<Engine::Sprite>   popupIcon;
    Engine::Ref<Engine::GameObject>   magnetTakenEffect;  // shown while active

private:
    void SetTakenLook(bool shown);
    void StopListeningToCollector();

    Engine::SignalToken _exchangeAreaToken;
    bool                _listeningToCollector = false;
};

}  // namespace Boosters
