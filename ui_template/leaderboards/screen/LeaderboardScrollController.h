#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <memory>

namespace Lirra::UI {
class RecyclableScrollRect;
}

namespace Lirra::Leaderboards {

class LeaderboardProvider;

// The row list of a leaderboard screen: the recycling list on its own object, fed one provider at
// a time.
class LeaderboardScrollController final : public Engine::Behaviour {
    ENGINE_COMPONENT("LeaderboardScrollController")

public:
    void Awake() override;

    // Loads the provider's rows, makes its row template the list's prototype cell, then reloads
    // the list from it (or initialises the list the first time). A failed load fails the task
    // before the list is touched, so the list keeps the rows it had.
    Engine::Task<void> ShowLeaderboardAsync(std::shared_ptr<LeaderboardProvider> provider);

    UI::RecyclableScrollRect* ScrollRect() const { return _scrollRect.Get(); }

private:
    Engine::Ref<UI::RecyclableScrollRect> _scrollRect;
};

}  // namespace Lirra::Leaderboards
