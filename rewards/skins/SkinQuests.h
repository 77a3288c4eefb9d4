#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "rewards/skins/ISkinQuest.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QuorVella {
class EventManager;
}  // namespace QuorVella

namespace Quorvella::SkinSystem {
class SkinBox;
}  // namespace Quorvella::SkinSystem

// What the five skin quests share: a counter of the player's document (a missing key counts as 0),
// the events raised after it grew, a target and a description. Whatever event arrives, the quest
// re-reads its counter and completes the first time it is at or over the target. The counters
// only grow, so a completed quest stays completed at every later start.
class SkinCounterQuest : public SkinSystem::ISkinQuest, public QuorVella::IEventListener {
public:
    ~SkinCounterQuest() override;

    bool               IsQuestCompleted() override;
    Engine::Task<void> Initalize(std::shared_ptr<QuorVella::SaveSystem> saveSystem) override;
    int32_t            GetCurrentProgress() override { return Counter(); }
    int32_t            GetTargetProgress() const override { return Target(); }
    void               CompleteQuest() override;
    void               StopListening() override;
    void               OnEvent(std::string_view eventType, const std::any& eventData) override;

    bool IsListening() const { return _bus != nullptr; }

protected:
    SkinCounterQuest(Quorvella::SkinSystem::SkinBox* skinBox, const char* counterKey,
                     std::vector<const char*> events);

    // The counter's stored value, 0 when the key is missing.
    int32_t         Counter();
    virtual int32_t Target() const = 0;

private:
    QuorVella::SaveSystem* SaveSystemOrFind();

    Engine::Ref<Quorvella::SkinSystem::SkinBox> _skinBox;
    std::shared_ptr<QuorVella::SaveSystem>      _saveSystem;
    const char*                                 _counterKey;
    std::vector<const char*>                    _events;
    QuorVella::EventManager*                    _bus = nullptr;  // the bus listened on, none when not
    bool                                        _completed = false;
};

// Arcade machines bought, on every map ("NewMachineOpened").
class SkinDeviceUnlockQuest final : public SkinCounterQuest {
public:
    static constexpr const char* CounterKey = "OpenedMachineCount";
    static constexpr const char* Description = "You have to open\n<color=yellow>{0}</color> machines.";

    SkinDeviceUnlockQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target);
    std::string GetQuestDescription() const override;
    int32_t     openedMachineCount() { return Counter(); }

private:
    int32_t Target() const override { return _targetDeviceAmount; }

    int32_t _targetDeviceAmount = 0;
};

// Zones opened, on every map ("OpenNewZone"); the panel shows it as coming.
class SkinZoneUnlockQuest final : public SkinCounterQuest {
public:
    static constexpr const char* CounterKey = "OpenedZoneCount";
    static constexpr const char* Description = "Coming Soon";

    SkinZoneUnlockQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target);
    std::string GetQuestDescription() const override { return Description; }
    int32_t     openedZoneCount() { return Counter(); }

private:
    int32_t Target() const override { return _targetZoneAmount; }

    int32_t _targetZoneAmount = 0;
};

// Distinct maps entered; it hears no event, since entering a map starts a new scene, and is
// decided when its cell starts. Its target is one more than the record's number.
class SkinMapCompleteQuest final : public SkinCounterQuest {
public:
    static constexpr const char* CounterKey = "ReachedMaxMap";
    static constexpr const char* Description = "You have to open <color=yellow>{0}</color> maps.";

    SkinMapCompleteQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target);
    std::string GetQuestDescription() const override;
    int32_t     openedMapCount() { return Counter(); }

private:
    int32_t Target() const override { return _targetMap; }

    int32_t _targetMap = 0;
};

// Machine upgrades, on every map. Besides "UpgradeAMachine", which nothing raises, it hears
// "UpgradeMachine", which the devices raise once the upgrade is counted, so it completes as the
// upgrade happens.
class SkinDeviceUpgradeQuest final : public SkinCounterQuest {
public:
    static constexpr const char* CounterKey = "UpgradedMachineCount";
    static constexpr const char* Description = "You have to upgrade\n<color=yellow>{0}</color> machines.";

    SkinDeviceUpgradeQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target);
    std::string GetQuestDescription() const override;
    int32_t     upgradedMachineCount() { return Counter(); }

private:
    int32_t Target() const override { return _targetDeviceAmount; }

    int32_t _targetDeviceAmount = 0;
};

// Vending machines opened, on every map ("OpenNewVendingMachine").
class SkinVendingUnlockQuest final : public SkinCounterQuest {
public:
    static constexpr const char* CounterKey = "OpenedVendingCount";
    static constexpr const char* Description =
        "You have to open\n<color=yellow>{0}</color> vending machines.";

    SkinVendingUnlockQuest(Quorvella::SkinSystem::SkinBox* skinBox, int32_t target);
    std::string GetQuestDescription() const override;
    int32_t     openedVendingCount() { return Counter(); }

private:
    int32_t Target() const override { return _targetVendingAmount; }

    int32_t _targetVendingAmount = 0;
};
