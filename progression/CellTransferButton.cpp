/*
 * Drives one load button of the battery's panel. The panel first passes itself and the energy per
 * cell to Initalize, then sets the amount with SetButton; a press hands that amount to the panel's
 * ExchangeCell and shows the energy it returns as icons flying to the HUD.
 */
#include "progression/CellTransferButton.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/EnergyBattery.h"
#include "progression/EnergyBatteryUI.h"
#include "progression/HudFlights.h"
#include "tutorials/TutorialSteps.h"

#include <algorithm>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CellTransferButton);

void CellTransferButton::Reflect(Engine::Fields& fields) {
    fields.Field("_energyText", _energyText);
    fields.Field("_cellAmountText", _cellAmountText);
}

void CellTransferButton::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OnPress") {
        OnPress();
    }
}

// Needed before the other calls: until the button and the panel are known, IsInteractable is false
// and a press does nothing. SetButton multiplies by the power stored here.
void CellTransferButton::Initalize(int32_t cellPower, EnergyBatteryUI* uiHandler) {
    _selfButton.Reset(gameObject()->GetComponent<Engine::Button>());
    _cellPower = cellPower;
    _uiHandler.Reset(uiHandler);
}

void CellTransferButton::SetButton(int32_t cellAmount) {
    _cellAmount = cellAmount;
    if (Engine::TextLabel* const energy = _energyText.Get()) {
        // Widened before multiplying, so a large amount can't overflow 32 bits; 5 cells of power
        // 20 show 100.
        energy->SetText(std::to_string(static_cast<int64_t>(cellAmount) * _cellPower));
    }
    if (Engine::TextLabel* const cells = _cellAmountText.Get()) {
        cells->SetText(std::to_string(cellAmount));
    }
}

void CellTransferButton::SetInteractable(bool state) {
    if (Engine::Button* const button = _selfButton.Get()) {
        button->set_interactable(state);
    }
    if (!state) {
        SetButton(1);
    }
}

bool CellTransferButton::IsInteractable() const {
    const Engine::Button* const button = _selfButton.Get();
    return button != nullptr && button->interactable();
}

void CellTransferButton::OnPress() {
    EnergyBatteryUI* const panel = _uiHandler.Get();
    // Checked here as well, so a direct call to OnPress obeys the switched-off state too.
    if (panel == nullptr || !IsInteractable()) {
        return;
    }
    const int32_t energy = panel->ExchangeCell(_cellAmount);
    // One icon per unit of energy up to the limit: 4 units send 4 icons, 250 send 10.
    FlyIconsToHud(transform()->position(), &General::GameAssets::EnergySliderTransform,
                  Quorvella::Systems::Pool::PoolType::EnergyUIIcon, std::min(energy, MaxFlyingIcons), 2.0f,
                  1.0f);
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const sounds = host->GetSystem<Quorvella::Systems::Sound::SoundManager>()) {
            sounds->PlaySound("ButtonClick", 0.05f);
        }
    }
    Quorvella::Tutorial::CompletePendingTutorial(EnergyBattery::ManuallyFillEnergyCellsId);
}

}  // namespace QuorVella
