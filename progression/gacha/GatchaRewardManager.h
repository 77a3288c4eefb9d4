#pragma once

#include "platform/engine/Behaviour.h"
#include "progression/gacha/GatchaRewardRoad.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Fields;
class Sprite;
}  // namespace Engine

namespace QuorVella {

// The ball icon the machine reveals for one reward type.
struct GatchaRewardBallData {
    GatchaRewardType                gatchaRewardType = GatchaRewardType::GatchaToken;
    std::shared_ptr<Engine::Sprite> gatchaRewardBallIcon;

    void Reflect(Engine::Fields& fields);
};

// The scene's gacha reward road, loaded from the text resource "GatchaRewardRoad" when the manager
// is created, and its lookups. A road that is missing or unreadable is logged and stays empty, so
// no spin finds a reward.
class GatchaRewardManager final : public Engine::Behaviour {
    ENGINE_COMPONENT("GatchaRewardManager")

public:
    static constexpr const char* FileName = "GatchaRewardRoad";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;

    // Loads and parses the text resource over the current road.
    void LoadGatchaRewardRoad();

    // The reward of the first entry with this spin number, or none.
    std::optional<GatchaReward> GetRewardBySpinNumber(int32_t spinNumber) const;
    // The icon of the first ball data of the reward's type, or none.
    std::shared_ptr<Engine::Sprite> GetRewardBallIcon(const GatchaReward& reward) const;
    // The first reward whose skin name is `skinName` (rewards without a skin name never match).
    std::optional<GatchaReward> GetGatchaSkinReward(const std::string& skinName) const;
    // The duration of the first skin reward named so; when that is 0 or there is none, that of the
    // road's first skin reward; 0 when the road has none.
    int32_t GetGatchaSkinRewardDuration(const std::string& skinName) const;

    const GatchaRewardRoad& gatchaRewardRoad() const { return _gatchaRewardRoad; }
    // Entries on the road: the machine starts over at spin 1 after the last.
    int32_t RoadLength() const { return static_cast<int32_t>(_gatchaRewardRoad.gatchaRewardRoadList.size()); }

    std::vector<GatchaRewardBallData> gatchaRewardBallDataList;

private:
    GatchaRewardRoad _gatchaRewardRoad;
};

}  // namespace QuorVella
