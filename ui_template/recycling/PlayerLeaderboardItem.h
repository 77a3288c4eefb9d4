#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/recycling/LeaderboardItem.h"

namespace Engine {
class TextLabel;
}

namespace Lirra::Leaderboards {

// The template's leaderboard row: the rank, the player's name and the score, as the backend
// gives them.
class PlayerLeaderboardItem final : public LeaderboardItem {
    ENGINE_COMPONENT("PlayerLeaderboardItem")

public:
    void Reflect(Engine::Fields& fields) override;
    void Initialize(std::shared_ptr<MetaKit::ILeaderboardRecord> record) override;

    Engine::Ref<Engine::TextLabel> playerName;
    Engine::Ref<Engine::TextLabel> score;
    Engine::Ref<Engine::TextLabel> rankText;
};

}  // namespace Lirra::Leaderboards
