#include "arcade_components/sample/ArcadeFrameworkSample.h"

#include "arcade_components/devices/FactoryResourceGenerator.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/interaction/Interactor.h"
#include "arcade_components/player/Player.h"
#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/resources/ResourceBubble.h"
#include "arcade_components/sample/EngineJoystickAdapter.h"
#include "arcade_components/storage/ResourceStand.h"
#include "ledger/core/Constants.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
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
    fields.Field("_standFeedSource", _standFeedSource);
    fields.Field("_standFeedTarget", _standFeedTarget);
    fields.Field("_standFeedInterval", _standFeedInterval);
}

void ArcadeFrameworkSample::Awake() {
    s_live.Reset(this);
    if (_interactionType.empty()) {
        _interactionType = Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE;
    }
}

void ArcadeFrameworkSample::Start() {
    if (Player* const player = _player.Get()) {
        player->Initialize(_movementConfig.MovementSpeed, _cameraConfig,
                           std::make_shared<EngineJoystickAdapter>(_joystick.Get()));
        if (Interactor* const interactor = player->GetComponent<Interactor>()) {
            _playerInteractor.Reset(interactor);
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
            item->Configure(item->ResourceId, item->ResourceAmount, item->IsCollectable,
                            item->CollectionPriority);
        }
    }
    ShowTally();
}

void ArcadeFrameworkSample::OnDestroy() {
    if (Interactor* const interactor = _playerInteractor.Get()) {
        interactor->UnSubscribeFromInteractions(_receivedToken, _interactionType);
    }
    if (s_live.Get() == this) {
        s_live.Reset(nullptr);
    }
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
    const int64_t                         perBar = _interactionsPerBar > 0 ? _interactionsPerBar : 1;
    AbstractResourceBubble::ResourceLines lines;
    lines.Add(_bubbleResourceId, std::to_string(_interactionsFired));
    bubble->SetResources(lines, static_cast<float>(_interactionsFired % perBar) / static_cast<float>(perBar));
}

void ArcadeFrameworkSample::Update() {
    if (_standFeedInterval <= 0) {
        return;
    }
    _standFeedElapsed += Engine::Time::deltaTime();
    if (_standFeedElapsed >= _standFeedInterval) {
        _standFeedElapsed = 0;
        FeedStand();
    }
}

int64_t ArcadeFrameworkSample::FeedStand() {
    FactoryResourceGenerator* const source = _standFeedSource.Get();
    ResourceStand* const            stand = _standFeedTarget.Get();
    if (source == nullptr || stand == nullptr) {
        return 0;
    }
    const std::string& resourceId = stand->ResourceId();
    const int64_t      held = source->AvailableResources().GetValueOrDefault(resourceId, 0);
    const int64_t      room = stand->RequestedResources().GetValueOrDefault(resourceId, 0);
    const int64_t      amount = std::min(held, room);
    if (amount <= 0) {
        return 0;
    }
    // The factory hands its units over as ground items; the stand counts them instead.
    const std::vector<Engine::Ref<GroundResource>> items = source->TakeResources({{resourceId, amount}});
    for (const Engine::Ref<GroundResource>& item : items) {
        if (GroundResource* const unit = item.Get()) {
            Engine::Destroy(unit->gameObject());
        }
    }
    const auto moved = static_cast<int64_t>(items.size());
    if (moved > 0) {
        stand->AddResources({{resourceId, moved}});
        _unitsFed += moved;
    }
    return moved;
}

}  // namespace TembuPavro::Arcade
