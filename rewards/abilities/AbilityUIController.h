#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "rewards/IAlertable.h"
#include "rewards/IRefreshable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class Transform;
}  // namespace Engine

namespace QuorVella {
class SaveSystem;
}  // namespace QuorVella

class CoinTrade;
class SkinAndAbilityAlertHandler;
class SkinAndAbilityUIController;

namespace PlayerAbilitySystem {

class AbilityTextHandler;
class AbilityUI;
class AbilityUpgradeButton;
class PlayerAbilityData;
class PlayerAbilityManager;
class PlayerAbilityRewardAnimation;
class PlayerAbilityUIAnimation;

// The abilities panel of the collections popup: the whole ability path as a column of cards, the
// reached ones lit, and one button that buys the next step with player coins. A step the player
// cannot pay opens the coin trade for the shortfall. A bought step lights its card, changes the
// player's stats (through the manager's broadcast), counts as progress, raises the saved level
// and moves the view to the next card. The host popup shows and hides the panel directly.
//
// A step is applied only when the wallet took its coins: coins spent elsewhere while the view
// scrolls to the card leave everything as it was and give the button back. One purchase runs at
// a time. The panel hears the wallet's coin changes only while it lives and a step is left.
class AbilityUIController final : public QuorVella::Scripts::Core::UI::AbstractPopup,
                                  public ::IRefreshable,
                                  public ::IAlertable,
                                  public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("AbilityUIController")

public:
    static constexpr const char* Id = "Ability";
    static constexpr const char* ConfigKey = "PlayerAbilityConfig";
    static constexpr const char* PlayerAbilityLevelKey = "PlayerAbilityLevel";
    static constexpr float       ScrollSeconds = 0.25f;

    AbilityUIController();
    ~AbilityUIController() override;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;
    // Scene binding: "OnUpgradeClick".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The popup's show, the texts, the opening animation; a coin trade left open closes.
    void Show() override;
    // The popup's hide; a coin trade left open closes.
    void Hide() override;

    // Builds the panel over the remote path ("PlayerAbilityConfig").
    Engine::Task<void> Initialize();
    // Builds the panel over `levels`, once: the cards, the reached ones lit, the texts, the button
    // and the alert.
    Engine::Task<void> Initialize(std::vector<QuorVella::PlayerAbilityLevel> levels);
    bool               IsInitialized() const { return _isInitialized; }

    Engine::Task<void> RefreshAsync() override;
    bool               HasAlert() const override { return _hasAlert; }
    void               SetHasAlert(bool value) override { _hasAlert = value; }
    // Shows or hides the panel's badges, then has the host's badge recompute.
    void SetAlert(bool state) override;

    // The upgrade button: buys the next step, or opens the coin trade for the shortfall.
    void OnUpgradeClick();
    void OnPlayerCoinChange(int amount);

    // 1 plus the steps before `elementNumber` of the same type as `data`.
    static int32_t FindAbilityLevel(int32_t elementNumber, const QuorVella::PlayerAbilityLevel& data,
                                    const std::vector<QuorVella::PlayerAbilityLevel>& abilityLevels);

    // The steps reached: the saved "PlayerAbilityLevel" held to the path.
    int32_t AbilityLevel();
    // The next step to buy; none when the path is complete.
    std::optional<QuorVella::PlayerAbilityLevel> _activeLevel();
    // The card of the next step; none when the path is complete.
    AbilityUI*                                 LastUI() const { return _lastUI.Get(); }
    const std::vector<Engine::Ref<AbilityUI>>& AbilityUIs() const { return _abilityUIs; }
    bool                                       IsUpgrading() const { return _isUpgrading; }
    bool IsListeningToCoins() const { return _coinChange.IsConnected(); }

    Engine::Ref<::SkinAndAbilityUIController>       skinAndAbilityUIController;
    std::vector<std::shared_ptr<PlayerAbilityData>> playerAbilityDatas;
    Engine::Ref<Engine::Transform>                  UIParent;
    Engine::Ref<AbilityUI>                          smallAbilityUIRef;
    Engine::Ref<AbilityUI>                          bigAbilityUIRef;
    Engine::Ref<PlayerAbilityManager>               abilityManager;
    Engine::Ref<PlayerAbilityUIAnimation>           abilityUIAnimation;
    Engine::Ref<PlayerAbilityRewardAnimation>       rewardAnimation;
    Engine::Ref<::CoinTrade>                        coinTrader;
    Engine::Ref<AbilityTextHandler>                 textHandler;
    Engine::Ref<AbilityUpgradeButton>               upgradeButton;
    Engine::Ref<::SkinAndAbilityAlertHandler>       alertHandler;
    std::vector<Engine::Ref<Engine::GameObject>>    alertObjects;

private:
    Engine::Task<void> CreateUIParts();
    void               SetLastUI();
    void               ActivateOnStart();
    void               UpdateButton();
    void               UpdateTexts();
    Engine::Task<void> Upgrade();
    // Gives the button back after a purchase that did not happen.
    void EndUpgrade();
    void SetPlayerAbilityLevel(int32_t value);
    void HideCoinTrade();

    std::vector<QuorVella::PlayerAbilityLevel>                                           _levels;
    std::vector<Engine::Ref<AbilityUI>>                                                  _abilityUIs;
    std::unordered_map<QuorVella::PlayerAbilityType, std::shared_ptr<PlayerAbilityData>> _abilityDatas;
    MetaKit::CachedSystem<QuorVella::SaveSystem>                                         _saveSystem;
    Engine::Ref<AbilityUI>                                                               _lastUI;
    Engine::ScopedSignalConnection _coinChange;  // the wallet's player-coin changes, while a step is left
    bool                           _hasAlert = false;
    bool                           _isInitialized = false;
    bool                           _isUpgrading = false;
};

}  // namespace PlayerAbilitySystem
