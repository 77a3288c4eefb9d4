/*
 * Watches counters in the player's save document and completes a skin quest once its counter
 * reaches the target. The shared base reads the counter, listens for the quest's events and tells
 * the cell, while the concrete quests supply key, event names and target. An event is just a
 * prompt to read the counter again; its name and payload are ignored. Initalize registers the
 * listeners but does not test the counter, so its caller has to do that afterwards.
 */
#include "rewards/skins/SkinQuests.h"

#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/skins/SkinBox.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

SkinCounterQuest::SkinCounterQuest(Quorvella::SkinSystem::SkinBox* skinBox, const char* counterKey,
                                   std::vector<const char*> events)
    : _skinBox(skinBox), _counterKey(counterKey), _events(std::move(events)) {}

SkinCounterQuest::~SkinCounterQuest() {
    StopListening();
}

QuorVella::SaveSystem* SkinCounterQuest::SaveSystemOrFind() {
    // Covers a quest that is asked for its counter before Initalize, or that was given a null save
    // system. A failed search is not remembered, so the next call tries again.
    if (_saveSystem == nullptr) {
        if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
            _saveSystem = coordinator->GetSystem<QuorVella::SaveSystem>();
        }
    }
    return _saveSystem.get();
}

int32_t SkinCounterQuest::Counter() {
    const QuorVella::SaveSystem* const saves = SaveSystemOrFind();
    const QuorVella::SavedData* const  document = saves != nullptr ? saves->PlayerData() : nullptr;
    // No document and no stored counter both read as 0, so a target of 0 is met even then.
    if (document == nullptr) {
        return 0;
    }
    const int64_t value = document->FindWholeNumber(_counterKey).value_or(0);
    // A stored 3000000000 reads as 2147483647; a plain cast would turn it negative and an achieved
    // quest would look unfinished.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool SkinCounterQuest::IsQuestCompleted() {
    return Counter() >= Target();
}

Engine::Task<void> SkinCounterQuest::Initalize(std::shared_ptr<QuorVella::SaveSystem> saveSystem) {
    _saveSystem = std::move(saveSystem);
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    // The _bus test keeps a repeated call from registering twice, and a completed quest does not
    // start listening again. A quest without events leaves _bus null.
    if (bus != nullptr && !_events.empty() && _bus == nullptr && !_completed) {
        for (const char* eventType : _events) {
            bus->AddListener(eventType, this);
        }
        _bus = bus;
    }
    co_return;
}

void SkinCounterQuest::StopListening() {
    QuorVella::EventManager* const bus = _bus;
    // Cleared before the removals, so a second call, such as the destructor's after CompleteQuest,
    // returns at once.
    _bus = nullptr;
    // A bus that has been replaced has been freed, and its listeners with it.
    if (bus == nullptr || bus != QuorVella::EventManager::Instance()) {
        return;
    }
    for (const char* eventType : _events) {
        // Caught inside the loop, so one missing registration does not keep the remaining events
        // from being removed.
        try {
            bus->RemoveListener(eventType, this);
        } catch (const QuorVella::NotExistEventException&) {
            // Nothing left to remove for this event.
        }
    }
}

void SkinCounterQuest::CompleteQuest() {
    if (_completed) {
        return;
    }
    // Set, and the listeners dropped, before the cell is told, so a further event can't start a
    // second grant. The flag is never lowered: if the grant fails, this quest object does not try
    // again. When OnEvent leads here, the removal happens while the bus is still delivering, which
    // the bus has to allow.
    _completed = true;
    StopListening();
    if (Quorvella::SkinSystem::SkinBox* const cell = _skinBox.Get()) {
        cell->CompleteQuest();
    }
}

void SkinCounterQuest::OnEvent(std::string_view /*eventType*/, const std::any& /*eventData*/) {
    if (IsQuestCompleted()) {
        CompleteQuest();
    }
}

SkinDeviceUnlockQuest::SkinDeviceUnlockQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target)
    : SkinCounterQuest(skinBox, CounterKey, {"NewMachineOpened"}), _targetDeviceAmount(target) {}

std::string SkinDeviceUnlockQuest::GetQuestDescription() const {
    // fmt::runtime moves the format check from compile time to this call, so a malformed
    // Description would throw fmt::format_error here.
    return fmt::format(fmt::runtime(Description), _targetDeviceAmount);
}

SkinZoneUnlockQuest::SkinZoneUnlockQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target)
    : SkinCounterQuest(skinBox, CounterKey, {"OpenNewZone"}), _targetZoneAmount(target) {}

// Has no events, so it can complete only through the check the cell makes when it is bound. The
// stored target is one above the configured one: 3 needs a counter of 4. The largest int32_t is
// left as it is, since adding 1 would overflow.
SkinMapCompleteQuest::SkinMapCompleteQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target)
    : SkinCounterQuest(skinBox, CounterKey, {}),
      _targetMap(target < std::numeric_limits<int32_t>::max() ? target + 1 : target) {}

// Shows the raised number, so a configured 3 appears as 4 in the text.
std::string SkinMapCompleteQuest::GetQuestDescription() const {
    return fmt::format(fmt::runtime(Description), _targetMap);
}

// Either event prompts a check. As the counter is read and not added to here, getting both for one
// upgrade does not count it twice.
SkinDeviceUpgradeQuest::SkinDeviceUpgradeQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target)
    : SkinCounterQuest(skinBox, CounterKey, {"UpgradeAMachine", "UpgradeMachine"}),
      _targetDeviceAmount(target) {}

std::string SkinDeviceUpgradeQuest::GetQuestDescription() const {
    return fmt::format(fmt::runtime(Description), _targetDeviceAmount);
}

SkinVendingUnlockQuest::SkinVendingUnlockQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target)
    : SkinCounterQuest(skinBox, CounterKey, {"OpenNewVendingMachine"}), _targetVendingAmount(target) {}

std::string SkinVendingUnlockQuest::GetQuestDescription() const {
    return fmt::format(fmt::runtime(Description), _targetVendingAmount);
}
