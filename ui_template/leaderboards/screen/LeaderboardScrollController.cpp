/*
 * Feeds one provider at a time to the recycling list on the same object. Awake finds the list;
 * ShowLeaderboardAsync then awaits the provider's load, installs its row template and hands the
 * provider to the list.
 */
#include "ui_template/leaderboards/screen/LeaderboardScrollController.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Owned.h"
#include "ui_template/leaderboards/LeaderboardProvider.h"
#include "ui_template/recycling/RecyclableScrollRect.h"

#include <fmt/format.h>

namespace Lirra::Leaderboards {

ENGINE_REGISTER_COMPONENT(LeaderboardScrollController);

void LeaderboardScrollController::Awake() {
    _scrollRect.Reset(GetComponent<UI::RecyclableScrollRect>());
}

Engine::Task<void>
LeaderboardScrollController::ShowLeaderboardAsync(std::shared_ptr<LeaderboardProvider> provider) {
    if (provider == nullptr) {
        throw Engine::ArgumentNullException("provider");
    }
    co_await Engine::Owned(this, provider->Initialize());
    // Read after the await, so no list pointer is held across the suspension; a list missing by
    // now fails the task.
    UI::RecyclableScrollRect* const list = _scrollRect.Get();
    if (list == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The leaderboard list on {0} has no RecyclableScrollRect on its object to show the rows in.",
            gameObject()->name()));
    }
    list->UsePrototypeCell(provider->LeaderboardItem);
    // An existing data source marks a list that was set up before, which only needs reloading.
    if (list->DataSource != nullptr) {
        list->LoadData(provider);
    } else {
        list->Initialize(provider);
    }
}

}  // namespace Lirra::Leaderboards
