#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/systems/InventoryItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MetaKit {

class BackendSystem;
class ILogger;

// The kit's inventory: the item codex and the items the player owns, kept by the backend. Items()
// answers from the last refresh (initialisation, every grant, every RefreshAsync).
class InventorySystem : public IGlobalSystem {
public:
    InventorySystem(std::shared_ptr<ILogger> logger, std::shared_ptr<BackendSystem> backendSystem);

    std::string Name() const override { return "InventorySystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Needs the backend system signed in; reads the player's items.
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> InitializeFailedAsync(ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // The player's items (count above 0) as of the last refresh, in codex order. A timed item
    // stays listed until the next refresh; InventoryItem::IsExpiredAt tells whether it still counts.
    const std::vector<InventoryItem>& Items() const { return _items; }
    // Every codex item of `category` (all of them for the empty text), counts 0, in codex order.
    Engine::Task<std::vector<InventoryItem>> GetItemCodexAsync(std::string category);
    Engine::Task<void>                       RefreshAsync();
    // Adds the amounts (id to count) in one request and takes the player's items from the answer.
    // An id of `durations` (id to seconds) is granted for that long only. The server refuses ids
    // outside the codex (NotFound) and the entitlements sold for money (Forbidden); nothing is
    // granted then.
    Engine::Task<void> GrantItemsAsync(Engine::Dictionary<std::string, int64_t> items,
                                       Engine::Dictionary<std::string, int64_t> durations = {});

private:
    std::shared_ptr<ILogger>       _logger;
    std::shared_ptr<BackendSystem> _backend;
    std::vector<InventoryItem>     _items;
    bool                           _isInitialized = false;
};

}  // namespace MetaKit
