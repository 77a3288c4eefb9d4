#pragma once

#include "centre/devices/Machines.h"
#include "foundation/services/PoolType.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

namespace QuorVella {

class ArcadeMachines;

// The second player place of a two-player arcade machine. A customer plays here too and tokens of
// the main machine's kind fall beside the seat; the seat has no pay area, wear or energy of its
// own and works only while its main machine works. Its own entity's level (which follows the main
// machine's) decides whether it can be used at all.
//
// The seat and its machine are spawned as separate objects of the map, so `mainMachine` is
// usually not set in scene data: when the seat is bound it finds the machine of the entity its
// record names under "follows", takes the machine's mesh data and makes itself that machine's
// second seat.
class SecondSeatArcadeMachines : public Machines {
    ENGINE_COMPONENT("SecondSeatArcadeMachines")

public:
    static constexpr const char* FollowsProperty = "follows";  // the entity id of the main machine

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // The seat is bought and upgraded through its main machine.
    void UpgradeProgress(float /*paidCost*/) override {}
    void Upgrade() override {}

    // Resolves the main machine (when the scene did not set it), takes its mesh data and binds.
    // Without a main machine the seat is bound but never available; the error is logged.
    void Init(TembuPavro::Core::PavroEntity& entity) override;

    // The base rule and the main machine may use its energy and holds some.
    bool IsAvailable() const override;
    // Immediate: by day, when bound, the main machine is not broken and the seat is available, it
    // announces itself to the device queue ("OnArcadeMachineAvailable").
    void CheckMachineStatus() override;

    ArcadeMachines* MainMachine() const { return mainMachine.Get(); }

    // Plays on second seats since the run started.
    static int32_t PlaysThisRun() { return CentreRunCounters::Current().secondSeatPlays; }

protected:
    // The seat has no set-up, offers, banner or purchase effects of its own.
    void Init() override {}
    void BuySituation() override {}
    void UpgradeSituation() override {}
    void OnUpgrade() override {}
    void CheckNewDevicePopup() override {}
    // The token drop of one play; no wear.
    Engine::Task<void> Work(bool isRichCustomer) override;
    // The main machine's tokens at the main machine's pace, beside the seat.
    Engine::Task<void> DropToken(bool isRichCustomer);

    Engine::Ref<ArcadeMachines> mainMachine;

private:
    void ResolveMainMachine(TembuPavro::Core::PavroEntity& entity);
    void DropOneToken(Quorvella::Systems::Pool::PoolType pool, bool airHockey);
    void OnDayStart();

    Engine::SignalToken _dayStartToken;
};

}  // namespace QuorVella
