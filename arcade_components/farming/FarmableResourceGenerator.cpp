/*
 * Runs a resource that is farmed down by hits, drops its units as ground items and grows back.
 * Farm collects fractional hits until whole units come off, DropResource throws and saves them,
 * and an emptied output goes to StartRegrowing. Generate then fills the output to capacity and
 * starts a routine that steps through the models before regrowth ends. _isRegenerating and
 * _regenerationAnimationRunning decide whether Generate may add anything, and both are cleared by
 * the end of that routine. Changes of the output are followed by SetActiveModel, which maps the
 * count to the models on show.
 */
#include "arcade_components/farming/FarmableResourceGenerator.h"

#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/resources/ItemFlight.h"
#include "ledger/entities/PavroHub.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(FarmableResourceGenerator);

void ModelReplacement::Reflect(Engine::Fields& fields) {
    fields.Field("Model", Model);
    fields.Field("MinAmount", MinAmount);
}

void FarmableResourceGenerator::Reflect(Engine::Fields& fields) {
    ResourceGenerator::Reflect(fields);
    fields.Field("RequiredSkillLevelField", RequiredSkillLevelField);
    fields.Field("ResourceDropAction", ResourceDropAction);
    fields.Field("ResourceHitAction", ResourceHitAction);
    fields.Field("_onlyRegenerateWhenEmptyAtOnce", _onlyRegenerateWhenEmptyAtOnce);
    fields.Field("_modelReplacements", _modelReplacements);
    fields.Field("zeroOutputModel", zeroOutputModel);
    fields.Field("_modelReplacementsAdditionMode", _modelReplacementsAdditionMode);
    fields.Field("_groundResourceMinDistance", _groundResourceMinDistance);
    fields.Field("_groundResourceMaxDistance", _groundResourceMaxDistance);
    fields.Field("_groundResourceeTravelDuration", _groundResourceeTravelDuration);
    fields.Field("_groundResourceThrowHeight", _groundResourceThrowHeight);
}

void FarmableResourceGenerator::OnEnable() {
    // Deactivation ends routines; final steps cut short would leave the farmable unfarmable.
    if (_regenerationAnimationRunning && !_regenerationRoutine.IsRunning()) {
        // The new routine begins again at the first model step, not at the one where the old
        // routine stopped. The running flag is still set, so Generate keeps returning 0 until this
        // routine clears it.
        _regenerationRoutine = StartCoroutine(StartRegenerationAnimation());
    }
}

// --- the generator's steps --------------------------------------------------------------------------

void FarmableResourceGenerator::Initialize() {
    ResourceGenerator::Initialize();
    _equipmentTypes = Config().Equipments();
    if (CurrentLevelConfig() == nullptr) {
        return;
    }
    Engine::Transform* const own = transform();
    if (own->childCount() > 0) {
        // The child is switched on before the models are chosen, so that SetActiveModel has the
        // last word should the child itself be one of them.
        own->GetChild(0)->gameObject()->SetActive(true);
    }
    if (_currentOutputCount <= 0) {
        StartRegrowing();
    }
    SetActiveModel(-1);
}

int64_t FarmableResourceGenerator::Generate() {
    // A farmable that still holds something does not grow.
    if (_regenerationAnimationRunning || !_isRegenerating) {
        return 0;
    }
    const int64_t                       generated = ResourceGenerator::Generate();
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    if (level != nullptr && _currentOutputCount >= level->OutputCapacity) {
        // The flag is set before the routine starts: with no models the routine has nothing to
        // wait for, and if it finished at once, a flag set afterwards would stay true and block
        // Generate for good.
        _regenerationAnimationRunning = true;
        _regenerationRoutine = StartCoroutine(StartRegenerationAnimation());
    } else if (!_onlyRegenerateWhenEmptyAtOnce) {
        // With _onlyRegenerateWhenEmptyAtOnce the models stay as they are while the count climbs,
        // and the growth is shown in one go by the routine once the output is full.
        SetActiveModel(-1);
    }
    return generated;
}

void FarmableResourceGenerator::CollectFromOutput(int64_t amount) {
    ResourceGenerator::CollectFromOutput(amount);
    if (_currentOutputCount <= 0) {
        StartRegrowing();
    }
    SetActiveModel(-1);
}

void FarmableResourceGenerator::FillInput(const ResourceAmounts& resources) {
    ResourceGenerator::FillInput(resources);
    SetActiveModel(-1);
}

// --- IFarmable -----------------------------------------------------------------------------------

Engine::Transform* FarmableResourceGenerator::FarmableTransform() {
    return transform();
}

std::string FarmableResourceGenerator::ResourceId() const {
    return Config().OutputId;
}

int64_t FarmableResourceGenerator::ResourceAmount() const {
    // In this mode a partly regrown output is reported as 0 until the routine clears
    // _isRegenerating, although the real count is already rising. In the other mode the real count
    // is reported throughout.
    return _isRegenerating && _onlyRegenerateWhenEmptyAtOnce ? 0 : _currentOutputCount;
}

void FarmableResourceGenerator::RaiseHit(Engine::Transform* farmer) {
    // ShowModel sets _activeModel, while ShowZeroOutputModel and SetAddedModels leave it alone.
    // Listeners can therefore receive the model shown last, or null, and have to cope with both.
    ResourceHitAction.Invoke(farmer, _activeModel.Get());
}

std::vector<Engine::Ref<GroundResource>> FarmableResourceGenerator::Farm(float              amount,
                                                                         Engine::Transform* farmer) {
    if (amount <= 0.0f) {
        return {};
    }
    _lastFarmedTime = Engine::Time::time();
    // Fractions carry over between hits: three hits of 0.4 give 0.4, 0.8 and 1.2, so the third
    // drops one unit and leaves 0.2. The carry stays below one and each hit adds at most the
    // current output, so the whole part does not exceed what is held.
    _farmedAmount += std::min(amount, static_cast<float>(_currentOutputCount));
    RaiseHit(farmer);
    if (_farmedAmount < 1.0f) {
        _onFarmed.Invoke();
        return {};
    }
    const float whole = std::floor(_farmedAmount);
    _farmedAmount -= whole;
    GroundResource* const item = DropResource(static_cast<int64_t>(whole), farmer);
    // Raised after the drop, so listeners see the reduced output. When that drop took the last
    // unit, they run before the zero-resources callback and before regrowth starts.
    _onFarmed.Invoke();
    if (_currentOutputCount <= 0) {
        if (_onZeroResourcesLeft) {
            _onZeroResourcesLeft();
        }
        StartRegrowing();
    }
    return {Engine::Ref<GroundResource>(item)};
}

void FarmableResourceGenerator::DryRunFarm(float /*amount*/, Engine::Transform* farmer) {
    // Raises the same hit event as a real hit but leaves the carry, the output and the last farmed
    // time untouched.
    RaiseHit(farmer);
}

GroundResource* FarmableResourceGenerator::DropResource(int64_t amount, Engine::Transform* farmer) {
    const std::string&                    resourceId = Config().OutputId;
    const std::shared_ptr<Core::PavroHub> hub = Core::PavroHub::Instance();
    // Both checks throw before the output is reduced, so a drop that fails here does not cost the
    // farmable any units.
    if (hub == nullptr) {
        throw Engine::InvalidOperationException(
            "FarmableResourceGenerator: the PavroHub registry is missing.");
    }
    const std::shared_ptr<Engine::Prefab>& prefab = hub->Resources.At(resourceId).Template;
    if (prefab == nullptr) {
        throw Engine::InvalidOperationException("FarmableResourceGenerator: resource [" + resourceId +
                                                "] has no template in the PavroHub registry.");
    }
    Engine::GameObject* const object =
        Engine::Instantiate(*prefab, transform()->position(), Engine::Quaternion::identity);
    GroundResource* item = object->GetComponent<GroundResource>();
    if (item == nullptr) {
        item = object->AddComponent<GroundResource>();
    }
    item->Configure(resourceId, amount, false, 0);
    // Listeners replace the default throw entirely. The landing callback in DefaultDropAction,
    // which makes the item collectable and raises OnDropped, does not run then, so a listener has
    // to take care of both where they are needed. It also still sees the output before the
    // subtraction below.
    if (ResourceDropAction.GetPersistentEventCount() > 0 || ResourceDropAction.listenerCount() > 0) {
        ResourceDropAction.Invoke(item, _groundResourceMinDistance, _groundResourceMaxDistance);
    } else {
        DefaultDropAction(item, farmer);
    }
    _currentOutputCount -= amount;
    // Written at once: a reload must not offer again what was dropped (and may be banked already).
    SaveOutput();
    SetActiveModel(-1);
    return item;
}

glm::vec3 FarmableResourceGenerator::GenerateRandomPointAroundUs() const {
    // The point lies on a ring around the farmable: angle 0 and distance 2 give an offset of 2
    // along x, DropTargetHeight along y and 0 along z. Distance is drawn evenly, not by area, so
    // drops lie denser towards the inner edge.
    const float angle = Engine::Random::Range(0.0f, 2.0f * Engine::Mathf::PI);
    const float distance = Engine::Random::Range(_groundResourceMinDistance, _groundResourceMaxDistance);
    return transform()->position() +
           glm::vec3(std::cos(angle) * distance, DropTargetHeight, std::sin(angle) * distance);
}

void FarmableResourceGenerator::DefaultDropAction(GroundResource* groundResourceObject,
                                                  Engine::Transform* /*farmer*/) {
    const glm::vec3          target = GenerateRandomPointAroundUs();
    Engine::Transform* const item = groundResourceObject->transform();
    item->set_localScale(glm::vec3(DropScale));

    const glm::vec3 middle =
        ItemFlight::ArcMiddle(item->position(), transform()->position(), _groundResourceThrowHeight);
    const glm::vec3                   landing = target - glm::vec3(0.0f, ItemFlight::LandingDrop, 0.0f);
    // The item may be destroyed while it is in flight, so the callback holds a Ref and looks the
    // item up again on landing. Until then this throw does not mark it collectable.
    const Engine::Ref<GroundResource> dropped(groundResourceObject);
    ItemFlight::Throw(item, middle, landing, _groundResourceeTravelDuration, 0.0f, [dropped]() {
        if (GroundResource* const landed = dropped.Get()) {
            landed->IsCollectable = true;
            landed->OnDropped.Invoke();
        }
    });
}

// --- models ----------------------------------------------------------------------------------------

int32_t FarmableResourceGenerator::ModelIndex(int64_t output, int64_t capacity, size_t modelCount) {
    // With a capacity of 10 and 4 models, an output of 3 gives 1.2 and so 1, 9 gives 3.6 and so 4,
    // and 1 gives 0.4 and so 0. The capacity must not be zero; SetActiveModel checks that before
    // calling.
    const float ratio =
        static_cast<float>(output) / static_cast<float>(capacity) * static_cast<float>(modelCount);
    return Engine::Mathf::RoundToInt(ratio);
}

void FarmableResourceGenerator::SetActiveModel(int64_t currentOutput) {
    if (_modelReplacements.empty()) {
        return;
    }
    // -1 stands for the real count. The regrowth routine passes interim counts instead, because
    // the output is already full while the models are still catching up.
    const int64_t                       output = currentOutput == -1 ? _currentOutputCount : currentOutput;
    const ResourceGeneratorLevel* const level = CurrentLevelConfig();
    const int64_t                       capacity = level != nullptr ? level->OutputCapacity : 0;
    const size_t                        count = _modelReplacements.size();
    // Without a capacity the ratio is undefined: a farmable holding something shows its most grown model.
    const int32_t index = capacity > 0 ? ModelIndex(output, capacity, count) : static_cast<int32_t>(count);

    if (_modelReplacementsAdditionMode) {
        SetAddedModels(index);
        return;
    }
    if (output != 0) {
        if (Engine::GameObject* const zero = zeroOutputModel.Get()) {
            zero->SetActive(false);
        }
        // The clamp keeps a small remainder visible: an index rounded down to 0 still shows the
        // first model as long as something is held. It also covers an output above capacity, which
        // would otherwise point past the last model.
        ShowModel(static_cast<size_t>(std::clamp<int32_t>(index, 1, static_cast<int32_t>(count))) - 1);
        return;
    }
    ShowZeroOutputModel();
}

void FarmableResourceGenerator::ShowModel(size_t index) {
    bool changed = false;
    for (size_t i = 0; i < _modelReplacements.size(); ++i) {
        Engine::GameObject* const model = _modelReplacements[i].Model.Get();
        if (model == nullptr) {
            continue;
        }
        if (i == index) {
            // The state is read before switching, so showing the same model again raises no event.
            // The callback waits until the loop is over, when the other models are already off.
            changed = !model->activeSelf();
            model->SetActive(true);
            _activeModel = Engine::Ref<Engine::GameObject>(model);
        } else {
            model->SetActive(false);
        }
    }
    if (changed && OnModelReplacement) {
        OnModelReplacement();
    }
}

void FarmableResourceGenerator::ShowZeroOutputModel() {
    Engine::GameObject* const zero = zeroOutputModel.Get();
    // SetActiveModel switches the zero model off before it shows a replacement, so an active zero
    // model means the switch was already made and the event is not repeated.
    if (zero != nullptr && zero->activeSelf()) {
        return;
    }
    bool anyOn = false;
    for (ModelReplacement& replacement : _modelReplacements) {
        if (Engine::GameObject* const model = replacement.Model.Get()) {
            anyOn = anyOn || model->activeSelf();
            model->SetActive(false);
        }
    }
    if (zero == nullptr && !anyOn) {
        return;  // nothing to switch: the bare state is shown already
    }
    if (zero != nullptr) {
        zero->SetActive(true);
    }
    if (OnModelReplacement) {
        OnModelReplacement();
    }
}

void FarmableResourceGenerator::SetAddedModels(int32_t target) {
    const auto isOn = [this](size_t i) {
        const Engine::GameObject* const model = _modelReplacements[i].Model.Get();
        return model != nullptr && model->activeSelf();
    };
    int32_t on = 0;
    for (size_t i = 0; i < _modelReplacements.size(); ++i) {
        on += isOn(i) ? 1 : 0;
    }
    if (on == target) {
        return;
    }
    // Only the difference is switched, at random, and the other models keep their state. With 5
    // models, 2 on and a target of 4, two of the three dark ones are lit; a later target of 3
    // turns one of the four off.
    const bool switchOn = on < target;
    _modelPicks.clear();
    for (size_t i = 0; i < _modelReplacements.size(); ++i) {
        if (_modelReplacements[i].Model.Get() != nullptr && isOn(i) != switchOn) {
            _modelPicks.push_back(i);
        }
    }
    // Entries without a model are not candidates, so the picks can run out before the target is
    // reached; the second condition ends the loop then.
    while (on != target && !_modelPicks.empty()) {
        const size_t pick =
            static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_modelPicks.size())));
        _modelReplacements[_modelPicks[pick]].Model.Get()->SetActive(switchOn);
        _modelPicks.erase(_modelPicks.begin() + static_cast<std::ptrdiff_t>(pick));
        on += switchOn ? 1 : -1;
    }
}

Engine::Routine FarmableResourceGenerator::StartRegenerationAnimation() {
    const size_t count = _modelReplacements.size();
    for (size_t i = 1; i <= count; ++i) {
        // The level is read again at each step, since it can change during the wait. With a
        // capacity of 9 and 3 models the steps show the counts 3, 6 and 9, which map to models 1,
        // 2 and 3.
        const ResourceGeneratorLevel* const level = CurrentLevelConfig();
        const float capacity = level != nullptr ? static_cast<float>(level->OutputCapacity) : 0.0f;
        SetActiveModel(
            Engine::Mathf::RoundToInt(capacity / static_cast<float>(count) * static_cast<float>(i)));
        co_await Engine::WaitForSeconds(RegrowthStepSeconds);
    }
    // From here Generate adds nothing until regrowth is started again, and ResourceAmount reports
    // the real count.
    _isRegenerating = false;
    _regenerationAnimationRunning = false;
}

}  // namespace TembuPavro::Arcade
