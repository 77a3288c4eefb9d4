/*
 * Shows the kit's store as cards under category bars. Each show runs ShowFlow: the inventory is
 * refreshed until that has worked once, then SetStoreItems empties the content, refreshes the
 * economy, builds the bars and lets ListStoreItems sort, group and place the cards.
 * SetTransactionStatus runs the listing again after a transaction. Listings wait in several places
 * and can overlap, so `_listings` numbers them and an outdated one gives up after its waits.
 * `_targetCategory` carries a requested category through the show to the scroll at its end.
 */
#include "shop/Store.h"

#include "foundation/animation/Animations.h"
#include "foundation/animation/IconData.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/InventoryManager.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/layout/VerticalLayoutGroup.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/tween/UiShortcuts.h"
#include "shop/AdsManager.h"
#include "shop/ShopCategory.h"
#include "shop/ShopReport.h"
#include "shop/StoreItem.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(Store);

namespace {

using QuorVella::Systems::Haptic::HapticSystem;
using QuorVella::Systems::Haptic::HapticType;
using Quorvella::Systems::Inventory::InventoryManager;

InventoryManager* SceneInventory() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
}

// For the steps that cannot go on without an inventory. CreateStoreItems uses SceneInventory()
// instead and treats a missing inventory as nothing owned.
InventoryManager& RequiredInventory() {
    InventoryManager* const inventory = SceneInventory();
    if (inventory == nullptr) {
        throw Engine::InvalidOperationException(
            "The shop found no InventoryManager in the scene's systems: it lists what the player does not "
            "own, so the scene's host must hold one.");
    }
    return *inventory;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal with three iterators would read past the end
    // of a shorter `b`. Only the letters A to Z are folded: "Gems" equals "GEMS", while accented
    // letters must match byte for byte.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

bool GrantsEnergyModifier(const MetaKit::EconomyStoreItem& item, std::string_view energyId) {
    return std::any_of(
        item.Reward.EnergyModifiers.begin(), item.Reward.EnergyModifiers.end(),
        [energyId](const MetaKit::RewardEnergyModifier& modifier) { return modifier.Id == energyId; });
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(active);
    }
}

}  // namespace

void Store::ShowSceneShop(std::string_view category, Store* preferred) {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    // The caller's own shop wins; the scene's shop is the fallback.
    Store* const shop = preferred != nullptr ? preferred : assets != nullptr ? assets->Store.Get() : nullptr;
    if (shop == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "The scene has no shop (GameAssets' Store), so the shop at '{}' does not open.", category));
        return;
    }
    shop->SetTargetCategoryAndShowShop(std::string(category));
}

std::shared_ptr<Engine::Sprite> Store::ShopIcon(std::string_view id) {
    const General::GameManager* const host = General::GameManager::Instance();
    const IconData* const             icons = host != nullptr ? host->ShopIcons.get() : nullptr;
    if (icons == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "The scene's host has no shop icons (GameManager's ShopIcons); the shop's icon {} is left empty.",
            id));
        return nullptr;
    }
    return icons->GetIcon(id);
}

void Store::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("storeContent", storeContent);
    fields.Field("transactionSuccess", transactionSuccess);
    fields.Field("transactionFailed", transactionFailed);
    fields.Field("transactionProgress", transactionProgress);
    fields.Field("closeButton", closeButton);
    fields.Field("noAdsButton", noAdsButton);
    fields.Field("categoryBar", categoryBar);
    fields.Field("templates", templates);
    fields.Field("scrollRect", scrollRect);
}

void Store::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "StoreCloseButton") {
        ButtonSoundPlay();
        TriggerHide();
    } else if (method == "OpenShop") {
        ButtonSoundPlay();
        TriggerShow();
    } else if (method == "ActiveCloseButton") {
        ActiveCloseButton();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("Store has no method '{}' to bind: use StoreCloseButton, OpenShop "
                        "or ActiveCloseButton.",
                        method));
    }
}

void Store::Show() {
    // Counted before the listing starts, so a show whose listing fails still counts.
    ++ShopRunFigures::Current().shows;
    AbstractPopup::Show();
    // The listing runs on after Show() returns, so the popup can be up before its cards are.
    ShowFlow().Forget();
}

Engine::Task<void> Store::ShowFlow() {
    co_await Engine::Owned(this, InitializeAsync());
    // Read after the first await and right before SetStoreItems, which adds 1. With 4 here, this
    // listing is number 5; finding 6 afterwards means a newer one has started and will show the
    // content itself.
    const uint64_t before = _listings;
    co_await Engine::Owned(this, SetStoreItems());
    // A listing that started meanwhile shows the content when it is done.
    if (_listings == before + 1) {
        SetStoreContent(true);
    }
    // On a shop that was hidden meanwhile no scroll starts, and the target stays stored for the
    // next show.
    if (!_targetCategory.empty() && isActiveAndEnabled()) {
        StartCoroutine(ScrollToCategory(_targetCategory));
    }
    ShopButtonEvent();
}

void Store::Hide() {
    AbstractPopup::Hide();
    // Switched off with the popup, so the next show does not start with the old cards; the content
    // comes back when a listing is done.
    SetStoreContent(false);
}

Engine::Task<void> Store::InitializeAsync() {
    if (_isInitalized) {
        co_return;
    }
    co_await Engine::Owned(this, RequiredInventory().RefreshInventoryAsync());
    // Set only after the refresh has finished, so a refresh that throws is tried again at the next
    // show.
    _isInitalized = true;
}

void Store::SetTargetCategoryAndShowShop(std::string category) {
    // Stored before the show is triggered, because ShowFlow reads it once the listing is done.
    _targetCategory = std::move(category);
    TriggerShow();
}

void Store::SetStoreContent(bool state) {
    if (Engine::Transform* const content = storeContent.Get()) {
        content->gameObject()->SetActive(state);
    }
}

void Store::SetTransactionProgress(bool state) {
    SetActive(transactionProgress, state);
}

void Store::ShowStatus(bool success) {
    // Both marks are set each time, so a new result replaces the mark of the one before.
    SetActive(transactionSuccess, success);
    SetActive(transactionFailed, !success);
    const General::GameManager* const host = General::GameManager::Instance();
    if (HapticSystem* const haptics = host != nullptr ? host->GetSystem<HapticSystem>() : nullptr) {
        haptics->Play(success ? HapticType::Success : HapticType::Failure);
    }
}

// The result mark stays for StatusMarkMs, then both marks go and the store is listed again, since
// a purchase can change what the player owns. The reload also follows a failed transaction.
Engine::Task<void> Store::SetTransactionStatus(bool success) {
    ShowStatus(success);
    co_await Engine::Owned(this, Engine::Delay(StatusMarkMs));
    SetActive(transactionSuccess, false);
    SetActive(transactionFailed, false);
    co_await Engine::Owned(this, Initialize());
}

// The reload after a transaction. Unlike ShowFlow it asks for the network first, and it ends by
// bringing the no-ads button up to date.
Engine::Task<void> Store::Initialize() {
    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<CheckNetworkSystem> network =
        coordinator != nullptr ? coordinator->GetSystem<CheckNetworkSystem>() : nullptr;
    if (network == nullptr) {
        throw Engine::InvalidOperationException(
            "The shop found no CheckNetworkSystem: it lists the store only online.");
    }
    const bool online = co_await Engine::Owned(this, network->CheckNetworkAndHandleUI());
    if (!online) {
        co_return;  // the no-connection popup shows; the content waits for the next show
    }
    // Hidden only once the network is confirmed, so the early return above leaves the content as
    // it was. LoadStoreItems turns it on again.
    SetStoreContent(false);
    co_await Engine::Owned(this, LoadStoreItems());
    co_await Engine::Owned(this, CheckNoAdsButton());
}

Engine::Task<void> Store::LoadStoreItems() {
    const uint64_t before = _listings;
    co_await Engine::Owned(this, SetStoreItems());
    // The same test as in ShowFlow: if a newer listing has begun, that one shows the content.
    if (_listings == before + 1) {
        SetStoreContent(true);
    }
}

Engine::Task<void> Store::CheckNoAdsButton() {
    InventoryManager& inventory = RequiredInventory();
    co_await Engine::Owned(this, inventory.RefreshInventoryAsync());
    // The inventory is looked up again instead of reusing the reference from before the await, as
    // the scene's systems may have changed in between. The button is only ever hidden here;
    // nothing in this method brings it back.
    if (RequiredInventory().HasItem(AdsManager::NoAdsItemId)) {
        SetActive(noAdsButton, false);
    }
}

void Store::ShopButtonEvent() {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(AdsManager::OpenShopButtonEvent, std::any());
    }
}

void Store::SetCloseButtonVisible(float targetValue, float duration, Tweening::Ease ease,
                                  std::function<void()> onComplete) {
    const Engine::GameObject* const button = closeButton.Get();
    Engine::Image* const image = button != nullptr ? button->GetComponent<Engine::Image>() : nullptr;
    // Without a button, or without an image on it, nothing fades and `onComplete` is not called.
    if (image == nullptr) {
        Engine::Debug::LogWarning("The shop's close button has no image to fade.");
        return;
    }
    Extensions::Animations::ImageFadeAnimation(image, targetValue, duration, ease, 0.0f,
                                               std::move(onComplete));
}

void Store::ActiveCloseButton() {
    SetCloseButtonVisible(1.0f, 0.1f, Tweening::Ease::InOutSine);
}

// Replaces everything under storeContent with a fresh listing. It returns quietly when a newer
// listing overtakes it, so a caller that shows the content afterwards has to compare `_listings`
// itself.
Engine::Task<void> Store::SetStoreItems() {
    const uint64_t     listing = ++_listings;
    Engine::Transform* content = storeContent.Get();
    if (content == nullptr) {
        throw Engine::InvalidOperationException("The shop has no storeContent to list the store in.");
    }
    // Counting down keeps the remaining indices valid even if a child leaves the list as soon as
    // it is destroyed.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        Engine::Destroy(content->GetChild(i)->gameObject());
    }
    // The bars just destroyed go at the end of this frame, before the new ones come.
    co_await Engine::Owned(this, Engine::Yield());
    // A newer listing has cleared the content and will fill it; going on here would list the store
    // twice.
    if (listing != _listings) {
        co_return;
    }
    const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get();
    if (economy == nullptr) {
        throw Engine::InvalidOperationException(
            "The shop found no EconomySystem: there is no store to list.");
    }
    co_await Engine::Owned(this, economy->RefreshAsync());
    // The refresh is another wait in which a newer listing can begin, so the number is checked
    // again before anything is built.
    if (listing != _listings) {
        co_return;
    }
    // No await lies between building the bars and placing the cards, so no other listing can clear
    // the content halfway.
    ListStoreItems(economy->StoreItems(), CreateCategories());
}

// Accepts a value only when the whole text is a number that fits 32 bits: "12" gives 12 and "-3"
// gives -3, while "12a", " 12", "+12", an empty text and "3000000000" give nothing.
std::optional<int32_t> Store::IntegerProperty(const MetaKit::EconomyStoreItem& item, const std::string& key) {
    const std::string* const text = item.AdditionalProperties.Find(key);
    if (text == nullptr) {
        return std::nullopt;
    }
    int32_t                      value = 0;
    const std::from_chars_result read = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character it cannot use and still reports success for "12a";
    // comparing the end pointer is what rejects the rest of the text.
    if (text->empty() || read.ec != std::errc() || read.ptr != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

// A product counts as owned when the player holds one of four special items and the product grants
// that same item, whatever else is in it. A bundle of no-ads and gems is therefore left out for a
// player who already has no-ads, while a product with gems alone is never owned.
bool Store::IsOwned(const MetaKit::EconomyStoreItem&               item,
                    const std::function<bool(const std::string&)>& hasItem) {
    const auto& items = item.Reward.Items;
    // No-ads, like the robot helper below, can also be granted through an energy modifier, so a
    // product that carries just the modifier is recognised too.
    if (hasItem(InventoryManager::NoAdsId) &&
        (items.ContainsKey(InventoryManager::NoAdsId) || GrantsEnergyModifier(item, "no_ads_energy"))) {
        return true;
    }
    if (hasItem(InventoryManager::RobotHelperId) && (items.ContainsKey(InventoryManager::RobotHelperId) ||
                                                     GrantsEnergyModifier(item, "robot_helper_energy"))) {
        return true;
    }
    if (hasItem(InventoryManager::GamerRoadId) && items.ContainsKey(InventoryManager::GamerRoadId)) {
        return true;
    }
    return hasItem(InventoryManager::FirstDayRushId) && items.ContainsKey(InventoryManager::FirstDayRushId);
}

// Chooses between two ways of listing: a map means that only its categories are listed, and no
// value means that ListStoreItems makes a bar for each category it meets.
std::optional<Store::CategoryMap> Store::CreateCategories() {
    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
    if (remote == nullptr) {
        Engine::Debug::LogWarning(
            "The shop found no RemoteConfigSystem; it lists every category under a bar of its own.");
        return std::nullopt;
    }
    const std::optional<RCData<ShopCategoriesConfig>> record =
        remote->GetData<ShopCategoriesConfig>(CategoriesKey);
    // The pointer refers to the local `record`, which outlives the call; a missing record is
    // passed as null.
    return BuildCategories(record ? &*record : nullptr);
}

std::optional<Store::CategoryMap> Store::BuildCategories(const RCData<ShopCategoriesConfig>* record) {
    // No value and an empty map differ: a missing or disabled record lists every category, while
    // an enabled record without categories yields an empty map, and ListStoreItems then drops each
    // item.
    if (record == nullptr || !record->isEnabled) {
        return std::nullopt;
    }
    const ShopCategory* const barTemplate = categoryBar.Get();
    Engine::Transform* const  content = storeContent.Get();
    if (barTemplate == nullptr || content == nullptr) {
        throw Engine::InvalidOperationException(
            "The shop needs its categoryBar template and its storeContent to "
            "build the category bars.");
    }
    using Entry = std::pair<const std::string*, const ShopCategoriesConfig::CategoryData*>;
    // Pointers into the record, so sorting moves no configuration data. They hold because the
    // record stays unchanged during this call.
    std::vector<Entry> entries;
    for (const auto& [title, data] : record->data.config) {
        entries.emplace_back(&title, &data);
    }
    // The bars are created in ascending `order`, which makes it their order under the content.
    // Equal values keep the sequence of the configuration.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.second->order < b.second->order; });
    CategoryMap categories;
    for (const auto& [title, data] : entries) {
        ShopCategory* const bar = Engine::Instantiate(barTemplate, content);
        // A copy of an inactive template would be inactive as well, so the bar is switched on
        // explicitly.
        bar->gameObject()->SetActive(true);
        bar->SetTitle(*title)->SetLabelVisiblity(data->isVisible);
        CreateCategoryLayout(bar->gameObject(), *data);
        // Keyed by title: ListStoreItems finds the bar of an item by the item's Category, so the
        // configured titles have to match the store's categories.
        categories.TryAdd(*title, Engine::Ref<Engine::Transform>(bar->transform()));
    }
    return categories;
}

// Filters, sorts and groups the items before creating any card. `items` must stay unchanged during
// the call, because the steps below pass pointers into it.
void Store::ListStoreItems(const std::vector<MetaKit::EconomyStoreItem>& items,
                           std::optional<CategoryMap>                    categories) {
    // The items the listing can place, with their order; a category no bar names is never listed.
    using Ordered = std::pair<const MetaKit::EconomyStoreItem*, int32_t>;
    std::vector<Ordered> ordered;
    ordered.reserve(items.size());
    for (const MetaKit::EconomyStoreItem& item : items) {
        if (categories && !categories->ContainsKey(item.Category)) {
            continue;
        }
        const std::optional<int32_t> order = IntegerProperty(item, "order");
        if (!order) {
            Engine::Debug::LogError(fmt::format(
                "The store item '{}' has no whole number as its \"order\" ('{}'), so the shop leaves it out.",
                item.Id, item.AdditionalProperties.GetValueOrDefault("order")));
            continue;
        }
        ordered.emplace_back(&item, *order);
    }
    // Sorted across all categories at once. Items with equal order keep the sequence in which the
    // store gave them.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Ordered& a, const Ordered& b) { return a.second < b.second; });

    // Groups in the order of their first item; the items keep their order inside a group.
    std::vector<std::pair<std::string, std::vector<const MetaKit::EconomyStoreItem*>>> groups;
    // Items A1, B2, A3 (category and order) give the groups A with 1 and 3, then B with 2: a
    // category takes its place from its lowest order. In the listing without configured categories
    // this is also the order in which the bars are made.
    for (const Ordered& entry : ordered) {
        const MetaKit::EconomyStoreItem* const item = entry.first;
        auto                                   group = std::find_if(groups.begin(), groups.end(),
                                                                    [item](const auto& listed) { return listed.first == item->Category; });
        if (group == groups.end()) {
            groups.emplace_back(item->Category, std::vector<const MetaKit::EconomyStoreItem*>());
            // Adding a group can move the vector's storage, so the iterator is taken anew.
            group = std::prev(groups.end());
        }
        group->second.push_back(item);
    }

    for (const auto& [category, members] : groups) {
        Engine::Transform* parent = nullptr;
        if (categories) {
            // The lookup cannot miss, since items of unknown categories were dropped above. The
            // bar itself may be gone, which gives a null parent and skips the group.
            parent = categories->At(category).Get();
        } else {
            const ShopCategory* const barTemplate = categoryBar.Get();
            Engine::Transform* const  content = storeContent.Get();
            if (barTemplate == nullptr || content == nullptr) {
                throw Engine::InvalidOperationException(
                    "The shop needs its categoryBar template and its storeContent to list the store.");
            }
            ShopCategory* const bar = Engine::Instantiate(barTemplate, content);
            bar->gameObject()->SetActive(true);
            bar->SetTitle(category);
            // The label is shown on these bars, so the layout leaves room for it at the top.
            SetVerticalLayout(bar->gameObject(), true);
            parent = bar->transform();
        }
        if (parent != nullptr) {
            CreateStoreItems(members, parent);
        }
    }

    if (categories) {
        for (const auto& [title, bar] : *categories) {
            Engine::Transform* const container = bar.Get();
            // Cards are added as children of the bar, so one child at most means that no card was
            // placed, for example because the player owns everything in the category. The one
            // allowed child is what the template brings along.
            if (container != nullptr && container->childCount() <= 1) {
                container->gameObject()->SetActive(false);
            }
        }
    }
}

StoreItem* Store::Template(int32_t templateId) const {
    // Ids start at 1: id 1 is templates[0] and id 3 is templates[2]. Zero, negative ids and ids
    // past the end give null, and the check comes before the cast to an unsigned index.
    if (templateId < 1 || templateId > static_cast<int32_t>(templates.size())) {
        return nullptr;
    }
    return templates[static_cast<size_t>(templateId - 1)].Get();
}

// A missing template yields null after a warning, so callers test the card before they fill it.
StoreItem* Store::NewCard(int32_t templateId, const MetaKit::EconomyStoreItem& item,
                          Engine::Transform* parent) {
    const StoreItem* const original = Template(templateId);
    if (original == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "The shop has no card template {}, so the store item '{}' gets no card.", templateId, item.Id));
        return nullptr;
    }
    StoreItem* const card = Engine::Instantiate(original, parent);
    card->gameObject()->SetActive(true);
    return card->Init(item, this, ShopName, this);
}

void Store::CreateStoreItems(const std::vector<const MetaKit::EconomyStoreItem*>& items,
                             Engine::Transform*                                   categoryParent) {
    const InventoryManager* const inventory = SceneInventory();
    // Without an inventory nothing counts as owned, so all products stay on offer.
    const auto                    hasItem = [inventory](const std::string& id) {
        return inventory != nullptr && inventory->HasItem(id);
    };
    for (const MetaKit::EconomyStoreItem* const item : items) {
        const std::optional<int32_t> templateId = IntegerProperty(*item, "templateId");
        if (!templateId) {
            Engine::Debug::LogError(fmt::format("The store item '{}' has no whole number as its "
                                                "\"templateId\" ('{}'), so the shop leaves it out.",
                                                item->Id,
                                                item->AdditionalProperties.GetValueOrDefault("templateId")));
            continue;
        }
        // Owned products are skipped silently, unlike the malformed ones above, because this is a
        // normal state.
        if (IsOwned(*item, hasItem)) {
            continue;
        }
        const std::string  iconId = item->AdditionalProperties.GetValueOrDefault("iconId");
        const std::string  backgroundId = item->AdditionalProperties.GetValueOrDefault("backgroundId");
        const std::string& price = item->Cost.LocalizedProductPrice;
        // The templates differ in what they are given. Templates 2 and 3 pass the icon id along
        // with the reward, and 3 gets no title. Template 1 sets the icon separately and is the one
        // with a description.
        switch (*templateId) {
        case 3:
            if (StoreItem* const card = NewCard(3, *item, categoryParent)) {
                card->SetContent(item->Reward, iconId)
                    ->SetBackground(ShopIcon(backgroundId))
                    ->SetPrice(price);
            }
            break;
        case 2:
            if (StoreItem* const card = NewCard(2, *item, categoryParent)) {
                card->SetTitle(item->Name)
                    ->SetContent(item->Reward, iconId)
                    ->SetBackground(ShopIcon(backgroundId))
                    ->SetPrice(price);
            }
            break;
        case 1:
            if (StoreItem* const card = NewCard(1, *item, categoryParent)) {
                card->SetIcon(ShopIcon(iconId))
                    ->SetTitle(item->Name)
                    ->SetContent(item->Reward)
                    ->SetBackground(ShopIcon(backgroundId))
                    ->SetDescription(item->Description)
                    ->SetPrice(price);
            }
            break;
        default:
            // A valid number without a case, such as 4, is skipped without a message, whereas a
            // text that is no number is logged above.
            break;  // no card of its own in this shop
        }
    }
}

Engine::GameObject* Store::CreateCategoryLayout(Engine::GameObject*                       bar,
                                                const ShopCategoriesConfig::CategoryData& data) {
    // Any value other than GridLayout falls back to the vertical layout, so an unknown value still
    // gives a usable bar.
    if (data.layoutGroup == GridLayout) {
        return SetGridLayout(bar, data.layoutColumn, glm::vec2(data.cellSizeX, data.cellSizeY),
                             data.isVisible);
    }
    return SetVerticalLayout(bar, data.isVisible);
}

Engine::GameObject* Store::SetGridLayout(Engine::GameObject* bar, int32_t columnSize, glm::vec2 cellSize,
                                         bool isVisible) {
    Engine::GridLayoutGroup* const grid = bar->AddComponent<Engine::GridLayoutGroup>();
    // The column count is fixed and the rows follow from the children: seven children in three
    // columns make rows of 3, 3 and 1.
    grid->set_constraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_constraintCount(columnSize);
    grid->set_cellSize(cellSize);
    grid->set_spacing(glm::vec2(Spacing, Spacing));
    grid->set_childAlignment(Engine::TextAnchor::MiddleCenter);
    // Room for the label is kept only when the label is shown; the bottom padding applies either
    // way.
    grid->padding().top = isVisible ? static_cast<int>(LabelPadding) : 0;
    grid->padding().bottom = static_cast<int>(BottomPadding);
    return bar;
}

Engine::GameObject* Store::SetVerticalLayout(Engine::GameObject* bar, bool isVisible) {
    Engine::VerticalLayoutGroup* const vertical = bar->AddComponent<Engine::VerticalLayoutGroup>();
    // With child control off on both axes the group places the cards but leaves their width and
    // height as the templates set them.
    vertical->set_childControlWidth(false);
    vertical->set_childControlHeight(false);
    vertical->set_childScaleWidth(false);
    vertical->set_childScaleHeight(false);
    vertical->set_childForceExpandWidth(true);
    vertical->set_childForceExpandHeight(false);
    vertical->set_childAlignment(Engine::TextAnchor::MiddleCenter);
    vertical->set_spacing(Spacing);
    vertical->padding().top = isVisible ? static_cast<int>(LabelPadding) : 0;
    vertical->padding().bottom = static_cast<int>(BottomPadding);
    return bar;
}

// Looks through the direct children of the content and returns the first bar whose title matches,
// ignoring case. Children without a ShopCategory are passed over; bars that ListStoreItems
// switched off are still children and can match.
Engine::Transform* Store::FindCategoryTransform(std::string_view category) const {
    const Engine::Transform* const content = storeContent.Get();
    if (content == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < content->childCount(); ++i) {
        Engine::Transform* const  child = content->GetChild(i);
        const ShopCategory* const bar = child->gameObject()->GetComponent<ShopCategory>();
        if (bar != nullptr && EqualsIgnoringCase(bar->GetTitle(), category)) {
            return child;
        }
    }
    return nullptr;
}

// Takes the category by value, because the coroutine outlives its caller's arguments and clears
// `_targetCategory` itself at the end.
Engine::Routine Store::ScrollToCategory(std::string category) {
    co_await Engine::WaitForSeconds{ScrollDelaySeconds};
    // Looked up after the wait, so a bar from a listing that was replaced meanwhile is not the one
    // scrolled to.
    if (Engine::Transform* const bar = FindCategoryTransform(category)) {
        StartCoroutine(ScrollStep(Engine::Ref<Engine::Transform>(bar)));
    } else {
        Engine::Debug::LogWarning("Category '" + category + "' not found!");
    }
    // Cleared whether or not the bar was found, so a later show without a target does not scroll.
    _targetCategory.clear();
}

// Holds the bar as a Ref, since a new listing can destroy it before the frame ends; the check
// below then stops the scroll.
Engine::Routine Store::ScrollStep(Engine::Ref<Engine::Transform> bar) {
    // The layout groups place new bars during the frame, so positions are read at its end.
    co_await Engine::WaitForEndOfFrame{};
    Engine::ScrollRect* const      view = scrollRect.Get();
    const Engine::Transform* const target = bar.Get();
    Engine::RectTransform* const   content = view != nullptr ? view->content() : nullptr;
    if (content == nullptr || target == nullptr) {
        co_return;
    }
    // Both positions in the scroll view's own space: moving the content by their difference brings
    // the bar to the view's origin.
    const Engine::Transform* const space = view->transform();
    const float                    a = space->InverseTransformPoint(content->transform()->position()).y;
    const float                    b = space->InverseTransformPoint(target->position()).y;
    // The difference does not depend on how far the list is scrolled, so it can be used as an
    // absolute position. Unscrolled, with the content at 0 and the bar at -600, it is 600;
    // scrolled by 200, with 200 and -400, it is 600 again. The horizontal position stays as it is.
    Tweening::DOAnchorPos(content, glm::vec2(content->anchoredPosition().x, a - b), ScrollSeconds)
        .SetEase(Tweening::Ease::InOutQuad);
}

}  // namespace QuorVella::Scripts::Core::UI
