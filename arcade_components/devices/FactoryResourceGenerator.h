#pragma once

#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/devices/ResourceGenerator.h"
#include "arcade_components/interaction/IInteractionHandler.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"

#include <functional>
#include <string>
#include <vector>

namespace TembuPavro::Utils {
class Grid3D;
}  // namespace TembuPavro::Utils

namespace TembuPavro::Arcade {

class GroundResourceInputArea;
class IResourceSink;
class InteractionArea;

// The plain factory: ingredients are paid in on its ground input pad, its output is shown as
// stacked items in a display grid and taken at its output area through the source contract.
class FactoryResourceGenerator : public ResourceGenerator,
                                 public IInteractionHandler,
                                 public IResourceSource,
                                 public Engine::Registered<FactoryResourceGenerator> {
    ENGINE_COMPONENT("FactoryResourceGenerator")

public:
    void Reflect(Engine::Fields& fields) override;

    // The base step, then, when built: opens the input pad (wanted = capacity - held, per held
    // input the level takes) and the output area, raises both change callbacks and shows the output.
    void Initialize() override;
    // The base step; after a completion shows the new output and raises the pad's and the source's
    // change callbacks.
    int64_t Generate() override;
    // The base step, then OnSourceResourcesChange.
    void CollectFromOutput(int64_t amount) override;

    void Interaction(Interactor* interactor, const std::string& interactionType) override;

    // {OutputId: output}; empty while the entity is busy.
    ResourceAmounts AvailableResources() const override;
    // Takes from the output grid. A request without OutputId logs an error and takes nothing; a
    // request of 0 or less takes nothing but still writes the output and raises the callback.
    std::vector<Engine::Ref<GroundResource>> TakeResources(const ResourceAmounts& resources) override;
    // The output area's transform.
    Engine::Transform* SourceTransform() const override;
    // False when not built, else whether the output holds the level's capacity or more.
    bool IsFull() const override;

    // Brings the output grid up to the output count.
    void SetResourcesInOutputGrid();
    // The input pad's delivery: fills the input, then raises the pad's change callback.
    void OnResourcesReceived(const ResourceAmounts& received);

    // The input pad, as the sink payers deliver ingredients to; nullptr without one.
    IResourceSink*  ResourceSink() const;
    ResourceAmounts RequestedResources() const;
    // What the first input holds; 0 without inputs.
    int64_t                      CurrentStorageCount() const;
    const std::function<void()>& OnSinkResourcesChange() const;
    void                         set_OnSinkResourcesChange(std::function<void()> callback);

    Utils::Grid3D*           OutputGrid() const { return _outputGrid.Get(); }
    InteractionArea*         OutputInteractionArea() const { return _outputInteractionArea.Get(); }
    GroundResourceInputArea* InputArea() const { return _groundResourceInputArea.Get(); }

protected:
    std::string_view DeviceName() const override { return "FactoryResourceGenerator"; }

private:
    // Capacity - held for each held input the level in force takes.
    ResourceAmounts UnpaidInputs() const;
    void            RaiseSourceResourcesChange() const;
    void            RaisePadResourcesChange() const;

    Engine::Ref<Utils::Grid3D>           _outputGrid;
    Engine::Ref<InteractionArea>         _outputInteractionArea;
    Engine::Ref<GroundResourceInputArea> _groundResourceInputArea;
};

}  // namespace TembuPavro::Arcade
