/*
 * Fills a shop card from a store item and its rewards, and runs the purchase that a tap on the
 * card starts. The chained setters fill the card's parts; PurchaseFlow then takes one tap through
 * network check, ledger sync, kit purchase and the refreshes that follow, telling its host of
 * progress and outcome. The static slot s_purchasing is shared by the cards, so one purchase runs
 * at a time. What goes wrong before the kit has sold the item ends as a failed purchase; what goes
 * wrong afterwards is logged and the purchase still counts as a success.
 */
#include "shop/StoreItem.h"

#include "centre/ui/Countdown.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/InventoryManager.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/Achievement.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/kit/systems/EnergiesSystem.h"
#include "platform/kit/systems/Reward.h"
#include "services/CloudAnalyticsSystem.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/AdsManager.h"
#include "shop/ITransactionProcess.h"
#include "shop/ShopItemContent.h"
#include "shop/ShopPurchaseAnalytics.h"
#include "shop/ShopReport.h"
#include "shop/Store.h"

#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(StoreItem);

// Static, so a tap on one card also sees a purchase started by another. PurchaseSlot sets and
// clears it.
Engine::Ref<StoreItem> StoreItem::s_purchasing;

namespace {

using Quorvella::Systems::Inventory::InventoryManager;

// A global system of the kit's container, or none (no coordinator, or not among its systems).
template <class T>
std::shared_ptr<T> KitSystem() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
}

// For systems a step cannot do without: throws instead of returning null, so callers use the
// result unchecked. AfterPurchase and CreditRushMilestones call it once the item is already
// bought, so PurchaseFlow logs the exception and the purchase stays a success. The name only
// serves the message.
template <class T>
std::shared_ptr<T> RequiredKitSystem(const char* name) {
    std::shared_ptr<T> system = KitSystem<T>();
    if (system == nullptr) {
        throw Engine::InvalidOperationException(
            fmt::format("The store card found no {0}: a purchase refreshes it, so the start-up coordinator "
                        "must build it before the shop sells.",
                        name));
    }
    return system;
}

// Clears the running purchase when the flow that started it ends, however it ends.
class PurchaseSlot {
public:
    PurchaseSlot(Engine::Ref<StoreItem>& slot, StoreItem* card) : _slot(slot), _card(card) {
        _slot.Reset(card);
    }
    // Clears the slot only while it still holds this card, so a slot that has passed to another
    // card is left alone.
    ~PurchaseSlot() {
        if (_slot.Get() == _card) {
            _slot.Reset();
        }
    }
    // Not copyable: a copy's destructor would free the slot while the purchase is still running.
    PurchaseSlot(const PurchaseSlot&) = delete;
    PurchaseSlot& operator=(const PurchaseSlot&) = delete;

private:
    Engine::Ref<StoreItem>& _slot;
    StoreItem*              _card;
};

}  // namespace

void StoreItem::Reflect(Engine::Fields& fields) {
    fields.Field("content", content);
    fields.Field("background", background);
    fields.Field("icon", icon);
    fields.Field("storeNameText", storeNameText);
    fields.Field("descriptionText", descriptionText);
    fields.Field("priceText", priceText);
    fields.Field("itemContent", itemContent);
    fields.Field("countdown", countdown);
    fields.Field("buyButton", buyButton);
    fields.Field("whenPurchased", whenPurchased);
}

void StoreItem::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OnButtonClicked") {
        OnButtonClicked();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("StoreItem on {} has no method '{}' to bind: use OnButtonClicked.",
                        gameObject()->name(), method));
    }
}

// Goes first in the chain: SetPrice reports the stored item's id and sku, and the purchase sends
// the stored id. The host hears of progress and outcome, while the store is used only to hide its
// content during a purchase; either may be null, and the matching steps are then skipped. The
// button's object takes the item's name.
StoreItem* StoreItem::Init(MetaKit::EconomyStoreItem item, ITransactionProcess* transactionProcess,
                           std::string shopName, Store* store) {
    _storeItem = std::move(item);
    _transactionProcess.Reset(transactionProcess);
    _shopName = std::move(shopName);
    _store.Reset(store);
    if (Engine::Button* const button = buyButton.Get()) {
        button->gameObject()->set_name(_storeItem.Name);
    }
    return this;
}

// Like the other setters, skips a part the card's template does not bind and returns the card for
// chaining, so one chain serves templates with different parts.
StoreItem* StoreItem::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* const image = icon.Get()) {
        image->set_sprite(std::move(sprite));
    }
    return this;
}

StoreItem* StoreItem::SetTitle(std::string_view text) {
    if (Engine::TextLabel* const label = storeNameText.Get()) {
        label->SetText(text);
    }
    return this;
}

StoreItem* StoreItem::SetBackground(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* const image = background.Get()) {
        image->set_sprite(std::move(sprite));
    }
    return this;
}

StoreItem* StoreItem::SetDescription(std::string_view text) {
    if (Engine::TextLabel* const label = descriptionText.Get()) {
        label->SetText(text);
    }
    return this;
}

// The kit's MissingPrice marker is never shown: the label gets BuyText instead and the button
// stays usable. The event's last property tells a price asked for before the economy system was
// initialised ("False") from one missing although it was ("True").
StoreItem* StoreItem::SetPrice(std::string_view price) {
    const bool missing = price == MetaKit::EconomySystem::MissingPrice;
    if (Engine::TextLabel* const label = priceText.Get()) {
        label->SetText(missing ? std::string_view(BuyText) : price);
    }
    if (missing) {
        // The store could not price the item: the cloud service hears of it.
        if (const auto cloud = KitSystem<CloudAnalyticsSystem>()) {
            const auto economy = _economySystem.Get();
            cloud
                ->LogEventAsync(
                    "store_cost_failed",
                    {{"id", _storeItem.Id},
                     {"sku", _storeItem.Cost.Sku},
                     {"localizedProductPrice", std::string(price)},
                     {"isEconomySystemInitialized",
                      std::string(economy != nullptr && economy->IsInitialized() ? "True" : "False")}})
                .Forget();
        }
    }
    return this;
}

// On a card without a countdown this does nothing, and the callback is dropped with it. An empty
// callback subscribes nothing.
StoreItem* StoreItem::SetCountDown(Engine::DateTime endTime, Engine::DateTime startTime,
                                   std::function<void()> countdownCompleted) {
    QuorVella::Countdown* const timer = countdown.Get();
    if (timer == nullptr) {
        return this;
    }
    timer->gameObject()->SetActive(true);
    timer->SetTimer(endTime, startTime);
    if (countdownCompleted) {
        timer->CountdownCompleted.Subscribe(std::move(countdownCompleted));
    }
    return this;
}

// Maps a reward to the icon id that Store::ShopIcon looks up. An empty result means the reward has
// no icon, and ListRewardRows then lists no row for it. A new reward therefore needs an entry here
// before cards show it.
std::string_view StoreItem::IconIdOf(RewardKind kind, std::string_view id) {
    switch (kind) {
    case RewardKind::Item:
        return id == "no_ads"           ? "9"
               : id == "robot_helper"   ? "10"
               : id == "gamer_road"     ? "12"
               : id == "first_day_rush" ? "26"
                                        : "";
    case RewardKind::Currency:
        if (id == "gem") {
            return "23";
        }
        if (id == "player_coin") {
            return "25";
        }
        // The seven maps' cash, "cash_map01" to "cash_map07".
        if (id.size() == 10 && id.starts_with("cash_map0") && id[9] >= '1' && id[9] <= '7') {
            return "40";
        }
        return "";
    case RewardKind::EnergyModifier:
        return id == "no_ads_energy" ? "9" : id == "robot_helper_energy" ? "10" : "";
    }
    return "";
}

// Whole hours, rounded down: 86400 seconds give "24h", 5400 give "1h" and 1800 give "0h".
std::string StoreItem::HoursText(int64_t seconds) {
    return fmt::format("{0}h", seconds / 3600);
}

// Returns null, after a warning naming the owner, when the card lacks the template or the
// container; callers must test the row before setting its count. The copy is activated explicitly,
// so an inactive template still yields visible rows.
ShopItemContent* StoreItem::AddRewardRow(const ShopItemContent* rowTemplate, Engine::Transform* rows,
                                         std::string_view iconId, std::string_view owner) {
    if (rowTemplate == nullptr || rows == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "{} has no reward row template or no rows' container; its rewards are not shown.", owner));
        return nullptr;
    }
    ShopItemContent* const row = Engine::Instantiate(rowTemplate, rows);
    row->gameObject()->SetActive(true);
    row->SetIcon(Store::ShopIcon(iconId));
    return row;
}

// Replaces the container's rows with one row per reward that has an icon: items first, then
// currencies, then energy modifiers. Static and told its owner by name, so it can fill a container
// outside a card too. Amounts show the lower bound of each range, so a reward of 5 to 10 reads 5.
void StoreItem::ListRewardRows(const MetaKit::RewardContents& rewards, const ShopItemContent* rowTemplate,
                               Engine::Transform* rows, std::string_view owner) {
    if (rows != nullptr) {
        // Every child goes, not only reward rows, so nothing that must survive a refill may sit in
        // this container. Counting down keeps the remaining indices valid even if a child leaves
        // the list at once.
        for (int i = rows->childCount() - 1; i >= 0; --i) {
            Engine::Destroy(rows->GetChild(i)->gameObject());
        }
    }
    const auto add = [&](RewardKind kind, std::string_view id) -> ShopItemContent* {
        const std::string_view iconId = IconIdOf(kind, id);
        // A reward without an icon is skipped silently here; the warning in AddRewardRow is kept
        // for a badly bound card.
        return iconId.empty() ? nullptr : AddRewardRow(rowTemplate, rows, iconId, owner);
    };
    for (const auto& [id, count] : rewards.Items) {
        if (ShopItemContent* const row = add(RewardKind::Item, id)) {
            row->SetCount(count.Min);
        }
    }
    for (const auto& [id, count] : rewards.Currencies) {
        if (ShopItemContent* const row = add(RewardKind::Currency, id)) {
            row->SetCount(count.Min);
        }
    }
    for (const MetaKit::RewardEnergyModifier& modifier : rewards.EnergyModifiers) {
        if (ShopItemContent* const row = add(RewardKind::EnergyModifier, modifier.Id)) {
            row->SetCount(HoursText(modifier.Duration.Min));
        }
    }
}

ShopItemContent* StoreItem::AddRow(std::string_view iconId) {
    return AddRewardRow(itemContent.Get(), content.Get(), iconId,
                        fmt::format("The store card {}", gameObject()->name()));
}

StoreItem* StoreItem::SetContent(const MetaKit::RewardContents& rewards) {
    ListRewardRows(rewards, itemContent.Get(), content.Get(),
                   fmt::format("The store card {}", gameObject()->name()));
    return this;
}

// Gives every reward the same icon, including those IconIdOf does not know: one item and two
// currencies make three rows with iconIndex. Unlike the overload above it does not clear the
// container, so a second call adds its rows below the first ones.
StoreItem* StoreItem::SetContent(const MetaKit::RewardContents& rewards, std::string_view iconIndex) {
    for (const auto& [id, count] : rewards.Items) {
        if (ShopItemContent* const row = AddRow(iconIndex)) {
            row->SetCount(count.Min);
        }
    }
    for (const auto& [id, count] : rewards.Currencies) {
        if (ShopItemContent* const row = AddRow(iconIndex)) {
            row->SetCount(count.Min);
        }
    }
    for (const MetaKit::RewardEnergyModifier& modifier : rewards.EnergyModifiers) {
        if (ShopItemContent* const row = AddRow(iconIndex)) {
            row->SetCount(HoursText(modifier.Duration.Min));
        }
    }
    return this;
}

bool StoreItem::IsPurchaseRunning() {
    return s_purchasing.Get() != nullptr;
}

void StoreItem::SetBuyButtonInteractable(bool interactable) {
    if (Engine::Button* const button = buyButton.Get()) {
        button->set_interactable(interactable);
    }
}

// Starts the flow without awaiting it, since a UI event has nobody to wait for the result.
// PurchaseFlow therefore has to handle its own errors; what it lets out is the cancellation of a
// destroyed card.
void StoreItem::OnButtonClicked() {
    PurchaseFlow().Forget();
}

// Runs in three stages: checks that may end it without a trace, the sale itself, whose failure
// goes to HandleException, and the follow-up, whose failure is only logged. The line between the
// last two is the return of PurchaseStoreItem: from there the player owns the item, and telling
// him it failed would invite a second payment.
Engine::Task<void> StoreItem::PurchaseFlow() {
    const std::shared_ptr<QuorVella::CheckNetworkSystem> network = KitSystem<QuorVella::CheckNetworkSystem>();
    if (network == nullptr) {
        Engine::Debug::LogWarning("The store card found no CheckNetworkSystem, so it cannot tell whether the "
                                  "device is online; nothing is bought.");
        co_return;
    }
    const bool online = co_await Engine::Owned(this, network->CheckNetworkAndHandleUI());
    // Offline the check shows the no-connection popup; two fingers on the screen are no tap.
    if (!online || Engine::Input::touchCount() >= 2 || IsPurchaseRunning()) {
        co_return;
    }
    // Lives to the end of the coroutine, so on success the slot stays taken through the follow-up
    // and the host's status mark.
    const PurchaseSlot running(s_purchasing, this);
    SetBuyButtonInteractable(false);
    if (ITransactionProcess* const host = Host()) {
        host->SetTransactionProgress(true);
    }
    if (Store* const shop = _store.Get()) {
        shop->SetStoreContent(false);
    }

    // The error is carried out of the handlers and dealt with below, so every kind of failure
    // takes the same path.
    std::exception_ptr failure;
    try {
        // Spending the server has not seen yet goes first: the kit's charge of a soft-currency item
        // then meets the true balance, and no later batch of the ledger overdraws it.
        if (const auto ledger = KitSystem<TembuPavro::Core::PavroSystem>()) {
            // Inside the try on purpose: a sync that throws ends as a failed purchase before the
            // kit is asked to charge anything. Without a ledger system the step is skipped.
            co_await Engine::Owned(this, ledger->SyncAsync(true, false));
        }
        co_await Engine::Owned(this, PurchaseStoreItem());
    } catch (const Engine::TaskCanceledException&) {
        // A cancellation has two meanings here. If the card was destroyed, the flow must end
        // without touching it; if the card still lives, an awaited operation was cancelled, and
        // the player is shown a failure like any other.
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;  // the card went with its listing: nothing of it is left to update
        }
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ++ShopRunFigures::Current().failures;
        // The card stays usable, so the player can try again. HandleException is started and not
        // awaited, so the slot is released without waiting for the failure mark.
        SetBuyButtonInteractable(true);
        HandleException(failure);
        co_return;
    }

    // Recorded before the follow-up, so an error there cannot lose a completed sale from the run's
    // figures or the analytics.
    ShopRunFigures::Current().purchases.push_back({_storeItem.Id, _shopName});
    if (const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get()) {
        ShopPurchaseAnalytics::ReportPurchase(_storeItem, *economy, _shopName,
                                              ShopPurchaseAnalytics::StoreItemProducts);
    }
    try {
        co_await Engine::Owned(this, AfterPurchase());
    } catch (const Engine::TaskCanceledException&) {
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;
        }
        Engine::Debug::LogError(fmt::format("The purchase of {} completed; what follows it was cancelled: {}",
                                            _storeItem.Id,
                                            Engine::Debug::Describe(std::current_exception())));
    } catch (...) {
        // The kit has the purchase: the player got what he paid for, and the host's reload lists
        // the store as the server now has it.
        const std::shared_ptr<MetaKit::SystemsContainer> container =
            MetaKit::MetaKitCoordinator::Instance() != nullptr
                ? MetaKit::MetaKitCoordinator::Instance()->Container()
                : nullptr;
        const std::string text = Engine::Debug::Describe(std::current_exception());
        if (container != nullptr && container->SharedLogger() != nullptr) {
            container->SharedLogger()->Error("Exception was thrown with error: {0}", text);
        } else {
            Engine::Debug::LogError(fmt::format(ErrorFormat, text));
        }
    }
    // Reached after a clean follow-up and after a logged error alike. The progress panel goes
    // before the mark appears. The co_await also has to stand outside the handlers above, as C++
    // does not allow one inside a catch block.
    if (ITransactionProcess* const host = Host()) {
        host->SetTransactionProgress(false);
        co_await Engine::Owned(this, host->SetTransactionStatus(true));
    }
}

// Throws when the economy system is missing; a plain return would be taken by PurchaseFlow as a
// completed sale.
Engine::Task<void> StoreItem::PurchaseStoreItem() {
    const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get();
    if (economy == nullptr) {
        throw Engine::InvalidOperationException(
            "The store card found no EconomySystem: the kit's store sells nothing without it.");
    }
    co_await Engine::Owned(this, economy->PurchaseStoreItemAsync(_storeItem.Id));
}

// Brings the client up to date with a sale the kit has already made. The steps run in order and a
// throw skips the rest: without an EnergiesSystem, for instance, neither ledger nor inventory is
// refreshed here. Put a step that must not be skipped ahead of those that can throw.
Engine::Task<void> StoreItem::AfterPurchase() {
    if (whenPurchased.listenerCount() > 0 || whenPurchased.GetPersistentEventCount() > 0) {
        whenPurchased.Invoke();
    }
    if (_storeItem.Reward.Items.ContainsKey(FirstDayRushItemId)) {
        co_await Engine::Owned(this, CreditRushMilestones());
    }
    const auto economy = RequiredKitSystem<MetaKit::EconomySystem>("EconomySystem");
    co_await Engine::Owned(this, economy->RefreshAsync());
    const auto energies = RequiredKitSystem<MetaKit::EnergiesSystem>("EnergiesSystem");
    co_await Engine::Owned(this, energies->RefreshAsync());
    const auto ledger = RequiredKitSystem<TembuPavro::Core::PavroSystem>("PavroSystem");
    co_await Engine::Owned(this, ledger->RefreshAsync());
    const General::GameManager* const host = General::GameManager::Instance();
    InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    if (inventory == nullptr) {
        throw Engine::InvalidOperationException(
            "The store card found no InventoryManager in the scene's systems, "
            "so the items bought are not refreshed.");
    }
    co_await Engine::Owned(this, inventory->RefreshInventoryAsync());
    // Comes after the refreshes, so the texts are redrawn from the new balances. A scene without a
    // wallet skips it.
    if (QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance()) {
        wallet->UpdateAllResourcesText();
    }
    // The owner properties follow from the rewards of the item just bought, not from the refreshed
    // inventory. They are only ever set to true here.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        if (_storeItem.Reward.Items.ContainsKey(AdsManager::NoAdsItemId)) {
            analytics->SetUserPropertyNoAdsOwner(true);
        }
        if (_storeItem.Reward.Items.ContainsKey(InventoryManager::RobotHelperId)) {
            analytics->SetUserPropertyRobotOwner(true);
        }
    }
}

Engine::Dictionary<std::string, int64_t>
StoreItem::RushMilestoneCounts(const MetaKit::Achievement&                       rush,
                               const std::function<int32_t(const std::string&)>& levelOf) {
    return RushMilestoneCounts(rush, FirstDayRushPurchaseId, FirstDayRushItemId, levelOf);
}

// Builds the progress update for a rush bought late: 1 for the purchase achievement, and 1 for
// each milestone the player has already passed. Milestones not passed are left out, not sent as 0.
// Levels come through levelOf, so the count needs no ledger of its own.
Engine::Dictionary<std::string, int64_t>
StoreItem::RushMilestoneCounts(const MetaKit::Achievement& rush, const std::string& purchaseAchievementId,
                               const std::string&                                achievementId,
                               const std::function<int32_t(const std::string&)>& levelOf) {
    Engine::Dictionary<std::string, int64_t> counts;
    counts.Add(purchaseAchievementId, 1);
    const int milestones = rush.SubAchievements.Count();
    // Ids are built from the count, so milestones must be numbered from 1 without gaps: three of
    // them are looked up as the achievement's id followed by _1, _2 and _3.
    for (int i = 1; i <= milestones; ++i) {
        const std::string              id = fmt::format("{0}_{1}", achievementId, i);
        const MetaKit::SubAchievement& milestone = rush.SubAchievements.At(id);
        const std::string&             entity = milestone.AdditionalProperties.At(MilestoneEntityKey);
        const std::string&             levelText = milestone.AdditionalProperties.At(MilestoneLevelKey);
        int32_t                        milestoneLevel = 0;
        const std::from_chars_result   read =
            std::from_chars(levelText.data(), levelText.data() + levelText.size(), milestoneLevel);
        // Both tests are needed: the error code catches empty text, text without a leading number
        // and values too large for 32 bits, while the end pointer catches trailing characters, as
        // in "12a", which from_chars reads as 12.
        if (read.ec != std::errc() || read.ptr != levelText.data() + levelText.size()) {
            throw Engine::FormatException(
                fmt::format("The rush milestone {} gives the level '{}', which is no "
                            "whole number.",
                            id, levelText));
        }
        // Strictly below: with milestones at levels 5, 10 and 20 and an entity at level 10, only
        // the first is credited. Reaching a milestone's level exactly does not count as having
        // passed it.
        if (milestoneLevel < levelOf(entity)) {
            counts[id] = 1;
        }
    }
    return counts;
}

Engine::Task<void> StoreItem::CreditRushMilestones() {
    const auto achievements = RequiredKitSystem<MetaKit::AchievementsSystem>("AchievementsSystem");
    const auto ledger = RequiredKitSystem<TembuPavro::Core::PavroSystem>("PavroSystem");
    // Points into the vector declared next, so that vector must stay alive and unchanged while
    // rush is used.
    const MetaKit::Achievement*             rush = nullptr;
    const std::vector<MetaKit::Achievement> available =
        achievements->GetAvailableAchievements(FirstDayRushCategory);
    for (const MetaKit::Achievement& achievement : available) {
        if (achievement.Id == FirstDayRushItemId) {
            rush = &achievement;
            break;
        }
    }
    if (rush == nullptr) {
        throw Engine::KeyNotFoundException(fmt::format(
            "The kit has no achievement {} in the category {}: the rush's milestones cannot be credited.",
            FirstDayRushItemId, FirstDayRushCategory));
    }
    // The levels are read from the ledger before the co_await, and all counts go out in a single
    // update. The lambda holds ledger by reference, which is sound because it is called only
    // within this statement.
    Engine::Dictionary<std::string, int64_t> counts =
        RushMilestoneCounts(*rush, [&ledger](const std::string& entityId) {
            return ledger->PavroEntitiesData().At(entityId)->Level;
        });
    co_await Engine::Owned(this, achievements->UpdateAchievementsProgressAsync(std::move(counts)));
}

void StoreItem::HandleException(std::exception_ptr error) {
    HandleExceptionAsync(std::move(error)).Forget();
}

// Logs the error, then has the host drop the progress panel and show the failure mark. The error
// is taken by value, so the coroutine keeps its own hold on it after HandleException has returned.
Engine::Task<void> StoreItem::HandleExceptionAsync(std::exception_ptr error) {
    const MetaKit::MetaKitCoordinator* const         coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::SystemsContainer> container =
        coordinator != nullptr ? coordinator->Container() : nullptr;
    const std::string text = Engine::Debug::Describe(error);
    // The kit's logger is preferred; the engine's log steps in when the coordinator, its container
    // or the logger is absent, so the error is written either way.
    if (container != nullptr && container->SharedLogger() != nullptr) {
        container->SharedLogger()->Error("Exception was thrown with error: {0}", text);
    } else {
        Engine::Debug::LogError(fmt::format(ErrorFormat, text));
    }
    if (ITransactionProcess* const host = Host()) {
        host->SetTransactionProgress(false);
        co_await Engine::Owned(this, host->SetTransactionStatus(false));
    }
}

}  // namespace QuorVella::Scripts::Core::UI
