#pragma once

#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/player/PlayerCameraConfig.h"
#include "arcade_components/player/PlayerMovementConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Joystick;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroManager;
}  // namespace TembuPavro::Core

namespace TembuPavro::Arcade {

class GroundResource;
class InteractionArea;
class Interactor;
class Player;
class PlayerFarmingController;
class PlayerResourceController;
class ResourceBubble;
class StandaloneEntityUpgradeLabel;

// The start-up of the framework's sample scene. No device of the framework exists yet, so the
// sample owns its demonstration areas itself: on its first frame it starts the framework player
// with the scene's joystick and its movement and camera records, opens each area with itself as
// the handler, configures the ground items and fills the bubble. Every interaction an area fires
// is counted (the run's report reads the tally) and shown on the bubble.
class ArcadeFrameworkSample final : public Engine::Behaviour, public IInteractionHandler {
    ENGINE_COMPONENT("ArcadeFrameworkSample")

public:
    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Interaction(Interactor* interactor, const std::string& interactionType) override;

    // The sample of the loaded scene, or nullptr.
    static const ArcadeFrameworkSample* Live() { return s_live.Get(); }

    // Interactions the areas fired at this handler.
    int64_t InteractionsFired() const { return _interactionsFired; }
    // Interactions the player's own interactor received for the sample's type.
    int64_t            InteractionsReceived() const { return _interactionsReceived; }
    const std::string& InteractionType() const { return _interactionType; }

    // Units the player's farming made the farmables drop.
    int64_t UnitsFarmed() const;
    // Upgrade labels of the sample's scene whose payment completed.
    int64_t LabelsCompleted() const { return _labelsCompleted; }
    // Units the player took at each source's area, by the source's entity id.
    const Engine::Dictionary<std::string, int64_t>& TakenBySource() const { return _takenBySource; }

private:
    void ShowTally();
    // The player's farming and resource handling, started once the player is.
    void InitializePlayerHands(Player& player);
    // Counts the completions of the upgrade labels the scene's entity manager initialised.
    void FollowLabels(const Core::PavroManager& manager);

    static Engine::Ref<ArcadeFrameworkSample> s_live;

    Engine::Ref<Player>                       _player;
    Engine::Ref<Engine::Joystick>             _joystick;
    PlayerMovementConfig                      _movementConfig;
    PlayerCameraConfig                        _cameraConfig;
    std::vector<Engine::Ref<InteractionArea>> _areas;
    std::vector<Engine::Ref<GroundResource>>  _groundItems;
    Engine::Ref<ResourceBubble>               _bubble;
    std::string                               _bubbleResourceId;
    std::string                               _interactionType;
    int32_t                                   _interactionsPerBar = 10;  // fills the bubble's bar once

    Engine::Ref<Interactor> _playerInteractor;
    Engine::SignalToken     _receivedToken;
    int64_t                 _interactionsFired = 0;
    int64_t                 _interactionsReceived = 0;

    Engine::Ref<PlayerFarmingController>                                                   _farmingController;
    Engine::ScopedSignalConnection                                                         _managerReady;
    std::vector<std::pair<Engine::Ref<StandaloneEntityUpgradeLabel>, Engine::SignalToken>> _followedLabels;
    int64_t                                  _labelsCompleted = 0;
    Engine::Ref<PlayerResourceController>    _resourceController;
    Engine::SignalToken                      _takenToken{};
    Engine::Dictionary<std::string, int64_t> _takenBySource;
};

}  // namespace TembuPavro::Arcade
