/*
 * Binds a leaderboard record to three text labels, keeping the record in the base class so that
 * Id() can answer from it.
 */
#include "ui_template/recycling/PlayerLeaderboardItem.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/ILeaderboardRecord.h"

#include <utility>

namespace Lirra::Leaderboards {

ENGINE_REGISTER_COMPONENT(PlayerLeaderboardItem);

void PlayerLeaderboardItem::Reflect(Engine::Fields& fields) {
    fields.Field("playerName", playerName);
    fields.Field("score", score);
    fields.Field("rankText", rankText);
}

// May be called again with another record. A null record blanks the labels, so a reused row does
// not keep the earlier player's text, and a label that is not set is skipped.
void PlayerLeaderboardItem::Initialize(std::shared_ptr<MetaKit::ILeaderboardRecord> record) {
    _leaderboardRecordListItem = std::move(record);
    const MetaKit::ILeaderboardRecord* const shown = _leaderboardRecordListItem.get();
    if (Engine::TextLabel* const text = rankText.Get()) {
        text->set_text(shown != nullptr ? shown->Rank() : std::string());
    }
    if (Engine::TextLabel* const text = playerName.Get()) {
        text->set_text(shown != nullptr ? shown->Username() : std::string());
    }
    if (Engine::TextLabel* const text = score.Get()) {
        text->set_text(shown != nullptr ? shown->Score() : std::string());
    }
}

}  // namespace Lirra::Leaderboards
