/*
 * Gives a list row its record id and its slide-in, and stops that slide when the row is destroyed.
 */
#include "ui_template/recycling/LeaderboardItem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/backend/ILeaderboardRecord.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

namespace Lirra::Leaderboards {

// An empty id means that no record is bound yet.
std::string LeaderboardItem::Id() const {
    return _leaderboardRecordListItem != nullptr ? _leaderboardRecordListItem->OwnerId() : std::string();
}

Engine::Task<void> LeaderboardItem::ShowInitialAnimation(int32_t index) {
    _rectTransfrom.Reset(GetComponent<Engine::RectTransform>());
    Engine::RectTransform* const rect = _rectTransfrom.Get();
    if (rect == nullptr) {
        co_return;
    }
    // The start offset is one row width; the row at index 3 waits 0.15 s and arrives 0.5 s after
    // the call.
    rect->set_anchoredPosition(rect->anchoredPosition() + glm::vec2(rect->rect().width, 0));
    const Tweening::Tweener move = Tweening::DOLocalMoveX(rect->transform(), 0.0f, MoveSeconds)
                                       .SetDelay(static_cast<float>(index) * DelayPerIndex);
    co_await Engine::Owned(this, move.AsyncWaitForCompletion());
}

// The reference is filled by ShowInitialAnimation, so a row that was never animated has no tween
// to stop here.
void LeaderboardItem::OnDestroy() {
    if (Engine::RectTransform* const rect = _rectTransfrom.Get()) {
        Tweening::DOKill(rect->transform());
    }
}

}  // namespace Lirra::Leaderboards
