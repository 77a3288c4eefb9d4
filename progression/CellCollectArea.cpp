#include "progression/CellCollectArea.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "progression/CellProducer.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CellCollectArea);

void CellCollectArea::Reflect(Engine::Fields& fields) {
    Base::Reflect(fields);
    fields.Field("cellProducer", cellProducer);
    fields.Field("time", time);
}

void CellCollectArea::Awake() {
    UIUpdate.Reset(this);
    Base::Awake();
    CellProducer* const producer = cellProducer.Get();
    if (producer == nullptr) {
        return;
    }
    _amountToken =
        producer->OnProducedAmountChange.Subscribe([this](int32_t amount) { OnCellAmountUpdate(amount); });
    _hooked = true;
    if (producer->IsInitalized()) {
        OnCellAmountUpdate(producer->ProducedCellAmount());
        if (producer->CurrentLevel() >= 1) {
            return;
        }
    }
    _upgradeToken = producer->OnUpgrade.Subscribe([this] { OnProducerUpgrade(); });
    _upgradeHooked = true;
    gameObject()->SetActive(false);
}

void CellCollectArea::OnDestroy() {
    CellProducer* const producer = cellProducer.Get();
    if (producer != nullptr && _hooked) {
        producer->OnProducedAmountChange.Unsubscribe(_amountToken);
    }
    if (producer != nullptr && _upgradeHooked) {
        producer->OnUpgrade.Unsubscribe(_upgradeToken);
    }
    _hooked = _upgradeHooked = false;
    Base::OnDestroy();
}

void CellCollectArea::OnProducerUpgrade() {
    if (CellProducer* const producer = cellProducer.Get(); producer != nullptr && _upgradeHooked) {
        producer->OnUpgrade.Unsubscribe(_upgradeToken);
    }
    _upgradeHooked = false;
    gameObject()->SetActive(true);
}

void CellCollectArea::OnCellAmountUpdate(int32_t amount) {
    const bool shown = gameObject()->activeSelf();
    if (amount > 0 && !shown) {
        gameObject()->SetActive(true);
    } else if (amount == 0 && shown) {
        gameObject()->SetActive(false);
    }
}

void CellCollectArea::ResetData() {
    _remainingTime = time;
    cost = time;
    UpdateSlider(0, cost);
}

Engine::Task<void> CellCollectArea::OnComplete() {
    if (CellProducer* const producer = cellProducer.Get()) {
        producer->CollectCells();
    }
    co_return;
}

}  // namespace QuorVella
