#pragma once

#include "centre/devices/Machines.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

namespace Engine {
class Image;
class Transform;
}  // namespace Engine

namespace QuorVella {

// A device that serves a customer for its level's serve time and then pays the level's output
// straight into the wallet as cash, with a punch of its model and three floating money signs. It
// is bought and upgraded like an arcade machine, never breaks and uses no energy. While free by
// day it lists itself with the scene's ServiceStatus ("OnVendingMachineAvailable"), where
// customers who have played take it from.
class VendingMachines : public Machines {
    ENGINE_COMPONENT("VendingMachines")

public:
    static constexpr const char* OnVendingMachineAvailableEvent = "OnVendingMachineAvailable";
    static constexpr const char* OpenNewVendingMachineEvent = "OpenNewVendingMachine";
    static constexpr const char* UpgradeMachineEvent = "UpgradeMachine";  // payload: Machines*
    static constexpr const char* OpenedVendingCountKey = "OpenedVendingCount";
    static constexpr int32_t     MoneySignCount = 3;
    static constexpr int64_t     MoneySignIntervalMs = 200;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // Re-evaluates what the machine offers; waits until it is bound (in steps of 100 ms).
    void CheckMachineStatus() override;

    // Pays the level's output as cash of the map, punches the model and floats three money signs
    // 200 ms apart.
    Engine::Task<void> GiveMoney();
    // One floating money sign under moneyParent; nothing without a template.
    Engine::Task<void> MoneyAnimation();

    // Vending machines bought in every map (player data); a first read stamps 0.
    int32_t TotalOpenedVendingAllMaps() const;

    // The banner's rate: 60 / (processTime / 10) in whole numbers; 0 for a serve time below 10 s.
    static int32_t CashPerMinute(int32_t processTime);

    // Cash paid by vending machines since the run started.
    static int64_t CashPaidThisRun() { return CentreRunCounters::Current().vendingCash; }

    Engine::Ref<Engine::Image>     moneyObj;     // the money sign template
    Engine::Ref<Engine::Transform> moneyParent;  // where the signs float

protected:
    void               Init() override;
    Engine::Task<void> Work(bool isRichCustomer) override;
    void               CheckNewDevicePopup() override;
    void               OnUpgrade() override;

private:
    Engine::Task<void> CheckMachineStatusAsync();
    Engine::Task<void> MoneyAnimationAsync();
    void               OnDayStart();
    void               OnNightStart();

    Engine::SignalToken _dayStartToken;
    Engine::SignalToken _nightStartToken;
};

}  // namespace QuorVella
