/*
 * Runs the exchange cycle common to the exchanging devices: goods are given up, a process time
 * passes, and the gain is added to an output that takers empty. Init reads the configuration and
 * the queue line, then calls the derived Initialize, which loads the output. Exchange is a
 * coroutine that waits for room and goods, and reaches the device through DeviceRefusal,
 * HoldsGoods, TakeGoods and AfterExchange. The output count is the shared state: Exchange raises
 * it, TakeResources lowers it, and both paths save it.
 */
#include "arcade_components/exchange/ResourceExchangerBase.h"

#include "arcade_components/devices/DeviceConfig.h"
#include "arcade_components/devices/DeviceSavedState.h"
#include "arcade_components/devices/ResourceStock.h"
#include "arcade_components/grid/Grid3D.h"
#include "arcade_components/interaction/InteractionArea.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/Constants.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/kit/backend/Json.h"

#include <algorithm>
#include <fmt/format.h>

namespace TembuPavro::Arcade {

void ResourceExchangerBase::Reflect(Engine::Fields& fields) {
    fields.Field("_sourceInteractionArea", _sourceInteractionArea);
    _lines.Reflect(fields);
    fields.Field("_outputStorageGrid", _outputStorageGrid);
}

void ResourceExchangerBase::Update() {
    _lines.DropDestroyed();
}

void ResourceExchangerBase::Init(Core::PavroEntity& entity) {
    _pavroEntity = &entity;
    _pavroSystem = entity.PavroSystem();
    // Cleared first, so that either early return below leaves CurrentLevelConfig answering
    // nullptr, which is what makes the device inert.
    _usable = false;
    std::optional<ResourceExchangerConfig> config =
        DeviceConfig::TryRead<ResourceExchangerConfig>(entity, DeviceName(), "the device stays inert");
    if (!config) {
        return;
    }
    _config = std::move(*config);
    if (!_lines.Build()) {
        Engine::Debug::LogErrorFormat(
            "{0} [{1}]: no line position is set in the scene (_linePositions), so no "
            "character can queue; the device stays inert.",
            DeviceName(), entity.EntityId());
        return;
    }
    // Must be set before Initialize, which would otherwise find no level through
    // CurrentLevelConfig and do nothing.
    _usable = true;
    Initialize();
}

void ResourceExchangerBase::OnEntityUpgraded() {
    if (DeviceConfig::EntityLevel(_pavroEntity.Get()) > 0) {
        Initialize();
    }
}

const std::string& ResourceExchangerBase::EntityIdText() const {
    return DeviceConfig::EntityIdOf(_pavroEntity.Get());
}

std::string ResourceExchangerBase::OutputKey() const {
    return DeviceSavedState::EntityKey(Constants::EXCHANGER_SAVED_OUTPUT_RESOURCES_PREFIX, EntityIdText());
}

const ResourceExchangerLevel* ResourceExchangerBase::CurrentLevelConfig() const {
    if (!_usable) {
        return nullptr;
    }
    return DeviceConfig::LevelInForce(_config.Levels, DeviceConfig::EntityLevel(_pavroEntity.Get()),
                                      _reportedLevel, DeviceName(), EntityIdText());
}

void ResourceExchangerBase::LoadOutputAndOpenSource() {
    int32_t most = 0;  // the most any level holds: the level in force may not be known yet
    for (const ResourceExchangerLevel& level : _config.Levels) {
        most = std::max(most, level.OutputCapacity);
    }
    // With levels holding 10, 25 and 40 the accepted range is 0 to 40, whichever level is in
    // force.
    _outputStorageCount = DeviceSavedState::LoadCountWithin(OutputKey(), 0, most);
    if (InteractionArea* const area = _sourceInteractionArea.Get()) {
        area->Initialize(nullptr, Constants::INTERACTION_COLLECT_RESOURCES_FROM_RESOURCES_SOURCE, this);
    }
}

void ResourceExchangerBase::Interaction(Interactor* /*interactor*/, const std::string& /*interactionType*/) {
    // The taker's side does the work of an interaction.
}

ResourceAmounts ResourceExchangerBase::AvailableResources() const {
    ResourceAmounts available;
    // The output id is listed even when the count is 0.
    available.Set(_config.OutputId, _outputStorageCount);
    return available;
}

std::vector<Engine::Ref<GroundResource>>
ResourceExchangerBase::TakeResources(const ResourceAmounts& resources) {
    // The error text is built only for a request that needs it: takes come several times a second.
    const std::string missing =
        resources.ContainsKey(_config.OutputId)
            ? std::string()
            : fmt::format(
                  "[{0}] [{1}] Tried to take resources but the resource id was not found in the dictionary",
                  DeviceName(), EntityIdText());
    // The callback lowers the count before raising the listeners, so they read the new value, and
    // saves last. A request without the output id also gets here with 0: the listeners are raised
    // and the unchanged count is written.
    return ResourceStock::TakeResources(
        resources, _config.OutputId, _outputStorageCount, _outputStorageGrid.Get(),
        ResourceStock::MissingId::LogErrorAndConfirm, missing, [this](int64_t taken) {
            _outputStorageCount -= taken;
            RaiseSourceResourcesChange();
            SaveOutputStorage();
        });
}

Engine::Transform* ResourceExchangerBase::SourceTransform() const {
    InteractionArea* const area = _sourceInteractionArea.Get();
    return area != nullptr ? area->transform() : nullptr;
}

void ResourceExchangerBase::SaveOutputStorage() const {
    DeviceSavedState::SaveCount(OutputKey(), _outputStorageCount);
}

void ResourceExchangerBase::SetResourcesInOutputGrid() {
    // Saving comes before drawing because ShowStock can throw, for instance for a resource without
    // a template; the count is then already written.
    SaveOutputStorage();
    if (Utils::Grid3D* const grid = _outputStorageGrid.Get()) {
        ResourceStock::ShowStock(*grid, _config.OutputId, _outputStorageCount, transform()->position());
    }
}

void ResourceExchangerBase::RaiseSourceResourcesChange() const {
    if (_onSourceResourcesChange) {
        _onSourceResourcesChange();
    }
}

std::string ResourceExchangerBase::DeviceRefusal(const ResourceExchangerLevel& /*level*/,
                                                 const std::string& /*resourceId*/,
                                                 int64_t /*amount*/) const {
    // An empty text means no objection. A device that keeps no input of its own can leave this and
    // the next two methods as they are, and its exchanges then wait for output room only.
    return {};
}

bool ResourceExchangerBase::HoldsGoods(const std::string& /*resourceId*/, int64_t /*amount*/) const {
    return true;
}

void ResourceExchangerBase::TakeGoods(const std::string& /*resourceId*/, int64_t /*amount*/) {}

// The id and the callback are taken by value because the coroutine outlives the caller's
// statement: its frame needs its own copies across the waits.
Engine::Task<void> ResourceExchangerBase::Exchange(std::string resourceId, int64_t amount,
                                                   std::function<void()> onTransactionStarted) {
    const Engine::CancellationToken token = destroyCancellationToken();
    int64_t                         gain = 0;
    float                           processTime = 0;
    const ResourceExchangerLevel*   checked = nullptr;  // the level the refusals were last checked at
    while (true) {
        // Checked with the level in force; what can never fit at that level is refused rather
        // than waited on for ever. The answer depends on the level only, so a head waiting for
        // output room is checked again only when the level changes.
        const ResourceExchangerLevel* const level = CurrentLevelConfig();
        // A null level never takes this branch, so a device that loses its level while a customer
        // waits goes on to the refusal below. Room and goods are tested again every frame, since
        // takers and deliveries change them without changing the level.
        if (level != nullptr && level == checked) {
            if (_outputStorageCount + gain <= level->OutputCapacity && HoldsGoods(resourceId, amount)) {
                break;
            }
            co_await Engine::NextFrame(token);
            continue;
        }
        checked = level;
        std::string refusal;
        if (level == nullptr) {
            refusal = "the device is not built";
        } else if (amount < 0) {
            refusal = "the amount is negative";
        } else if (const std::optional<int64_t> levelGain = level->Gain(resourceId, amount); !levelGain) {
            // Without a rate there is no gain to wait for, so the exchange ends before any goods
            // are taken.
            refusal = fmt::format("the level has no rate for {0}", resourceId);
        } else if (*levelGain > level->OutputCapacity) {
            refusal = fmt::format("its gain {0} is above the output capacity {1}", *levelGain,
                                  level->OutputCapacity);
        } else {
            refusal = DeviceRefusal(*level, resourceId, amount);
            // The gain and the process time are copied out, so that after the waits nothing is
            // read through this level pointer.
            gain = *levelGain;
            processTime = level->ProcessTime;
        }
        if (!refusal.empty()) {
            Engine::Debug::LogWarningFormat("[{0}] [{1}] Exchange of {2} {3} refused: {4}", DeviceName(),
                                            EntityIdText(), amount, resourceId, refusal);
            co_return;
        }
        // With a capacity of 20 and a gain of 15, the exchange starts at an output of 5 or less. A
        // gain of 25 was refused above, because even an empty output could not take it.
        if (_outputStorageCount + gain <= level->OutputCapacity && HoldsGoods(resourceId, amount)) {
            break;
        }
        co_await Engine::NextFrame(token);
    }

    // The goods leave the input before the callback and the delay, so another exchange running
    // meanwhile cannot count on the same units.
    TakeGoods(resourceId, amount);
    if (onTransactionStarted) {
        onTransactionStarted();
    }
    // A process time of 1.5 becomes 1500; a remaining fraction is cut off by the cast.
    co_await Engine::Delay(static_cast<int64_t>(processTime * 1000.0f), token);

    // The gain of the level in force now; should that level no longer pay for the good, the
    // customer still gets what the exchange started with.
    if (const ResourceExchangerLevel* const level = CurrentLevelConfig()) {
        // If the exchange started with a gain of 10 and an upgrade during the delay makes it 12,
        // then 12 is added.
        if (const std::optional<int64_t> levelGain = level->Gain(resourceId, amount)) {
            gain = *levelGain;
        }
    }
    // The count must be raised before AfterExchange, which draws and saves the output and tells
    // the listeners.
    _outputStorageCount += gain;
    ++_exchangesCompleted;
    AfterExchange();
}

}  // namespace TembuPavro::Arcade
