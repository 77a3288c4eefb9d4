#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/ShopCategoriesConfig.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/tween/Ease.h"
#include "shop/ITransactionProcess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {
class Fields;
class GameObject;
class RectTransform;
class ScrollRect;
class Sprite;
class Transform;
}  // namespace Engine

namespace MetaKit {
class EconomySystem;
struct EconomyStoreItem;
}  // namespace MetaKit

namespace QuorVella::Scripts::Core::UI {

class ShopCategory;
class StoreItem;

// The shop popup: the kit's economy store as cards under category bars, without what the player
// already owns. Each card runs its own purchase (StoreItem); the shop shows a progress panel while
// one runs, then a success or failure mark, then lists the store afresh. It can open scrolled to a
// category (SetTargetCategoryAndShowShop: the gem buttons of the game open it at "Gems"); its
// priority puts it above every ordinary popup, which the popup queue shows again when the shop
// closes. Every show ends by raising "OpenShopButton", which reveals the HUD's shop button.
//
// The bars come from the remote record "ShopCategories": an item is listed under the bar whose
// title equals its category exactly; a category the record does not name is not listed. With the
// record disabled every category gets a bar of its own in vertical layout. Items are ordered by
// their "order" property (equal orders keep the kit's order) and carded by their "templateId"
// (1 to 3); an item whose "order" or "templateId" is missing or no whole number is logged and left
// out. A listing that starts while another is still running supersedes it: the earlier one stops
// at its next step and adds nothing.
class Store : public AbstractPopup, public ITransactionProcess, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("Store")

public:
    using CategoryMap = Engine::Dictionary<std::string, Engine::Ref<Engine::Transform>>;  // title -> bar

    static constexpr const char* Id = "Store";
    static constexpr int32_t     ShopPriority = 100;
    static constexpr const char* ShopName = "Shop";
    static constexpr const char* CategoriesKey = "ShopCategories";
    static constexpr const char* GemsCategory = "Gems";
    static constexpr const char* GridLayout = "Grid";
    static constexpr float       LabelPadding = 250;  // a bar's top padding when its label shows
    static constexpr float       BottomPadding = 50;
    static constexpr float       Spacing = 50;
    static constexpr float       ScrollDelaySeconds = 0.35f;
    static constexpr float       ScrollSeconds = 0.5f;
    static constexpr int64_t     StatusMarkMs = 1500;

    // Opens `preferred`, or without one the scene's shop (GameAssets' Store), at `category`; warns
    // when there is none.
    static void ShowSceneShop(std::string_view category, Store* preferred = nullptr);
    // The scene host's shop icon `id` (GameManager's ShopIcons); none, with the icon set's error or a
    // warning, when the set lacks it or the scene has no set.
    static std::shared_ptr<Engine::Sprite> ShopIcon(std::string_view id);

    void Reflect(Engine::Fields& fields) override;
    // Scene bindings: "StoreCloseButton" (asks the queue to hide the shop), "OpenShop" (the HUD's
    // shop button: the queue shows the shop), "ActiveCloseButton".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    int32_t     Priority() const override { return ShopPriority; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }
    // The popup's show, then the show flow: the inventory once, the listing, the content, the
    // scroll to the target category, "OpenShopButton". Started, not awaited.
    void Show() override;
    // The popup's hide, then the content hidden.
    void Hide() override;

    // The status mark for 1.5 s (with its haptic), then the reload.
    Engine::Task<void> SetTransactionStatus(bool success) override;
    void               SetTransactionProgress(bool state) override;

    virtual Engine::Task<void> InitializeAsync();
    // The bars of the "ShopCategories" record, by title; nothing when the record is off or missing.
    virtual std::optional<CategoryMap> CreateCategories();
    // Clears the content, lists the kit's store afresh and builds the bars and cards.
    virtual Engine::Task<void> SetStoreItems();
    // One card per item under `categoryParent`, leaving out what the player owns.
    virtual void CreateStoreItems(const std::vector<const MetaKit::EconomyStoreItem*>& items,
                                  Engine::Transform*                                   categoryParent);

    // Stores the category and asks the popup queue to show the shop.
    void SetTargetCategoryAndShowShop(std::string category);
    void SetStoreContent(bool state);
    // Network check, reload of the listing, no-ads check; offline it stops after the check.
    Engine::Task<void> Initialize();
    // The listing, then the content shown.
    Engine::Task<void> LoadStoreItems();
    // Refreshes the inventory and hides the no-ads object once "no_ads" is owned.
    Engine::Task<void> CheckNoAdsButton();
    // Raises "OpenShopButton".
    void ShopButtonEvent();
    void SetCloseButtonVisible(float targetValue, float duration, Tweening::Ease ease,
                               std::function<void()> onComplete = {});
    void ActiveCloseButton();

    // The bars of `record` under the content, in its order (equal orders keep the record's); nothing
    // for no record or a disabled one.
    std::optional<CategoryMap> BuildCategories(const RCData<ShopCategoriesConfig>* record);
    // The listing's steps once the store's list is in: the order, the groups, the bars (fallback
    // bars when `categories` is nothing) and the cards; with categories, bars left without cards
    // are hidden.
    void ListStoreItems(const std::vector<MetaKit::EconomyStoreItem>& items,
                        std::optional<CategoryMap>                    categories);

    static Engine::GameObject* CreateCategoryLayout(Engine::GameObject*                       bar,
                                                    const ShopCategoriesConfig::CategoryData& data);
    static Engine::GameObject* SetGridLayout(Engine::GameObject* bar, int32_t columnSize, glm::vec2 cellSize,
                                             bool isVisible);
    static Engine::GameObject* SetVerticalLayout(Engine::GameObject* bar, bool isVisible);
    // The first bar directly under the content whose title equals `category` ignoring letter case.
    Engine::Transform* FindCategoryTransform(std::string_view category) const;
    Engine::Routine    ScrollToCategory(std::string category);

    // The integer an additional property holds, or none when it is missing or no whole number.
    static std::optional<int32_t> IntegerProperty(const MetaKit::EconomyStoreItem& item,
                                                  const std::string&               key);
    // Whether the player's items make `item` one he owns already (the owned filter).
    static bool IsOwned(const MetaKit::EconomyStoreItem&               item,
                        const std::function<bool(const std::string&)>& hasItem);

    const std::string& TargetCategory() const { return _targetCategory; }

    Engine::Ref<Engine::Transform>      storeContent;  // the bars' container: the scroll view's content
    Engine::Ref<Engine::GameObject>     transactionSuccess;
    Engine::Ref<Engine::GameObject>     transactionFailed;
    Engine::Ref<Engine::GameObject>     transactionProgress;
    Engine::Ref<Engine::GameObject>     closeButton;  // carries the close button's image
    Engine::Ref<Engine::GameObject>     noAdsButton;  // hidden once "no_ads" is owned
    Engine::Ref<ShopCategory>           categoryBar;  // the bar template
    std::vector<Engine::Ref<StoreItem>> templates;    // card templates by template id - 1
    Engine::Ref<Engine::ScrollRect>     scrollRect;

protected:
    // Shows the popup and starts the show flow.
    Engine::Task<void> ShowFlow();
    // The template of `templateId` (1 to the number of templates), or none.
    StoreItem* Template(int32_t templateId) const;
    // A new card from `templateId`'s template under `parent`, initialised for this shop.
    StoreItem* NewCard(int32_t templateId, const MetaKit::EconomyStoreItem& item, Engine::Transform* parent);

    std::string _targetCategory;
    bool        _isInitalized = false;  // the one-time inventory refresh is done (spelled so)
    uint64_t    _listings = 0;          // listings started; the latest one supersedes the others

private:
    Engine::Routine ScrollStep(Engine::Ref<Engine::Transform> bar);
    void            ShowStatus(bool success);

    MetaKit::CachedSystem<MetaKit::EconomySystem> _economySystem;
};

}  // namespace QuorVella::Scripts::Core::UI
