#pragma once

#include "centre/areas/TimerArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <string>

namespace QuorVella {

class CellProducer;

// The timed area beside the producer: standing on it for `time` seconds takes the stock. It is
// shown while the owned producer holds cells, scaling in when the first cells come and out when
// the stock is taken.
class CellCollectArea final : public Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>,
                              public Scripts::Areas::Interfaces::IUIUpdate {
    ENGINE_COMPONENT("CellCollectArea")
    using Base = Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>;

public:
    void                   Reflect(Engine::Fields& fields) override;
    static constexpr float ScaleSeconds = 0.5f;  // the scale in and the scale out

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void               ResetData() override;
    Engine::Task<void> OnComplete() override;
    void               UpdateText(std::string /*text*/) override {}
    void UpdateSlider(float value, float maxValue) override { Base::UpdateSlider(value, maxValue); }

    Engine::Ref<CellProducer> cellProducer;
    float                     time = 1;  // seconds

    // The running scale in or out, none once it ended.
    const Tweening::Tween& ScaleTween() const { return _scaleTween; }

protected:
    float GetCost() override { return time; }

private:
    void OnCellAmountUpdate(int32_t amount);
    void OnProducerUpgrade();
    // Shows the area and scales it to 1 (ease out-back); from nothing when it was hidden.
    void Open();
    // Scales the area to nothing (ease in-back), then hides it.
    void Close();

    Engine::SignalToken _amountToken;
    Engine::SignalToken _upgradeToken;
    bool                _hooked = false;
    bool                _upgradeHooked = false;
    Tweening::Tween     _scaleTween;
    bool                _isClosing = false;  // scaling out, to be hidden when the tween ends
};

}  // namespace QuorVella
