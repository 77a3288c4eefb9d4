/*
 * Drives a demonstration scene and keeps the tallies that its getters expose. Awake publishes the
 * instance and listens for entity managers; Start initialises the player before using its
 * interactor and controllers, then opens the areas with this object as handler. Area interactions
 * come back through Interaction, which counts them and redraws the bubble, while separate
 * subscriptions count received interactions, taken units and completed label payments. The
 * callbacks capture this object, so OnDestroy has to release those that are not scoped.
 */
#include "arcade_components/sample/ArcadeFrameworkSample.h"

#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "arcade_components/player/Player.h"
#include "arcade_components/player/PlayerFarmingController.h"
#include "arcade_components/player/PlayerResourceController.h"
#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/resources/ResourceBubble.h"
#include "arcade_components/sample/EngineJoystickAdapter.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Joystick.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ArcadeFrameworkSample);

Engine::Ref<ArcadeFrameworkSample> ArcadeFrameworkSample::s_live;

void ArcadeFrameworkSample::Reflect(Engine::Fields& fields) {
    fields.Field("_player", _player);
    fields.Field("_joystick", _joystick);
    fields.Field("_movementConfig", _movementConfig);
    fields.Field("_cameraConfig", _cameraConfig);
    fields.Field("_areas", _areas);
    fields.Field("_groundItems", _groundItems);
    fields.Field("_bubble", _bubble);
    fields.Field("_bubbleResourceId", _bubbleResourceId);
    fields.Field("_interactionType", _interactionType);
    fields.Field("_interactionsPerBar", _interactionsPerBar);
}

void ArcadeFrameworkSample::Awake() {
    s_live.Reset(this);
    // The fallback must be settled before Start, which uses the type both to subscribe and to open
    // the areas; Interaction compares against it as well.
    if (_interactionType.empty()) {
        _interactionType = Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE;
    }
    // The scoped connection ends with _managerReady, which is why OnDestroy has no matching
    // unsubscribe.
    _managerReady = Core::PavroEvents::OnPavroManagerInitialized.SubscribeScoped(
        [this](Core::PavroManager& manager) { FollowLabels(manager); });
}

void ArcadeFrameworkSample::Start() {
    if (Player* const player = _player.Get()) {
        player->Initialize(_movementConfig.MovementSpeed, _cameraConfig,
                           std::make_shared<EngineJoystickAdapter>(_joystick.Get()));
        InitializePlayerHands(*player);
        if (Interactor* const interactor = player->GetComponent<Interactor>()) {
            _playerInteractor.Reset(interactor);
            // Counts what reaches the player's interactor, independently of _interactionsFired,
            // which counts the areas' calls to this handler. The token and the type are both
            // needed again to unsubscribe.
            _receivedToken = interactor->SubscribeToInteractions(
                [this](InteractionArea*) { ++_interactionsReceived; }, _interactionType);
        }
    }
    for (const Engine::Ref<InteractionArea>& entry : _areas) {
        if (InteractionArea* const area = entry.Get()) {
            area->Initialize(nullptr, _interactionType, this);
        }
    }
    for (const Engine::Ref<GroundResource>& entry : _groundItems) {
        if (GroundResource* const item = entry.Get()) {
            // Hands the item its own field values back, so the sample adds no settings of its own.
            item->Configure(item->ResourceId, item->ResourceAmount, item->IsCollectable,
                            item->CollectionPriority);
        }
    }
    // Draws the starting state, text 0 and an empty bar, before any interaction arrives.
    ShowTally();
}

void ArcadeFrameworkSample::OnDestroy() {
    // The player may be destroyed before the sample, so each emitter is looked up again and
    // skipped if gone.
    if (Interactor* const interactor = _playerInteractor.Get()) {
        interactor->UnSubscribeFromInteractions(_receivedToken, _interactionType);
    }
    if (PlayerResourceController* const resources = _resourceController.Get()) {
        resources->OnTakenFromSource.Unsubscribe(_takenToken);
    }
    // Another sample may have taken the slot in its own Awake; clearing it unconditionally would
    // hide that one.
    if (s_live.Get() == this) {
        s_live.Reset(nullptr);
    }
    for (const auto& [entry, token] : _followedLabels) {
        if (StandaloneEntityUpgradeLabel* const label = entry.Get()) {
            label->PaymentComplete.Unsubscribe(token);
        }
    }
    _followedLabels.clear();
}

void ArcadeFrameworkSample::Interaction(Interactor* /*interactor*/, const std::string& interactionType) {
    if (interactionType != _interactionType) {
        return;
    }
    ++_interactionsFired;
    ShowTally();
}

void ArcadeFrameworkSample::ShowTally() {
    ResourceBubble* const bubble = _bubble.Get();
    if (bubble == nullptr || _bubbleResourceId.empty()) {
        return;
    }
    // A zero or negative setting becomes 1, which keeps the modulo and the division below defined.
    const int64_t                         perBar = _interactionsPerBar > 0 ? _interactionsPerBar : 1;
    AbstractResourceBubble::ResourceLines lines;
    lines.Add(_bubbleResourceId, std::to_string(_interactionsFired));
    // The text shows the running total while the bar wraps: with 10 per bar, 23 interactions give
    // the text 23 and a fill of 0.3, and the 30th empties the bar again.
    bubble->SetResources(lines, static_cast<float>(_interactionsFired % perBar) / static_cast<float>(perBar));
}

// --- the player's hands ------------------------------------------------------------------------------

void ArcadeFrameworkSample::InitializePlayerHands(Player& player) {
    if (PlayerFarmingController* const farming = player.GetComponent<PlayerFarmingController>()) {
        _farmingController.Reset(farming);
        farming->Initialize();
    }
    if (PlayerResourceController* const resources = player.GetComponent<PlayerResourceController>()) {
        resources->Initialize();
        _resourceController.Reset(resources);
        _takenToken =
            resources->OnTakenFromSource.Subscribe([this](Engine::Component& source, int64_t units) {
                // A source without an entity has no id to file the units under, so its units are
                // not counted. Takes of 3 and then 2 units at one source add 5 to its total.
                if (const Core::PavroEntity* const entity = source.GetComponent<Core::PavroEntity>()) {
                    _takenBySource[entity->EntityId()] += units;
                }
            });
    }
}

int64_t ArcadeFrameworkSample::UnitsFarmed() const {
    // Read from the controller on each call and not stored here, so the result falls to 0 once the
    // controller is gone.
    const PlayerFarmingController* const farming = _farmingController.Get();
    return farming != nullptr ? farming->FarmedUnits() : 0;
}

void ArcadeFrameworkSample::FollowLabels(const Core::PavroManager& manager) {
    // The signal is shared by managers, so one belonging to another scene can arrive here and is
    // ignored.
    if (manager.gameObject()->scene() != gameObject()->scene()) {
        return;
    }
    for (const Engine::Ref<Engine::Component>& entry : manager.ObjectsToInitialize) {
        auto* const label = dynamic_cast<StandaloneEntityUpgradeLabel*>(entry.Get());
        // Guards against a manager announcing itself again: a second subscription to the same
        // label would count its payment twice.
        const bool  followed = std::any_of(_followedLabels.begin(), _followedLabels.end(),
                                           [label](const auto& each) { return each.first.Get() == label; });
        if (label == nullptr || followed) {
            continue;
        }
        const Engine::SignalToken token = label->PaymentComplete.Subscribe([this] { ++_labelsCompleted; });
        // The token is kept beside its label because OnDestroy needs the pair to unsubscribe.
        _followedLabels.emplace_back(Engine::Ref<StandaloneEntityUpgradeLabel>(label), token);
    }
}

}  // namespace TembuPavro::Arcade
