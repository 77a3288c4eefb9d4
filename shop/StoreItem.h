#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/kit/systems/EconomyStoreItem.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Fields;
class Image;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace MetaKit {
class EconomySystem;
struct Achievement;
struct RewardContents;
}  // namespace MetaKit

namespace QuorVella {
class Countdown;
}  // namespace QuorVella

namespace QuorVella::Scripts::Core::UI {

class ITransactionProcess;
class ShopItemContent;
class Store;

// A store card: one item of the kit's economy store (title, icon, background, description, reward
// rows, price, an optional countdown) whose buy button runs the item's purchase. The purchase is
// the kit's: the kit takes the item's cost and grants its guaranteed rewards; the card then credits
// the first-day rush's milestones when it sold the rush, refreshes every local copy of the
// player's economy and redraws the HUD's counters, and lets its host show the outcome.
//
// A purchase the kit completed is a success whatever follows: a failure of the rush credit or of a
// refresh is logged and left to the host's reload, which lists the store afresh. Only a purchase
// the kit refused or the player cancelled shows the failure mark and gives the buy button back.
// One purchase runs at a time, whichever card started it: a click on any card meanwhile is ignored.
class StoreItem : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("StoreItem")

public:
    static constexpr const char* FirstDayRushItemId = "first_day_rush";
    static constexpr const char* FirstDayRushCategory = "FirstDayRush";
    static constexpr const char* FirstDayRushPurchaseId = "first_day_rush_purhcase";  // spelled so in the kit
    static constexpr const char* MilestoneIdFormat = "first_day_rush_{0}";
    static constexpr const char* MilestoneEntityKey = "progressCompleteEntity";
    static constexpr const char* MilestoneLevelKey = "progressCompleteEntityLevel";
    static constexpr const char* BuyText = "Buy";  // the price text of an item without a price
    static constexpr const char* ErrorFormat = "Exception was thrown with error: {0}";

    void Reflect(Engine::Fields& fields) override;
    // Scene binding: "OnButtonClicked" (the buy button).
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // Keeps the item, its host, the listing's name and the listing shop (none for a card without
    // one), and renames the buy button's object to the item's name, so that the button's clicks
    // report the item.
    virtual StoreItem* Init(MetaKit::EconomyStoreItem item, ITransactionProcess* transactionProcess,
                            std::string shopName, Store* store);

    StoreItem* SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    StoreItem* SetTitle(std::string_view text);
    StoreItem* SetBackground(std::shared_ptr<Engine::Sprite> sprite);
    StoreItem* SetDescription(std::string_view text);
    // The price text; a missing price ("???") reads "Buy" and the item can still be bought.
    StoreItem* SetPrice(std::string_view price);
    // Shows the countdown and starts it; `countdownCompleted`, when given, runs when it ends.
    StoreItem* SetCountDown(Engine::DateTime endTime, Engine::DateTime startTime,
                            std::function<void()> countdownCompleted = {});
    // Replaces the rows with one per reward that has a shop icon (the table of IconIdOf): the
    // inventory items, then the currencies, then the energy modifiers (their hours as "24h").
    StoreItem* SetContent(const MetaKit::RewardContents& rewards);
    // Adds a row for every reward, each with the shop icon `iconIndex`, keeping the rows there.
    StoreItem* SetContent(const MetaKit::RewardContents& rewards, std::string_view iconIndex);

    // The purchase flow; started by the click and not awaited.
    void OnButtonClicked();
    // The kit's store purchase of the item.
    Engine::Task<void> PurchaseStoreItem();
    // The failure step: the error in the kit's log, the host's panel off and its failure mark.
    void HandleException(std::exception_ptr error);

    // The shop icon id of a reward with one icon per reward: inventory items "no_ads" "9",
    // "robot_helper" "10", "gamer_road" "12", "first_day_rush" "26"; currencies "gem" "23",
    // "player_coin" "25", "cash_map01" to "cash_map07" "40"; energy modifiers "no_ads_energy" "9",
    // "robot_helper_energy" "10". Empty for any other id: that reward gets no row.
    enum class RewardKind { Item, Currency, EnergyModifier };
    static std::string_view IconIdOf(RewardKind kind, std::string_view id);
    // The hours an energy modifier's row shows: whole hours, rounded down ("24h", "1h").
    static std::string HoursText(int64_t seconds);
    // Replaces the rows under `rows` with one copy of `rowTemplate` per reward that has a shop icon,
    // in SetContent's order; `owner` names the card in the warning logged when the template or the
    // container is missing (no rows then).
    static void ListRewardRows(const MetaKit::RewardContents& rewards, const ShopItemContent* rowTemplate,
                               Engine::Transform* rows, std::string_view owner);
    // One copy of `rowTemplate` under `rows`, active, with the shop icon `iconId`; null, with the
    // warning naming `owner`, when either is missing.
    static ShopItemContent* AddRewardRow(const ShopItemContent* rowTemplate, Engine::Transform* rows,
                                         std::string_view iconId, std::string_view owner);
    // The first-day rush's milestones the purchase credits: its purchase achievement, and each
    // milestone "first_day_rush_<i>" whose entity ("progressCompleteEntity") stands above the
    // milestone's level ("progressCompleteEntityLevel"; an entity at that level is not credited).
    // Throws KeyNotFoundException for a milestone or entity that does not exist and
    // FormatException for a level that is no whole number.
    static Engine::Dictionary<std::string, int64_t>
    RushMilestoneCounts(const MetaKit::Achievement&                       rush,
                        const std::function<int32_t(const std::string&)>& levelOf);
    // The same credit for a rush card with ids of its own: `purchaseAchievementId` and each
    // milestone "<achievementId>_<i>".
    static Engine::Dictionary<std::string, int64_t>
    RushMilestoneCounts(const MetaKit::Achievement& rush, const std::string& purchaseAchievementId,
                        const std::string&                                achievementId,
                        const std::function<int32_t(const std::string&)>& levelOf);

    // Whether some card's purchase is running now.
    static bool IsPurchaseRunning();

    const MetaKit::EconomyStoreItem& Item() const { return _storeItem; }
    const std::string&               ShopName() const { return _shopName; }

    Engine::Ref<Engine::Transform>    content;  // the rows' container
    Engine::Ref<Engine::Image>        background;
    Engine::Ref<Engine::Image>        icon;
    Engine::Ref<Engine::TextLabel>    storeNameText;
    Engine::Ref<Engine::TextLabel>    descriptionText;
    Engine::Ref<Engine::TextLabel>    priceText;
    Engine::Ref<ShopItemContent>      itemContent;  // the row template
    Engine::Ref<QuorVella::Countdown> countdown;    // hidden until a countdown is set
    Engine::Ref<Engine::Button>       buyButton;
    Engine::UIEvent<>                 whenPurchased;  // after a successful purchase; bound in the scene

private:
    Engine::Task<void> PurchaseFlow();
    // Steps 7 to 12 of a completed purchase: the hook, the rush credit, the refreshes, the HUD.
    Engine::Task<void> AfterPurchase();
    Engine::Task<void> CreditRushMilestones();
    Engine::Task<void> HandleExceptionAsync(std::exception_ptr error);
    // A copy of the row template under `content`, with the shop icon `iconId`.
    ShopItemContent* AddRow(std::string_view iconId);
    void             SetBuyButtonInteractable(bool interactable);
    // The host, when it still exists.
    ITransactionProcess* Host() const { return _transactionProcess.Get(); }

    static Engine::Ref<StoreItem> s_purchasing;  // the card whose purchase runs, or none

    Engine::Ref<Store>                            _store;
    std::string                                   _shopName;
    Engine::Ref<ITransactionProcess>              _transactionProcess;
    MetaKit::EconomyStoreItem                     _storeItem;
    MetaKit::CachedSystem<MetaKit::EconomySystem> _economySystem;
};

}  // namespace QuorVella::Scripts::Core::UI
