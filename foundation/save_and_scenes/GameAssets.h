#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
class Sprite;
class Transform;
}  // namespace Engine

namespace Queue {
class DeviceQueue;
}  // namespace Queue

namespace QuorVella {
class ServiceStatus;
}  // namespace QuorVella

namespace Quorvella::UI {
class TokenCollectPopup;
}  // namespace Quorvella::UI

namespace QuorVella::Scripts::Core::UI {
class SpendAreaPopUp;
class Store;
}  // namespace QuorVella::Scripts::Core::UI

namespace General {

// The map scene's registry of shared scene references (HUD targets, sprites, templates, popups)
// that gameplay and UI code read through Instance. Every reference is set in the scene. When it
// is created it registers as Instance, unless a live registry already holds it: then it destroys
// its own scene object. A destroyed registry no longer counts as Instance.
class GameAssets final : public Engine::Behaviour {
    ENGINE_COMPONENT("GameAssets")

public:
    // The live registry of the loaded map scene, or nullptr when there is none.
    static GameAssets* Instance();

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // The scene's list of free vending machines, or nullptr when the scene has none.
    QuorVella::ServiceStatus* ServiceStatus() const { return serviceStatus.Get(); }

    // HUD targets that icons fly to.
    Engine::Ref<Engine::Transform> cashResource;
    Engine::Ref<Engine::Transform> gemResource;
    Engine::Ref<Engine::Transform> playerCoinResource;
    Engine::Ref<Engine::Transform> gamerRoadResource;
    Engine::Ref<Engine::Transform> CellResourceTransform;
    Engine::Ref<Engine::Transform> EnergySliderTransform;
    Engine::Ref<Engine::Transform> offScreenTransform;  // a point outside the screen

    std::shared_ptr<Engine::Sprite> gemSprite;
    std::shared_ptr<Engine::Sprite> playerCoinSprite;

    Engine::Ref<Engine::Transform>  imageTempParent;  // holds flying images
    Engine::Ref<Engine::GameObject> timerTemplate;    // a booster countdown widget, copied per booster
    Engine::Ref<Engine::Transform>  timerTargetPos;   // where booster and helper countdowns sit
    Engine::Ref<Engine::GameObject> bigIconTemplate;  // a plain image that single flying icons copy

    Engine::Ref<Engine::Camera>        MainCam;
    Engine::Ref<Engine::RectTransform> GameplayCanvas;

    // The lost-earnings popup, which the token registry and the saga map's flows open.
    Engine::Ref<Quorvella::UI::TokenCollectPopup> tokenCollectPopup;
    // The shop, which the gem buttons open at "Gems" when the player is short of gems.
    Engine::Ref<QuorVella::Scripts::Core::UI::Store> Store;
    // The gem-or-video choice of the pay areas of devices priced in gems.
    Engine::Ref<QuorVella::Scripts::Core::UI::SpendAreaPopUp> SpendAreaPopUp;

    // Popups and gameplay objects of later subsystems, held by their scene objects until their
    // component types exist.
    Engine::Ref<Engine::GameObject>       gamerRoadButton;  // the HUD's gamer road button
    Engine::Ref<Engine::Transform>        skinAndAbilityButton;
    Engine::Ref<Queue::DeviceQueue>       DeviceQueue;  // the device queue stores itself here too
    Engine::Ref<QuorVella::ServiceStatus> serviceStatus;

private:
    static Engine::Ref<GameAssets> s_instance;
};

}  // namespace General
