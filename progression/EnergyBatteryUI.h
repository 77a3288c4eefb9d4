#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Tweener.h"

#include <cstdint>

namespace Engine {
class Collider;
class Fields;
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Areas {
class TriggerHandler;
}  // namespace QuorVella::Scripts::Areas

namespace QuorVella {

class CellTransferButton;
class EnergyBattery;
class EnergySystemManager;

// The panel in front of the battery: a button that loads one cell and one that loads as many as
// fill the pool. It opens while the player stands in its zone.
class EnergyBatteryUI final : public Engine::Behaviour {
    ENGINE_COMPONENT("EnergyBatteryUI")

public:
    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    void Initalize(EnergySystemManager* system, EnergyBattery* generator);
    // Loads through the battery; the energy it adds, 0 when the load was refused.
    int32_t ExchangeCell(int32_t cellAmount);

    // The fill button's cells: all of them when the gap to the maximum is more than they give,
    // else the whole cells the gap needs; never fewer than 1.
    static int32_t FillCellCount(int32_t cells, float pool, float maxEnergy, int32_t cellPower);

    bool IsOpen() const;

    Engine::Ref<CellTransferButton>             singleTransferButton;
    Engine::Ref<CellTransferButton>             maxTransferButton;
    Engine::Ref<Scripts::Areas::TriggerHandler> triggerHandler;
    Engine::Ref<Engine::Transform>              UITransform;

private:
    Tweening::Tweener _openAnimation;  // the panel's running scale tween
    void              Refresh();
    void              OnZoneEnter(Engine::Collider* other);
    void              OnZoneExit(Engine::Collider* other);

    Engine::Ref<EnergyBattery>       _generator;
    Engine::Ref<EnergySystemManager> _energySystem;
    Engine::SignalToken              _energyToken;
    Engine::SignalToken              _cellToken;
    Engine::SignalToken              _enterToken;
    Engine::SignalToken              _exitToken;
    Engine::SignalToken              _loadingToken;
    bool                             _isInitalized = false;
};

}  // namespace QuorVella
