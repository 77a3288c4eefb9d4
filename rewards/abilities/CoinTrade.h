#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/UIEvent.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Fields;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Core::UI {
class Store;
}  // namespace QuorVella::Scripts::Core::UI

class SkinAndAbilityUIController;

// The coin trade: when the player lacks player coins for an ability step, the ability panel offers
// exactly the shortfall for gems at the remote rate ("PlayerAbilityConfig"'s playerCoinGemValue,
// rounded up). Its button buys them when the gems suffice and otherwise opens the shop at "Gems".
// The panel shows and hides it directly, beside itself; it is not queued. The price is fixed when
// the panel sets it; the gem colour tells whether the gems sufficed when it opened.
//
// The coins are granted only when the ledger took the gems: a refused spend is logged, grants
// nothing and leaves the popup open.
class CoinTrade final : public QuorVella::Scripts::Core::UI::AbstractPopup, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("CoinTrade")

public:
    static constexpr const char* Id = "CoinTrade";
    static constexpr const char* ConfigKey = "PlayerAbilityConfig";
    static constexpr const char* GemsCategory = "Gems";

    void Reflect(Engine::Fields& fields) override;
    // The buy button runs OnClick alone.
    void Awake() override;
    // Scene bindings: "OnClick", "Hide".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The popup's show, then the texts.
    void Show() override;

    // The gems asked for `coins` player coins at `rate` gems a coin: the ceiling of the product,
    // multiplied in 32-bit floating point, held to what a 32-bit count can take (0 at least).
    static int32_t GemPrice(float rate, int32_t coins);

    // Offers `requiredCoin` player coins at the current rate.
    void SetVariables(int32_t requiredCoin);
    // GemPrice at the remote rate; 0 with an error when the remote record is missing.
    int32_t FindRequiredGemAmount();
    // The coins and the price as whole numbers; the price white when the gems suffice, else red.
    void UpdateTexts();
    // Buys the shortfall, or opens the shop at "Gems" when the gems are short.
    void OnClick();

    int32_t RequiredCoin() const { return _requiredCoin; }
    int32_t RequiredGem() const { return _requiredGem; }

    Engine::Ref<SkinAndAbilityUIController>          skinAndAbilityUIController;  // no code reads it
    Engine::Ref<Engine::TextLabel>                   coinText;
    Engine::Ref<Engine::TextLabel>                   gemText;
    Engine::Ref<Engine::Button>                      gemButton;
    Engine::Ref<Engine::Transform>                   backgroundTransform;  // no code reads it
    Engine::Ref<QuorVella::Scripts::Core::UI::Store> store;                // the scene's shop when not set

private:
    int32_t _requiredCoin = 0;
    int32_t _requiredGem = 0;
    bool    _priced = false;  // the rate was known when the price was set
};
