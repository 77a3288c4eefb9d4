#pragma once

#include "centre/areas/TimerArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <string>

namespace QuorVella {

class CellProducer;

// The timed area beside the producer: standing on it for `time` seconds takes the stock. It is
// shown while the owned producer holds cells.
class CellCollectArea final : public Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>,
                              public Scripts::Areas::Interfaces::IUIUpdate {
    ENGINE_COMPONENT("CellCollectArea")
    using Base = Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>;

public:
    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    void               ResetData() override;
    Engine::Task<void> OnComplete() override;
    void               UpdateText(std::string /*text*/) override {}
    void UpdateSlider(float value, float maxValue) override { Base::UpdateSlider(value, maxValue); }

    Engine::Ref<CellProducer> cellProducer;
    float                     time = 1;  // seconds

protected:
    float GetCost() override { return time; }

private:
    void OnCellAmountUpdate(int32_t amount);
    void OnProducerUpgrade();

    Engine::SignalToken _amountToken;
    Engine::SignalToken _upgradeToken;
    bool                _hooked = false;
    bool                _upgradeHooked = false;
};

}  // namespace QuorVella
