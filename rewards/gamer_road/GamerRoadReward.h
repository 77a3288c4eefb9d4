#pragma once

#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

class GamerRoad;
class GamerRoadItem;
class GamerRoadLevelManager;

// One row of the gamer road: the level it opens at, its free and premium cells, the vertical line
// and level badge that show whether the player has reached it, and the lock line under the first
// row beyond his level.
class GamerRoadReward final : public Engine::Behaviour {
    ENGINE_COMPONENT("GamerRoadReward")

public:
    void Reflect(Engine::Fields& fields) override;

    // Keeps both rewards, the level manager and the 1-based level, sets up both cells (a claim
    // adds one to its track's count and redraws the row's level background), appends them to the
    // road's lists and refreshes the row from the counts.
    void Init(const GamerRoadItemData& freeItem, const GamerRoadItemData& premiumItem, int32_t level,
              int32_t claimedFree, int32_t claimedPremium, GamerRoad* gamerRoad,
              std::vector<Engine::Ref<GamerRoadItem>>& freeList,
              std::vector<Engine::Ref<GamerRoadItem>>& premiumList);
    // The cells' states, then the level background, then the lock line. With refreshClaim a cell
    // whose row the count covers becomes Claimed.
    void Refresh(int32_t claimedFree, int32_t claimedPremium, bool refreshClaim);
    void RefreshLevelBackground();

    int32_t                  RowLevel() const { return _level; }
    const GamerRoadItemData& FreeItemData() const { return _freeItemData; }
    const GamerRoadItemData& PremiumItemData() const { return _premiumItemData; }

    Engine::Ref<Engine::Image>      verticalLine;
    std::shared_ptr<Engine::Sprite> activeRewardsLine;
    std::shared_ptr<Engine::Sprite> inactiveRewardsLine;
    Engine::Ref<Engine::Image>      levelImage;
    std::shared_ptr<Engine::Sprite> activeLevelSprite;
    std::shared_ptr<Engine::Sprite> inactiveLevelSprite;
    std::shared_ptr<Engine::Sprite> claimLevelSprite;
    Engine::Ref<Engine::TextLabel>  levelText;
    Engine::Color                   activeLevelTextColor = Engine::Color::white;
    Engine::Color                   inactiveLevelTextColor = Engine::Color::white;
    Engine::Ref<Engine::GameObject> lockLine;
    Engine::Ref<GamerRoadItem>      freeRewardItem;
    Engine::Ref<GamerRoadItem>      premiumRewardItem;

private:
    // The gamer road's 0-based level, 0 without a level manager.
    int32_t GamerLevel() const;
    void    RefreshItem(GamerRoadItem* item, int32_t claimed, bool refreshClaim, bool blocked) const;

    Engine::Ref<GamerRoad>             _gamerRoad;
    Engine::Ref<GamerRoadLevelManager> _levelManager;
    GamerRoadItemData                  _freeItemData;
    GamerRoadItemData                  _premiumItemData;
    int32_t                            _level = 0;
};

}  // namespace QuorVella
