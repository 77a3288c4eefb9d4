/*
 * Adds a paid input pad, a display grid and a takeable output to the base generator's cycle. A
 * payment reaches the pad, whose delivery callback leads to OnResourcesReceived and the base
 * FillInput; Generate then turns held inputs into output, and TakeResources hands it out and books
 * it through CollectFromOutput. The counts live in the base class, so the overrides that change
 * them run the base step first and then refresh the grid or raise callbacks. The pad asks for
 * nothing until Initialize has run with a level in force.
 */
#include "arcade_components/devices/FactoryResourceGenerator.h"

#include "arcade_components/devices/GroundResourceInputArea.h"
#include "arcade_components/devices/ResourceStock.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "ledger/core/Constants.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(FactoryResourceGenerator);

namespace {

const std::function<void()>& NoCallback() {
    // Static, because OnSinkResourcesChange returns a reference and needs an object that outlives
    // the call when there is no pad.
    static const std::function<void()> none;
    return none;
}

}  // namespace

void FactoryResourceGenerator::Reflect(Engine::Fields& fields) {
    ResourceGenerator::Reflect(fields);
    fields.Field("_outputGrid", _outputGrid);
    fields.Field("_outputInteractionArea", _outputInteractionArea);
    fields.Field("_groundResourceInputArea", _groundResourceInputArea);
}

void FactoryResourceGenerator::Initialize() {
    ResourceGenerator::Initialize();
    // The base returns nothing, so the level is looked up again here; a generator that is not
    // built leaves the pad and the output area unopened. An upgrade runs this method again through
    // OnEntityUpgraded.
    if (CurrentLevelConfig() == nullptr) {
        return;
    }
    if (GroundResourceInputArea* const pad = _groundResourceInputArea.Get()) {
        // The pad lives on its own object and may outlast this generator: it reaches it by liveness.
        const Engine::Ref<FactoryResourceGenerator> self(this);
        pad->Initialize(
            [self] {
                const FactoryResourceGenerator* const generator = self.Get();
                return generator != nullptr ? generator->UnpaidInputs() : ResourceAmounts{};
            },
            [self](const ResourceAmounts& received) {
                if (FactoryResourceGenerator* const generator = self.Get()) {
                    generator->OnResourcesReceived(received);
                }
            });
    }
    if (InteractionArea* const area = _outputInteractionArea.Get()) {
        area->Initialize(nullptr, Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE, this);
    }
    // Raised only after the base has loaded the counts and the pad has its functions, so a
    // listener that asks for amounts gets the restored ones.
    RaiseSourceResourcesChange();
    RaisePadResourcesChange();
    if (_currentOutputCount > 0) {
        SetResourcesInOutputGrid();
    }
}

ResourceAmounts FactoryResourceGenerator::UnpaidInputs() const {
    ResourceAmounts                     unpaid;
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    if (level == nullptr) {
        return unpaid;
    }
    for (const auto& [resourceId, held] : _inputStorage) {
        // An input of an earlier level that this one no longer takes is not asked for.
        if (const int64_t* const capacity = level->InputStorageCapacity.Find(resourceId)) {
            // Capacity 10 with 4 held asks for 6. A full input stays in the table with 0, and one
            // held above a lower capacity gives a negative amount, which the pad treats as not
            // wanted.
            unpaid.Add(resourceId, *capacity - held);
        }
    }
    return unpaid;
}

int64_t FactoryResourceGenerator::Generate() {
    const int64_t produced = ResourceGenerator::Generate();
    // A 0 also covers a paused, waiting or just started cycle, in which no count has changed.
    if (produced > 0) {
        SetResourcesInOutputGrid();
        RaisePadResourcesChange();
        RaiseSourceResourcesChange();
    }
    return produced;
}

void FactoryResourceGenerator::CollectFromOutput(int64_t amount) {
    // The base lowers and saves the count first, so listeners read the new amount.
    ResourceGenerator::CollectFromOutput(amount);
    RaiseSourceResourcesChange();
}

void FactoryResourceGenerator::Interaction(Interactor* /*interactor*/,
                                           const std::string& /*interactionType*/) {
    // The taker's side does the work at the output area (it finds this source behind the handler).
}

ResourceAmounts FactoryResourceGenerator::AvailableResources() const {
    const Core::PavroEntity* const entity = _pavroEntity.Get();
    if (entity != nullptr && entity->IsBusy()) {
        return {};
    }
    return ResourceAmounts{{_config.OutputId, _currentOutputCount}};
}

std::vector<Engine::Ref<GroundResource>>
FactoryResourceGenerator::TakeResources(const ResourceAmounts& resources) {
    // The error text is built only for a request that needs it: takes come several times a second.
    const std::string missing =
        resources.ContainsKey(_config.OutputId)
            ? std::string()
            : "[FactoryResourceGenerator] [" + EntityIdText() +
                  "] Tried to take resources but the resource id was not found in the dictionary";
    // The amount taken comes back through the lambda, and so through the virtual
    // CollectFromOutput, which saves the count and raises the source callback.
    return ResourceStock::TakeResources(resources, _config.OutputId, _currentOutputCount, _outputGrid.Get(),
                                        ResourceStock::MissingId::LogError, missing,
                                        [this](int64_t taken) { CollectFromOutput(taken); });
}

Engine::Transform* FactoryResourceGenerator::SourceTransform() const {
    const InteractionArea* const area = _outputInteractionArea.Get();
    return area != nullptr ? area->transform() : nullptr;
}

bool FactoryResourceGenerator::IsFull() const {
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    // A finished cycle can carry the count past the capacity, so a test for equality would miss a
    // full output.
    return level != nullptr && _currentOutputCount >= level->OutputCapacity;
}

void FactoryResourceGenerator::SetResourcesInOutputGrid() {
    if (Utils::Grid3D* const grid = _outputGrid.Get()) {
        ResourceStock::ShowStock(*grid, _config.OutputId, _currentOutputCount, transform()->position());
    }
}

void FactoryResourceGenerator::OnResourcesReceived(const ResourceAmounts& received) {
    FillInput(received);
    // The pad already raised this callback before the delivery, when the old amounts still stood;
    // this second call lets listeners see what is wanted now.
    RaisePadResourcesChange();
}

IResourceSink* FactoryResourceGenerator::ResourceSink() const {
    return _groundResourceInputArea.Get();
}

ResourceAmounts FactoryResourceGenerator::RequestedResources() const {
    const GroundResourceInputArea* const pad = _groundResourceInputArea.Get();
    return pad != nullptr ? pad->RequestedResources() : ResourceAmounts{};
}

int64_t FactoryResourceGenerator::CurrentStorageCount() const {
    for (const auto& [resourceId, held] : _inputStorage) {
        // Returns in the first pass: the table keeps insertion order, so this is the input that
        // was added first.
        return held;
    }
    return 0;
}

const std::function<void()>& FactoryResourceGenerator::OnSinkResourcesChange() const {
    const GroundResourceInputArea* const pad = _groundResourceInputArea.Get();
    return pad != nullptr ? pad->OnSinkResourcesChange() : NoCallback();
}

void FactoryResourceGenerator::set_OnSinkResourcesChange(std::function<void()> callback) {
    if (GroundResourceInputArea* const pad = _groundResourceInputArea.Get()) {
        // The pad owns the slot, so without a pad the callback is dropped.
        pad->set_OnSinkResourcesChange(std::move(callback));
    }
}

void FactoryResourceGenerator::RaiseSourceResourcesChange() const {
    if (_onSourceResourcesChange) {
        _onSourceResourcesChange();
    }
}

void FactoryResourceGenerator::RaisePadResourcesChange() const {
    if (const GroundResourceInputArea* const pad = _groundResourceInputArea.Get()) {
        pad->RaiseSinkResourcesChange();
    }
}

}  // namespace TembuPavro::Arcade
