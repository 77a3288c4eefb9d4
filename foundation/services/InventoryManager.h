#pragma once

#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/systems/InventoryItem.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MetaKit {
class InventorySystem;
}  // namespace MetaKit

namespace Quorvella::Systems::Inventory {

// The game's one door to the player's items, which the kit's inventory system keeps. A scene
// system of the map scene: it caches the item codex once, checks ids against it before anything is
// granted, makes sure every player owns the starting skin, and tells the helper robot when its item
// is owned (HasRobotHelper, after each RefreshInventoryAsync).
//
// Readiness: InitializeSystem starts the set-up and returns at its first wait. The set-up loads the
// codex and refreshes the kit's inventory; then the manager is initialised and OnInitializeComplete
// called with it (the callback stays set: waiters never remove themselves). The starting skin is
// granted after that, so a waiter that lists the owned skins on a first start may not see it until
// the grant's own refresh; IsInitializing() stays true until the grant has ended. A failed grant of
// the starting skin is logged and the manager stays initialised. A failed codex load or refresh is
// logged and kept in InitializationError; the manager stays uninitialised and the waiters are not
// called. InitializeSystem may be called again after a failure to retry.
//
// The kit's inventory system is looked up from the coordinator's systems on every call. Queries
// answer from the kit's last refresh (initialisation, every grant, every RefreshInventoryAsync).
// Flows that wait end with the component: one still waiting when the manager is destroyed fails
// with OperationCanceledException and touches nothing.
class InventoryManager final : public QuorVella::BaseSystemAbstract {
    ENGINE_COMPONENT("InventoryManager")

public:
    using Item = MetaKit::InventoryItem;
    using Amounts = Engine::Dictionary<std::string, int64_t>;  // item id to amount, in grant order

    static constexpr const char* DefaultCharacterId = "default_character";  // the starting skin
    static constexpr const char* NoAdsId = "no_ads";
    static constexpr const char* RobotHelperId = "robot_helper";
    static constexpr const char* GamerRoadId = "gamer_road";
    static constexpr const char* FirstDayRushId = "first_day_rush";
    static constexpr const char* SkinCategory = "skin";

    // Does nothing when already initialised or while a set-up is under way.
    void InitializeSystem() override;

    // A copy of the kit's current items (the owned ones as of its last refresh), without those whose
    // timed grant has run out since.
    std::vector<Item> GetItems() const;
    // True when the kit's current items hold this id (exactly) with a count above 0 and a timed
    // grant, if any, that has not run out. Needs only the kit's inventory; without one it warns and
    // answers false.
    bool HasItem(const std::string& itemId) const;
    // True when the codex holds this id. Throws InvalidOperationException before the codex is loaded.
    bool IsItemExist(const std::string& itemId) const;
    // HasItem for an id of the codex; ArgumentException for any other id (an id outside the codex
    // is a caller's fault, not a missing skin).
    bool HasSkin(const std::string& itemId) const;
    // The whole codex for the empty category, else its items of exactly that category.
    // InvalidOperationException before readiness; ArgumentException for a category without items.
    std::vector<Item> GetCodexItems(const std::string& category) const;
    std::vector<Item> GetAllCodexSkins() const { return GetCodexItems(SkinCategory); }
    // The kit's current items of category "skin" (the owned skins).
    std::vector<Item> GetAllSkins() const;

    // Grants 1, `amount` (passed to the kit unchanged), or several items in one request, then
    // refreshes. Every id is checked against the codex first, in order: the first unknown one fails
    // the task with ArgumentException "<id> does not exist" and nothing is sent. A failure of the
    // kit's grant fails the task with the kit's error, and no refresh follows it.
    Engine::Task<void> GrantItemAsync(std::string itemId);
    Engine::Task<void> GrantItemAsync(std::string itemId, int64_t amount);
    Engine::Task<void> GrantItemAsync(Amounts items);
    // Grants one of the item for `durationSec` seconds (held until then; 0 or less: for good), as
    // GrantItemAsync does.
    Engine::Task<void> GrantItemForAsync(std::string itemId, int64_t durationSec);
    // Refreshes the kit's inventory, then invokes HasRobotHelper when it has handlers and the
    // helper robot is owned.
    Engine::Task<void> RefreshInventoryAsync();
    // Grants the starting skin when the player does not own it.
    Engine::Task<void> GetDefaultItemsAsync();

    // Why the last set-up failed; none before a failure and after a successful set-up.
    std::exception_ptr InitializationError() const { return _initializationError; }
    bool               IsInitializing() const { return _isInitializing; }

    // Invoked inside a refresh that finds the helper robot owned, possibly more than once: a handler
    // that should run once unsubscribes itself.
    Engine::Signal<> HasRobotHelper;

private:
    // The set-up behind InitializeSystem; the token is the destroy token, read after every wait.
    Engine::Task<void> InitializeAsync(Engine::CancellationToken token);
    Engine::Task<void> GrantAsync(Amounts items, Amounts durations, Engine::CancellationToken token);
    Engine::Task<void> RefreshAsync(Engine::CancellationToken token);
    Engine::Task<void> GrantDefaultItemsAsync(Engine::CancellationToken token);
    void               FailInitialization(std::exception_ptr error);

    // The kit's inventory system, or none (no coordinator, or none among its systems).
    static std::shared_ptr<MetaKit::InventorySystem> FindKitInventory();
    // The same, throwing InvalidOperationException when there is none.
    static std::shared_ptr<MetaKit::InventorySystem> RequireKitInventory();
    // The loaded codex; InvalidOperationException naming `operation` before it is loaded.
    const std::vector<Item>& LoadedCodex(const char* operation) const;
    std::string              NotInitializedMessage(const char* operation) const;

    std::optional<std::vector<Item>> _codexItems;  // loaded once by the first set-up that gets it
    std::exception_ptr               _initializationError;
    bool                             _isInitializing = false;
};

}  // namespace Quorvella::Systems::Inventory
