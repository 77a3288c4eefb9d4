#pragma once

#include "arcade_components/devices/ResourceGenerator.h"
#include "arcade_components/farming/IFarmable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/UIEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

class GroundResource;

// One growth stage of a farmable: its model, from least to most grown.
struct ModelReplacement {
    Engine::Ref<Engine::GameObject> Model;
    int64_t                         MinAmount = 0;  // carried, not read

    void Reflect(Engine::Fields& fields);
};

// A farmable source in the world: a generator whose output is farmed off it with equipment. Each
// farm action wears away a fraction of a unit; every whole unit falls to the ground as one item
// flying out in an arc. A series of models shows how much is left, a bare model shows it empty.
// It grows back only once emptied (optionally unfarmable until whole again), and the regrowth ends
// with the models coming back one by one, 0.2 s apart.
//
// Farming writes the lowered output at once, so a reloaded farmable never offers again units
// that were already dropped.
class FarmableResourceGenerator : public ResourceGenerator,
                                  public IFarmable,
                                  public Engine::Registered<FarmableResourceGenerator> {
    ENGINE_COMPONENT("FarmableResourceGenerator")

public:
    static constexpr float RegrowthStepSeconds = 0.2f;
    static constexpr float DropScale = 0.7f;
    static constexpr float DropTargetHeight = 0.5f;  // the target's height above the farmable

    void Reflect(Engine::Fields& fields) override;
    // A farmable switched off during its final regrowth steps runs them again when it comes back.
    void OnEnable() override;

    // --- the generator's steps ---
    void    Initialize() override;
    int64_t Generate() override;
    void    CollectFromOutput(int64_t amount) override;
    void    FillInput(const ResourceAmounts& resources) override;

    // --- IFarmable ---
    Engine::Transform* FarmableTransform() override;
    std::string        ResourceId() const override;
    int64_t            ResourceAmount() const override;
    // Decoded once from the configuration, when the generator initialises.
    const std::vector<std::string>& EquipmentTypes() const override { return _equipmentTypes; }
    int32_t                         RequiredSkillLevel() const override { return RequiredSkillLevelField; }
    // Nothing (an empty list) for an amount of 0 or less, and for an action that completes no
    // whole unit; else the one item the whole units fell as.
    std::vector<Engine::Ref<GroundResource>> Farm(float amount, Engine::Transform* farmer) override;
    void                                     DryRunFarm(float amount, Engine::Transform* farmer) override;
    Engine::Signal<>&                        OnFarmed() override { return _onFarmed; }
    std::function<void()>&                   OnZeroResourcesLeft() override { return _onZeroResourcesLeft; }

    // Makes one item of `amount` units at the farmable, sends it off and lowers the output.
    GroundResource* DropResource(int64_t amount, Engine::Transform* farmer);
    // The default flight: an arc to a random point around the farmable, spinning, landing
    // collectable.
    void DefaultDropAction(GroundResource* groundResourceObject, Engine::Transform* farmer);
    // Shows the models for `currentOutput` units; -1 means the current output.
    void SetActiveModel(int64_t currentOutput = -1);
    // The final regrowth steps.
    Engine::Routine StartRegenerationAnimation();
    // A landing point at a random angle and distance around the farmable.
    glm::vec3 GenerateRandomPointAroundUs() const;

    // The shown model's position among `modelCount` models for `output` of `capacity` units, before
    // clamping: output / capacity * count in single precision, rounded half to even.
    static int32_t ModelIndex(int64_t output, int64_t capacity, size_t modelCount);

    Engine::GameObject* ActiveModel() const { return _activeModel.Get(); }
    bool                IsRegenerating() const { return _isRegenerating; }
    bool                RegenerationAnimationRunning() const { return _regenerationAnimationRunning; }
    float               FarmedAmount() const { return _farmedAmount; }
    float               LastFarmedTime() const { return _lastFarmedTime; }
    const std::vector<ModelReplacement>& ModelReplacements() const { return _modelReplacements; }

    std::function<void()> OnModelReplacement;  // the shown model changed (replacement mode)
    int32_t               RequiredSkillLevelField = 0;
    // When it has listeners, it replaces the default flight: (item, nearest, farthest distance).
    Engine::UIEvent<GroundResource*, float, float> ResourceDropAction;
    // Every farm action and dry run: (farmer, active model).
    Engine::UIEvent<Engine::Transform*, Engine::GameObject*> ResourceHitAction;

protected:
    std::string_view DeviceName() const override { return "FarmableResourceGenerator"; }

private:
    std::vector<std::string> _equipmentTypes;

    void StartRegrowing() { _isRegenerating = true; }
    void RaiseHit(Engine::Transform* farmer);
    // Addition mode: switches randomly chosen models on or off until `target` are on.
    void SetAddedModels(int32_t target);
    void ShowModel(size_t index);
    void ShowZeroOutputModel();

    bool                            _onlyRegenerateWhenEmptyAtOnce = false;
    std::vector<ModelReplacement>   _modelReplacements;
    Engine::Ref<Engine::GameObject> zeroOutputModel;
    bool                            _modelReplacementsAdditionMode = false;
    float                           _groundResourceMinDistance = 1;
    float                           _groundResourceMaxDistance = 2;
    float                           _groundResourceeTravelDuration = 0.5f;  // seconds
    float                           _groundResourceThrowHeight = 2;

    float                           _farmedAmount = 0;  // below 1 between actions
    float                           _lastFarmedTime = 0;
    Engine::Ref<Engine::GameObject> _activeModel;
    bool                            _isRegenerating = false;
    bool                            _regenerationAnimationRunning = false;
    Engine::Coroutine               _regenerationRoutine;
    Engine::Signal<>                _onFarmed;
    std::function<void()>           _onZeroResourcesLeft;
    std::vector<size_t> _modelPicks;  // reused by the addition mode, which runs every frame of a regrowth
};

}  // namespace TembuPavro::Arcade
