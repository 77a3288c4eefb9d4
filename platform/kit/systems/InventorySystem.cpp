/*
 * Holds the player's items as a list that is replaced whole from backend answers. Refresh and
 * grant both expect the full list back and overwrite _items with it, while the codex query parses
 * the same answer shape but hands it to the caller and leaves _items alone. Nobody is notified of
 * a change, so callers read Items() again after awaiting a call.
 */
#include "platform/kit/systems/InventorySystem.h"

#include "platform/backend/services/kit/KitRpcIds.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/systems/KitRpc.h"

namespace MetaKit {
namespace {

struct ItemsAnswer {
    // Serves codex, list and grant answers alike; what the entries mean depends on the procedure
    // called.
    std::vector<InventoryItem> Items;

    void Reflect(JsonFields& json) { json("items", Items); }
};

struct CategoryRequest {
    std::string Category;

    void Reflect(JsonFields& json) { json("category", Category); }
};

struct GrantRequest {
    Engine::Dictionary<std::string, int64_t> Items;
    Engine::Dictionary<std::string, int64_t> Durations;  // seconds; empty: everything for good

    void Reflect(JsonFields& json) {
        json("items", Items);
        json("durations", Durations);
    }
};

}  // namespace

InventorySystem::InventorySystem(std::shared_ptr<ILogger>       logger,
                                 std::shared_ptr<BackendSystem> backendSystem)
    : _logger(std::move(logger)), _backend(std::move(backendSystem)) {
    if (!_logger || !_backend) {
        throw Engine::ArgumentNullException("The inventory system needs a logger and the backend system.");
    }
}

Engine::Task<void> InventorySystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    // KitRpcAsync checks this too; here it stops initialisation before any request is built.
    RequireSignedIn(_backend, Name());
    co_await RefreshAsync();
    _isInitialized = true;
}

Engine::Task<void> InventorySystem::InitializeFailedAsync(ILogger& logger, std::exception_ptr error) {
    (void)error;
    // A failed first refresh leaves _items empty, which is why lookups find nothing owned. The
    // error itself is not passed on.
    logger.Warning("{0}: the player's items are unknown; item checks answer not owned.", Name());
    co_return;
}

Engine::Task<void> InventorySystem::ShutdownAsync() {
    co_return;
}

Engine::Task<std::vector<InventoryItem>> InventorySystem::GetItemCodexAsync(std::string category) {
    Engine::Task<std::string> call = KitRpcAsync(_backend, Name(), Backend::KitRpc::InventoryCodex,
                                                 Json::Write(CategoryRequest{std::move(category)}));
    const std::string         answer = co_await call;
    co_return Json::Parse<ItemsAnswer>(answer).Items;
}

Engine::Task<void> InventorySystem::RefreshAsync() {
    Engine::Task<std::string> call = KitRpcAsync(_backend, Name(), Backend::KitRpc::InventoryList, "{}");
    const std::string         answer = co_await call;
    // Assigned only after the parse succeeded, so a failure keeps the previous list. References
    // into Items() must not be held across a refresh or grant.
    _items = Json::Parse<ItemsAnswer>(answer).Items;
}

Engine::Task<void> InventorySystem::GrantItemsAsync(Engine::Dictionary<std::string, int64_t> items,
                                                    Engine::Dictionary<std::string, int64_t> durations) {
    Engine::Task<std::string> call =
        KitRpcAsync(_backend, Name(), Backend::KitRpc::InventoryGrant,
                    Json::Write(GrantRequest{std::move(items), std::move(durations)}));
    const std::string answer = co_await call;
    // The answer already carries the resulting list, so no refresh is needed after a grant.
    _items = Json::Parse<ItemsAnswer>(answer).Items;
}

}  // namespace MetaKit
