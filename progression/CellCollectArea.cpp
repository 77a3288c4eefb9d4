/*
 * Shows the collect area while the producer has cells, and empties the producer when the area's
 * timer completes. The producer's amount signal opens and closes it: OnCellAmountUpdate compares
 * the amount with whether the area is shown and calls Open or Close, which share one tween handle,
 * so a new scaling replaces the running one. Completing the timer calls CollectCells, whose change
 * of the amount to 0 comes back through the same signal and closes the area.
 */
#include "progression/CellCollectArea.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/CellProducer.h"

#include <glm/vec3.hpp>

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
    // A producer initialised before this Awake may have sent its first amount already, so the
    // amount is read directly here. From level 1 on the upgrade hook is not needed.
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

void CellCollectArea::OnDisable() {
    // A hidden area holds no tween: the next opening starts from nothing again.
    _scaleTween.Kill();
    _isClosing = false;
    Base::OnDisable();
}

void CellCollectArea::OnCellAmountUpdate(int32_t amount) {
    // An area scaling out counts as hidden already, so cells that come meanwhile open it again.
    const bool shown = gameObject()->activeSelf() && !_isClosing;
    // Going from 3 to 4 cells while shown does nothing, and neither does a 0 that arrives while
    // scaling out.
    if (amount > 0 && !shown) {
        Open();
    } else if (amount == 0 && shown) {
        Close();
    }
}

void CellCollectArea::Open() {
    Engine::Transform* const area = transform();
    const bool               wasHidden = !gameObject()->activeSelf();
    _scaleTween.Kill();
    _isClosing = false;
    if (wasHidden) {
        // Zeroed before activation, so the area is not seen at its old size first. One caught
        // while closing skips this and grows from its present scale.
        area->set_localScale(glm::vec3(0.0f));
        gameObject()->SetActive(true);
    }
    _scaleTween = Tweening::DOScale(area, 1.0f, ScaleSeconds).SetEase(Tweening::Ease::OutBack);
}

void CellCollectArea::Close() {
    _scaleTween.Kill();
    _isClosing = true;
    // The callback holds a Ref, since the area may be destroyed before the tween ends.
    const Engine::Ref<CellCollectArea> self(this);
    _scaleTween =
        Tweening::DOScale(transform(), 0.0f, ScaleSeconds).SetEase(Tweening::Ease::InBack).OnComplete([self] {
            CellCollectArea* const area = self.Get();
            if (area != nullptr && area->_isClosing) {
                // The handle is dropped first because hiding runs OnDisable, which would otherwise
                // kill the tween inside its own completion.
                area->_scaleTween = {};
                area->_isClosing = false;
                area->gameObject()->SetActive(false);
            }
        });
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
