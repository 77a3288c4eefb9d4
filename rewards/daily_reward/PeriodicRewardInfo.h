#pragma once

#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace Quorvella::DailyReward {

class PeriodicDailyReward;
class PeriodicDailyRewardUI;
class PeriodicRewardInfoItem;

// A milestone's bubble: one row per reward the milestone still gives. It opens with a pop and,
// when a tap opened it, closes by itself after four seconds; that close belongs to the opening
// that started it, so a close or a new opening in between lets it lapse.
class PeriodicRewardInfo final : public Engine::Behaviour {
    ENGINE_COMPONENT("PeriodicRewardInfo")

public:
    static constexpr const char* OpenSound = "Loading";
    static constexpr int64_t     AutoCloseMs = 4000;

    void Reflect(Engine::Fields& fields) override;

    // A row for each reward in order, handed to the marker with the entry it shows. A skin the
    // player owns has no row; a skin id the item codex does not hold is logged and has none either.
    void CreateItems(PeriodicDailyReward& mainReward, const PeriodicDailyRewardUI& rewardUI,
                     const std::vector<QuorVella::PeriodicDailyRewardItemData>& rewards, float cashReward);
    // Pops the bubble open; with setClose it plays "Loading" and closes it four seconds later.
    void Open(bool setClose);
    // Shrinks the bubble away and hides it; nothing when it is closed.
    void Close();
    bool IsOpened() const { return _isOpened; }

    Engine::Ref<PeriodicRewardInfoItem> infoItemRef;  // the row template

private:
    Engine::Task<void> CloseLater(uint64_t opening);

    Tweening::Tweener _activeTween;
    uint64_t          _opening = 0;  // moves on with every opening and close
    bool              _isOpened = false;
};

}  // namespace Quorvella::DailyReward
