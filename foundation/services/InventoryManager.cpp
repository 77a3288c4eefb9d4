/*
 * Puts readiness, a codex check and expiry filtering in front of the kit's inventory system.
 * Set-up runs as a coroutine: load the codex, refresh the kit, announce readiness, then grant the
 * starting skin. The public grant calls build dictionaries of amounts and durations and meet in
 * GrantAsync, which checks the ids, sends one request and refreshes. Queries read the kit's item
 * list as it stands and compare expiry with the current clock. After a wait the manager may be
 * destroyed, so the token is read before any member is touched again.
 */
#include "foundation/services/InventoryManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/InventorySystem.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <fmt/format.h>

namespace Quorvella::Systems::Inventory {

ENGINE_REGISTER_COMPONENT(InventoryManager);

namespace {

// A linear scan for an exact match; it looks at the id alone, so neither count nor expiry matters
// here.
bool HoldsId(const std::vector<MetaKit::InventoryItem>& items, const std::string& itemId) {
    return std::any_of(items.begin(), items.end(),
                       [&itemId](const MetaKit::InventoryItem& item) { return item.Id == itemId; });
}

}  // namespace

// ---- readiness ----

void InventoryManager::InitializeSystem() {
    // The second flag also covers the stretch after readiness in which the starting skin is still
    // being granted.
    if (_isInitialized || _isInitializing) {
        return;
    }
    // Set before the coroutine starts, because that runs inside this call up to its first wait. If
    // the kit's inventory is missing, it fails right there and FailInitialization clears the flag;
    // setting it afterwards would leave it true and block every retry.
    _isInitializing = true;
    _initializationError = nullptr;
    InitializeAsync(destroyCancellationToken()).Forget();
}

Engine::Task<void> InventoryManager::InitializeAsync(Engine::CancellationToken token) {
    std::exception_ptr failure;
    try {
        // A retry after a failed refresh keeps the codex it already has: it is loaded only once.
        if (!_codexItems.has_value()) {
            const std::shared_ptr<MetaKit::InventorySystem> kit = RequireKitInventory();
            Engine::Task<std::vector<Item>>                 load = kit->GetItemCodexAsync("");
            std::vector<Item>                               codex = co_await Engine::Owned(this, load);
            // Throws before the codex is stored, since _codexItems is gone if the manager was
            // destroyed during the load. The handler below catches it, and the token check after
            // that ends the routine quietly.
            token.ThrowIfCancellationRequested();
            _codexItems = std::move(codex);
        }
        // Looked up afresh, because the coordinator's systems may have changed while the codex was
        // loading.
        const std::shared_ptr<MetaKit::InventorySystem> kit = RequireKitInventory();
        // This calls the kit directly, not the manager's own RefreshAsync, so the first refresh
        // does not invoke HasRobotHelper.
        Engine::Task<void>                              refresh = kit->RefreshAsync();
        co_await Engine::Owned(this, refresh);
    } catch (...) {
        failure = std::current_exception();
    }
    // The token is a parameter held by the coroutine itself, so it can be read after the manager
    // is gone. This test must come before FailInitialization, which writes members.
    if (token.IsCancellationRequested()) {
        co_return;  // destroyed while it waited: nothing of the manager is left to tell
    }
    if (failure) {
        FailInitialization(failure);
        co_return;
    }

    // Ready once the codex and the first refresh are in: the waiters are told now, and the
    // starting skin follows, so a waiter listing owned skins on a first start may not see it yet.
    _initializationError = nullptr;
    CompleteInitialization(false);  // kept set: waiters never remove themselves
    if (token.IsCancellationRequested()) {
        co_return;  // a waiter destroyed the manager
    }

    // Without the starting skin the rest of the inventory still works, so a failed grant only
    // costs the skin.
    std::exception_ptr grantFailure;
    try {
        Engine::Task<void> grant = GrantDefaultItemsAsync(token);
        co_await Engine::Owned(this, grant);
    } catch (...) {
        grantFailure = std::current_exception();
    }
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // Cleared whether the grant succeeded or failed, but only after the destroy check, as it is a
    // member.
    _isInitializing = false;
    if (grantFailure) {
        Engine::Debug::LogError(fmt::format("{0} could not grant the starting skin \"{1}\": {2}",
                                            SystemName(), DefaultCharacterId,
                                            Engine::Debug::Describe(grantFailure)));
    }
}

void InventoryManager::FailInitialization(std::exception_ptr error) {
    // Lets InitializeSystem pass its guard again; a codex that was already loaded is kept for the
    // retry.
    _isInitializing = false;
    _initializationError = error;
    // The waiters are not called: each acts once when called back, on a ready manager.
    Engine::Debug::LogError(fmt::format("{0} could not initialise: {1}. InitializeSystem may be called "
                                        "again to retry.",
                                        SystemName(), Engine::Debug::Describe(error)));
}

// ---- queries ----

std::vector<InventoryManager::Item> InventoryManager::GetItems() const {
    const std::shared_ptr<MetaKit::InventorySystem> kit = FindKitInventory();
    if (kit == nullptr) {
        Engine::Debug::LogWarning(
            "InventoryManager found no InventorySystem in the kit's systems; it lists no "
            "items.");
        return {};
    }
    std::vector<Item> items = kit->Items();
    const int64_t     now = Engine::WallClock::UtcNowSeconds();
    // Filters the local copy, so the kit's own list keeps its expired entries.
    std::erase_if(items, [now](const Item& item) { return item.IsExpiredAt(now); });
    return items;
}

bool InventoryManager::HasItem(const std::string& itemId) const {
    const std::shared_ptr<MetaKit::InventorySystem> kit = FindKitInventory();
    if (kit == nullptr) {
        Engine::Debug::LogWarning("InventoryManager found no InventorySystem in the kit's systems; \"" +
                                  itemId + "\" counts as not owned.");
        return false;
    }
    const std::vector<Item>& items = kit->Items();
    const int64_t            now = Engine::WallClock::UtcNowSeconds();
    return std::any_of(items.begin(), items.end(), [&itemId, now](const Item& item) {
        // An entry with a count of 0 fails here, although GetItems, which filters on expiry alone,
        // would still list it.
        return item.Id == itemId && item.Count > 0 && !item.IsExpiredAt(now);
    });
}

bool InventoryManager::IsItemExist(const std::string& itemId) const {
    return HoldsId(LoadedCodex("IsItemExist"), itemId);
}

bool InventoryManager::HasSkin(const std::string& itemId) const {
    // The codex check comes first, so an unknown id throws even when the kit's inventory could not
    // be found.
    if (!HoldsId(LoadedCodex("HasSkin"), itemId)) {
        throw Engine::ArgumentException("This Item Id : " + itemId +
                                        " Doesn't found in the inventory system");
    }
    return HasItem(itemId);
}

std::vector<InventoryManager::Item> InventoryManager::GetCodexItems(const std::string& category) const {
    // Stricter than LoadedCodex: when the codex is in but the first refresh is pending or has
    // failed, IsItemExist already answers while this still throws.
    if (!_isInitialized) {
        throw Engine::InvalidOperationException(NotInitializedMessage("GetCodexItems"));
    }
    const std::vector<Item>& codex = LoadedCodex("GetCodexItems");
    if (category.empty()) {
        return codex;
    }
    std::vector<Item> items;
    std::copy_if(codex.begin(), codex.end(), std::back_inserter(items),
                 [&category](const Item& item) { return item.Category == category; });
    if (items.empty()) {
        throw Engine::ArgumentException("There is no items with this category. " + category);
    }
    return items;
}

std::vector<InventoryManager::Item> InventoryManager::GetAllSkins() const {
    // Starts from GetItems, so expired skins are already gone, and a missing kit inventory gives
    // an empty list with a warning.
    std::vector<Item> skins = GetItems();
    std::erase_if(skins, [](const Item& item) { return item.Category != SkinCategory; });
    return skins;
}

// ---- grants and refreshes ----

Engine::Task<void> InventoryManager::GrantItemAsync(std::string itemId) {
    return GrantItemAsync(std::move(itemId), 1);
}

Engine::Task<void> InventoryManager::GrantItemAsync(std::string itemId, int64_t amount) {
    Amounts items;
    items.Add(std::move(itemId), amount);
    return GrantAsync(std::move(items), {}, destroyCancellationToken());
}

Engine::Task<void> InventoryManager::GrantItemAsync(Amounts items) {
    return GrantAsync(std::move(items), {}, destroyCancellationToken());
}

Engine::Task<void> InventoryManager::GrantItemForAsync(std::string itemId, int64_t durationSec) {
    Amounts items;
    Amounts durations;
    // The id is copied here because the durations entry below may take the original by move.
    items.Add(itemId, 1);
    // Without an entry in durations the grant has no time limit: 3600 adds one for an hour, while
    // 0 or -5 adds none.
    if (durationSec > 0) {
        durations.Add(std::move(itemId), durationSec);
    }
    return GrantAsync(std::move(items), std::move(durations), destroyCancellationToken());
}

Engine::Task<void> InventoryManager::RefreshInventoryAsync() {
    return RefreshAsync(destroyCancellationToken());
}

Engine::Task<void> InventoryManager::GetDefaultItemsAsync() {
    return GrantDefaultItemsAsync(destroyCancellationToken());
}

Engine::Task<void> InventoryManager::GrantAsync(Amounts items, Amounts durations,
                                                Engine::CancellationToken token) {
    // Every id first, so one unknown id grants nothing at all.
    const std::vector<Item>& codex = LoadedCodex("GrantItemAsync");
    // The codex reference is used only in this loop, before the first wait, so it cannot outlive
    // the manager.
    for (const auto& [itemId, amount] : items) {
        (void)amount;
        if (!HoldsId(codex, itemId)) {
            throw Engine::ArgumentException(itemId + " does not exist");
        }
    }
    const std::shared_ptr<MetaKit::InventorySystem> kit = RequireKitInventory();
    Engine::Task<void> grant = kit->GrantItemsAsync(std::move(items), std::move(durations));
    co_await Engine::Owned(this, grant);
    // Stops here if the manager was destroyed during the grant; the items may already be granted,
    // but RefreshAsync would run on a dead object.
    token.ThrowIfCancellationRequested();
    Engine::Task<void> refresh = RefreshAsync(token);
    co_await Engine::Owned(this, refresh);
}

Engine::Task<void> InventoryManager::RefreshAsync(Engine::CancellationToken token) {
    const std::shared_ptr<MetaKit::InventorySystem> kit = RequireKitInventory();
    Engine::Task<void>                              refresh = kit->RefreshAsync();
    co_await Engine::Owned(this, refresh);
    token.ThrowIfCancellationRequested();
    // Counting handlers first spares the ownership lookup when nobody listens. HasItem has to
    // follow the refresh, so that an item granted just before is seen.
    if (HasRobotHelper.Count() > 0 && HasItem(RobotHelperId)) {
        HasRobotHelper.Invoke();
    }
}

Engine::Task<void> InventoryManager::GrantDefaultItemsAsync(Engine::CancellationToken token) {
    // The answer comes from the kit's last refresh, so set-up refreshes before calling this. Once
    // the grant's own refresh has brought the skin in, a further call ends here.
    if (HasItem(DefaultCharacterId)) {
        co_return;
    }
    Amounts items;
    items.Add(DefaultCharacterId, 1);
    Engine::Task<void> grant = GrantAsync(std::move(items), {}, token);
    co_await Engine::Owned(this, grant);
}

// ---- helpers ----

std::shared_ptr<MetaKit::InventorySystem> InventoryManager::FindKitInventory() {
    // Nothing is cached, so a coordinator that appears later is found by the next call.
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<MetaKit::InventorySystem>() : nullptr;
}

std::shared_ptr<MetaKit::InventorySystem> InventoryManager::RequireKitInventory() {
    std::shared_ptr<MetaKit::InventorySystem> kit = FindKitInventory();
    if (kit == nullptr) {
        throw Engine::InvalidOperationException(
            "InventoryManager needs the kit's InventorySystem: the coordinator has none among its systems.");
    }
    return kit;
}

const std::vector<InventoryManager::Item>& InventoryManager::LoadedCodex(const char* operation) const {
    if (!_codexItems.has_value()) {
        throw Engine::InvalidOperationException(NotInitializedMessage(operation));
    }
    // The codex is stored once and not replaced afterwards, so the reference stays valid as long
    // as the manager lives.
    return *_codexItems;
}

std::string InventoryManager::NotInitializedMessage(const char* operation) const {
    return fmt::format("Before using {0} you have to initalize {1}", operation, SystemName());
}

}  // namespace Quorvella::Systems::Inventory
