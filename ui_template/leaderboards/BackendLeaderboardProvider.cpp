/*
 * Loads one leaderboard's rows through the systems of the running coordinator, swaps them in when
 * the load has finished and, if the player's cell is pinned, caches the record for the session's
 * user.
 */
#include "ui_template/leaderboards/BackendLeaderboardProvider.h"

#include "platform/engine/Errors.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/LeaderboardsSystem.h"

#include <utility>

#include <fmt/format.h>

namespace Lirra::Leaderboards {

Engine::Task<void> BackendLeaderboardProvider::Initialize() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    std::shared_ptr<MetaKit::BackendSystem>  backend =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::BackendSystem>() : nullptr;
    _leaderboardsBackendSystem =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::LeaderboardsSystem>() : nullptr;
    // Without a coordinator both lookups are null, so this one check covers that case too. It
    // throws before the load starts, leaving the present rows untouched.
    if (_leaderboardsBackendSystem == nullptr || backend == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The leaderboard {0} loads through the kit's LeaderboardsSystem and BackendSystem: add both to "
            "the kit's container before loading it.",
            _leaderboardId));
    }
    // The rows replace the old ones only once they are all in, so a failed load keeps them.
    Records records = co_await LoadRecordsAsync(backend);
    _records = std::move(records);
    // Comes after the swap, so _records already holds the new rows. Without a session the user id
    // passed on is empty.
    if (_pinPlayerCell) {
        const std::shared_ptr<MetaKit::Session>& session = backend->CurrentSession();
        CachePinnedCellRecord(session != nullptr ? session->UserId() : std::string());
    }
}

}  // namespace Lirra::Leaderboards
