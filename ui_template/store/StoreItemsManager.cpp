/*
 * Brings the cards on screen in line with the economy system's current store. Each pass of
 * GetStoreItems sorts the two categories, removes cards whose item is in neither list, then
 * updates or creates a card per listed item, bundles before coin packs. The map of shown cards,
 * inherited from the base class, carries the state from one pass to the next. Errors are caught
 * per item, so one bad item doesn't keep the others off the shop.
 */
#include "ui_template/store/StoreItemsManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/EconomySystem.h"
#include "ui_template/store/BundleStoreItem.h"
#include "ui_template/store/RegularStoreItem.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(StoreItemsManager);

namespace {

constexpr const char* BundleCategory = "Bundle";
constexpr const char* CoinsCategory = "Coins";

// Pairs an item with its coins, read once beforehand, so the sort's comparison never calls the
// lookup that can throw.
struct Listed {
    const MetaKit::EconomyStoreItem* item;
    int64_t                          coins;
};

// The category's items ordered by their guaranteed coins, equal amounts in store order. An item
// without coins cannot be placed: it is logged and left out, and the others are still shown.
std::vector<const MetaKit::EconomyStoreItem*> Ordered(const std::vector<MetaKit::EconomyStoreItem>& store,
                                                      const std::string& category, MetaKit::ILogger& logger) {
    std::vector<Listed> listed;
    for (const MetaKit::EconomyStoreItem& item : store) {
        if (item.Category != category) {
            continue;
        }
        try {
            // The pointer refers into the store's own vector, so the result is valid only while
            // that vector is unchanged; GetStoreItems uses it up before returning.
            listed.push_back({&item, StoreItemCard::GuaranteedCoins(item)});
        } catch (const std::exception& error) {
            logger.Error("Something went wrong trying to display the store items, {0}",
                         Engine::Debug::Describe(error));
        }
    }
    // Items with 500, 100 and 500 coins come out as 100, first 500, second 500. A plain sort could
    // swap the two equal ones between passes.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.coins < b.coins; });
    std::vector<const MetaKit::EconomyStoreItem*> items;
    items.reserve(listed.size());
    for (const Listed& entry : listed) {
        items.push_back(entry.item);
    }
    return items;
}

// A linear search by id, run for each shown card against the short category lists.
bool Holds(const std::vector<const MetaKit::EconomyStoreItem*>& items, const std::string& id) {
    return std::any_of(items.begin(), items.end(),
                       [&id](const MetaKit::EconomyStoreItem* item) { return item->Id == id; });
}

}  // namespace

void StoreItemsManager::Reflect(Engine::Fields& fields) {
    AbstractStoreItemsManager::Reflect(fields);
    fields.Field("_bundleStoreItemTemplate", _bundleStoreItemTemplate);
    fields.Field("_regularStoreItemTemplate", _regularStoreItemTemplate);
}

Engine::Task<void> StoreItemsManager::GetStoreItems() {
    // The economy system and the logger are used unchecked, so both must be set before this runs.
    const std::vector<MetaKit::EconomyStoreItem>& store = _economySystem->StoreItems();
    const auto                                    bundles = Ordered(store, BundleCategory, *_logger);
    const auto                                    coins = Ordered(store, CoinsCategory, *_logger);

    // Last position first, as the cards were added.
    const std::vector<std::string> shown = _currentShownStoreItems.Keys();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        // The lists hold only items that could be placed, so a card also goes when its item has
        // lost its coins reward or moved to another category.
        if (Holds(bundles, *it) || Holds(coins, *it)) {
            continue;
        }
        if (const ShownCard* const card = _currentShownStoreItems.Find(*it)) {
            // The component may already be gone from the scene; its map entry is removed all the
            // same.
            if (Engine::Behaviour* const component = card->Component.Get()) {
                Engine::Destroy(component->gameObject());
            }
        }
        _currentShownStoreItems.Remove(*it);
    }

    // Shared by both calls and raised only for new cards, so the slide-in runs on across the
    // lists: two new bundles take 0 and 1, and the first new coin pack takes 2. Cards already
    // shown add no delay.
    int counter = 0;
    if (bundles.empty()) {
        _logger->Info("bundles list is empty");
    } else {
        PopulateStoreItems(bundles, _bundleStoreItemTemplate.Get(), counter);
    }
    if (coins.empty()) {
        _logger->Info("coins list is empty");
    } else {
        PopulateStoreItems(coins, _regularStoreItemTemplate.Get(), counter);
    }
    return Engine::Task<void>::CompletedTask();
}

void StoreItemsManager::PopulateStoreItems(const std::vector<const MetaKit::EconomyStoreItem*>& items,
                                           const StoreItemCard* cardTemplate, int& counter) {
    for (const MetaKit::EconomyStoreItem* const item : items) {
        // The map is checked for each item, so an id listed twice gets one card, which ends up
        // showing the later item.
        if (const ShownCard* const shown = _currentShownStoreItems.Find(item->Id)) {
            try {
                if (IStoreItemCard* const card = shown->Get()) {
                    card->Populate(*item);
                }
            } catch (...) {
                // A failed update leaves the card on screen and in the map, so the next pass tries
                // it again.
                _logger->Error("Something went wrong setting up the StoreItem: {0}, error is: {1}", item->Id,
                               Engine::Debug::Describe(std::current_exception()));
            }
            continue;
        }
        // Declared outside the try so that the handler can destroy a copy that was made before the
        // failure.
        Engine::GameObject* copy = nullptr;
        try {
            // Checked only when a new card is needed, and thrown inside the try so that it is
            // logged with the item's id like any other setup error.
            if (cardTemplate == nullptr) {
                throw Engine::InvalidOperationException(
                    "the store manager has no card template for it: set _bundleStoreItemTemplate and "
                    "_regularStoreItemTemplate to cards of the scene.");
            }
            Engine::RectTransform* const container = _storeContainer.Get();
            StoreItemCard* const         card =
                Engine::Instantiate(cardTemplate, container != nullptr ? container->transform() : nullptr);
            copy = card->gameObject();
            copy->set_name(item->Id);  // the card is found by its item, in the scene and in scripts
            // Setup comes before Populate, which needs the picture table. The map entry is added
            // last, so a card that fails earlier is never recorded and its item is tried afresh on
            // the next pass.
            card->Setup(_logger, this);
            card->Populate(*item);
            card->ShowInitialAnimation(counter);
            _currentShownStoreItems.Add(item->Id, ShownCard{Engine::Ref<Engine::Behaviour>(card), card});
            ++counter;
        } catch (...) {
            if (copy != nullptr) {
                Engine::Destroy(copy);
            }
            _logger->Error("Something went wrong setting up the StoreItem: {0}, error is: {1}", item->Id,
                           Engine::Debug::Describe(std::current_exception()));
        }
    }
}

}  // namespace Lirra::UI::Template
