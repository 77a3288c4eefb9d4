#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui_template/recycling/ICell.h"

#include <memory>
#include <string>

namespace MetaKit {
class ILeaderboardRecord;
}

namespace Lirra::Leaderboards {

// A row of a leaderboard list: a recycling-list cell bound to one leaderboard record, whose id is
// the record owner's. Derived rows show the record.
class LeaderboardItem : public Engine::Behaviour, public UI::ICell {
public:
    static constexpr float MoveSeconds = 0.35f;    // the entry slide back into place
    static constexpr float DelayPerIndex = 0.05f;  // seconds between the rows' starts

    std::string Id() const override;
    // Moves the row right by its own width, then back to local x = 0 over MoveSeconds after
    // index × DelayPerIndex; completes when the move ends (at once when the row goes first).
    Engine::Task<void> ShowInitialAnimation(int32_t index) override;
    virtual void       Initialize(std::shared_ptr<MetaKit::ILeaderboardRecord> record) = 0;

    void OnDestroy() override;

    const std::shared_ptr<MetaKit::ILeaderboardRecord>& Record() const { return _leaderboardRecordListItem; }

protected:
    std::shared_ptr<MetaKit::ILeaderboardRecord> _leaderboardRecordListItem;
    Engine::Ref<Engine::RectTransform>           _rectTransfrom;
};

}  // namespace Lirra::Leaderboards
