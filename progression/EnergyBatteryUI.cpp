#include "progression/EnergyBatteryUI.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/tween/Tweening.h"
#include "progression/CellTransferButton.h"
#include "progression/EnergyBattery.h"
#include "progression/EnergySystemManager.h"

#include <algorithm>
#include <cmath>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergyBatteryUI);

namespace {

constexpr float PanelSeconds = 0.4f;

}  // namespace

void EnergyBatteryUI::Reflect(Engine::Fields& fields) {
    fields.Field("singleTransferButton", singleTransferButton);
    fields.Field("maxTransferButton", maxTransferButton);
    fields.Field("triggerHandler", triggerHandler);
    fields.Field("UITransform", UITransform);
}

int32_t EnergyBatteryUI::FillCellCount(int32_t cells, float pool, float maxEnergy, int32_t cellPower) {
    if (cellPower <= 0) {
        return std::max(1, cells);
    }
    const float   gap = std::fabs(maxEnergy - pool);
    const int32_t count = gap > static_cast<float>(cells) * static_cast<float>(cellPower)
                              ? cells
                              : static_cast<int32_t>(gap / static_cast<float>(cellPower));
    return std::max(1, count);
}

void EnergyBatteryUI::Initalize(EnergySystemManager* system, EnergyBattery* generator) {
    gameObject()->SetActive(false);
    if (_isInitalized || system == nullptr || generator == nullptr) {
        return;
    }
    _isInitalized = true;
    _energySystem.Reset(system);
    _generator.Reset(generator);
    for (CellTransferButton* const button : {singleTransferButton.Get(), maxTransferButton.Get()}) {
        if (button != nullptr) {
            button->Initalize(system->CellPower(), this);
        }
    }
    _energyToken = system->OnEnergyAmountChange.Subscribe([this](float) { Refresh(); });
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        _cellToken = wallet->OnEnergyCellAmountChange.Subscribe([this](int) { Refresh(); });
    }
    _loadingToken = generator->OnLoadingChange.Subscribe([this](bool) { Refresh(); });
    if (Scripts::Areas::TriggerHandler* const zone = triggerHandler.Get()) {
        _enterToken = zone->OnEnter.Subscribe([this](Engine::Collider* other) { OnZoneEnter(other); });
        _exitToken = zone->OnExit.Subscribe([this](Engine::Collider* other) { OnZoneExit(other); });
    }
    Refresh();
}

void EnergyBatteryUI::OnDestroy() {
    _openAnimation.Kill();
    if (!_isInitalized) {
        return;
    }
    if (EnergySystemManager* const system = _energySystem.Get()) {
        system->OnEnergyAmountChange.Unsubscribe(_energyToken);
    }
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        wallet->OnEnergyCellAmountChange.Unsubscribe(_cellToken);
    }
    if (EnergyBattery* const battery = _generator.Get()) {
        battery->OnLoadingChange.Unsubscribe(_loadingToken);
    }
    if (Scripts::Areas::TriggerHandler* const zone = triggerHandler.Get()) {
        zone->OnEnter.Unsubscribe(_enterToken);
        zone->OnExit.Unsubscribe(_exitToken);
    }
    _isInitalized = false;
}

void EnergyBatteryUI::Refresh() {
    const EnergySystemManager* const system = _energySystem.Get();
    const EnergyBattery* const       battery = _generator.Get();
    const CurrencyManager* const     wallet = CurrencyManager::Instance();
    const int32_t                    cells = wallet != nullptr ? wallet->GetEnergyCellAmount() : 0;
    // Locked while a load runs, so a second press never loads the same cells again.
    const bool                usable = cells > 0 && battery != nullptr && !battery->IsLoading();
    CellTransferButton* const single = singleTransferButton.Get();
    CellTransferButton* const fill = maxTransferButton.Get();
    if (single != nullptr) {
        single->SetInteractable(usable);
        if (usable) {
            single->SetButton(1);
        }
    }
    if (fill != nullptr) {
        fill->SetInteractable(usable);
        if (usable && system != nullptr) {
            fill->SetButton(FillCellCount(cells, system->CurrentEnergyAmount(), system->MaxEnergy(),
                                          system->CellPower()));
        }
    }
}

int32_t EnergyBatteryUI::ExchangeCell(int32_t cellAmount) {
    EnergyBattery* const             battery = _generator.Get();
    const EnergySystemManager* const system = _energySystem.Get();
    if (battery == nullptr || system == nullptr || !battery->ExchangeCell(cellAmount)) {
        return 0;
    }
    return cellAmount * system->CellPower();
}

bool EnergyBatteryUI::IsOpen() const {
    return gameObject()->activeSelf();
}

void EnergyBatteryUI::OnZoneEnter(Engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player")) {
        return;
    }
    _openAnimation.Kill();
    gameObject()->SetActive(true);
    if (Engine::Transform* const panel = UITransform.Get()) {
        panel->set_localScale(glm::vec3(0.0f));
        _openAnimation = Tweening::DOScale(panel, 1.0f, PanelSeconds).SetEase(Tweening::Ease::OutBack);
    }
}

void EnergyBatteryUI::OnZoneExit(Engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player")) {
        return;
    }
    _openAnimation.Kill();
    Engine::Transform* const panel = UITransform.Get();
    if (panel == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    panel->set_localScale(glm::vec3(1.0f));
    _openAnimation = Tweening::DOScale(panel, 0.0f, PanelSeconds)
                         .SetEase(Tweening::Ease::InBack)
                         .OnComplete([this] { gameObject()->SetActive(false); })
                         .SetTarget(this);
}

}  // namespace QuorVella
