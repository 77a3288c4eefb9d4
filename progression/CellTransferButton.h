#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/UIEvent.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class Button;
class Fields;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

class EnergyBatteryUI;

// One load button of the battery's panel: it shows the cells it loads and the energy they add.
class CellTransferButton final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("CellTransferButton")

public:
    static constexpr int32_t MaxFlyingIcons = 10;

    void Reflect(Engine::Fields& fields) override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    void Initalize(int32_t cellPower, EnergyBatteryUI* uiHandler);
    void SetButton(int32_t cellAmount);
    // Switched off, the button shows one cell again.
    void SetInteractable(bool state);
    void OnPress();

    int32_t CellAmount() const { return _cellAmount; }
    bool    IsInteractable() const;

    Engine::Ref<Engine::TextLabel> _energyText;
    Engine::Ref<Engine::TextLabel> _cellAmountText;

private:
    int32_t                      _cellAmount = 1;
    int32_t                      _cellPower = 0;
    Engine::Ref<EnergyBatteryUI> _uiHandler;
    Engine::Ref<Engine::Button>  _selfButton;
};

}  // namespace QuorVella
