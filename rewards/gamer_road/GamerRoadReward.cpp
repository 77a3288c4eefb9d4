/*
 * Draws one row of the road from three inputs: the player's level, the claim counts of both tracks
 * and pass ownership. Init stores the row's level and wires the cells, then Refresh derives the
 * cell states, and the badge and line are drawn from those states. Row levels are 1-based while
 * the level manager's are 0-based, which explains the + 1 and + 2 in the comparisons.
 */
#include "rewards/gamer_road/GamerRoadReward.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "rewards/gamer_road/GamerRoad.h"
#include "rewards/gamer_road/GamerRoadItem.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"

#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GamerRoadReward);

void GamerRoadReward::Reflect(Engine::Fields& fields) {
    fields.Field("verticalLine", verticalLine);
    fields.Field("activeRewardsLine", activeRewardsLine);
    fields.Field("inactiveRewardsLine", inactiveRewardsLine);
    fields.Field("levelImage", levelImage);
    fields.Field("activeLevelSprite", activeLevelSprite);
    fields.Field("inactiveLevelSprite", inactiveLevelSprite);
    fields.Field("claimLevelSprite", claimLevelSprite);
    fields.Field("levelText", levelText);
    fields.Field("activeLevelTextColor", activeLevelTextColor);
    fields.Field("inactiveLevelTextColor", inactiveLevelTextColor);
    fields.Field("lockLine", lockLine);
    fields.Field("freeRewardItem", freeRewardItem);
    fields.Field("premiumRewardItem", premiumRewardItem);
}

// Meant to run once per row: each call appends the cells to the shared lists again. A missing cell
// is skipped, so a list position matches a row only if the earlier rows have their cells.
void GamerRoadReward::Init(const GamerRoadItemData& freeItem, const GamerRoadItemData& premiumItem,
                           int32_t level, int32_t claimedFree, int32_t claimedPremium, GamerRoad* gamerRoad,
                           std::vector<Engine::Ref<GamerRoadItem>>& freeList,
                           std::vector<Engine::Ref<GamerRoadItem>>& premiumList) {
    _freeItemData = freeItem;
    _premiumItemData = premiumItem;
    _gamerRoad.Reset(gamerRoad);
    _levelManager.Reset(gamerRoad != nullptr ? gamerRoad->GamerRoadLevelManager() : nullptr);
    _level = level;
    if (Engine::TextLabel* const text = levelText.Get()) {
        text->SetText(std::to_string(level));
    }
    // The claim callbacks outlive this call, so they hold checked references to the row and the
    // road, either of which may be destroyed before a click.
    const Engine::Ref<GamerRoadReward> self(this);
    const Engine::Ref<GamerRoad>       road(gamerRoad);
    if (GamerRoadItem* const item = freeRewardItem.Get()) {
        item->Init(
            freeItem,
            [self, road]() {
                if (GamerRoad* const live = road.Get()) {
                    live->ClaimFreeRewards();
                }
                // Only the level background is redrawn after a claim, because the badge depends on
                // the cells' states; the lock line depends on the level alone.
                if (GamerRoadReward* const row = self.Get()) {
                    row->RefreshLevelBackground();
                }
            },
            gamerRoad);
        freeList.emplace_back(item);
    }
    if (GamerRoadItem* const item = premiumRewardItem.Get()) {
        item->Init(
            premiumItem,
            [self, road]() {
                if (GamerRoad* const live = road.Get()) {
                    live->ClaimPremiumRewards();
                }
                if (GamerRoadReward* const row = self.Get()) {
                    row->RefreshLevelBackground();
                }
            },
            gamerRoad);
        premiumList.emplace_back(item);
    }
    // Has to come last, since it reads the level, the road and the level manager stored above.
    Refresh(claimedFree, claimedPremium, true);
}

int32_t GamerRoadReward::GamerLevel() const {
    const GamerRoadLevelManager* const manager = _levelManager.Get();
    return manager != nullptr ? manager->Level() : 0;
}

// No branch sets Locked, so a cell the player has not reached and the count does not cover keeps
// the state it had.
void GamerRoadReward::RefreshItem(GamerRoadItem* item, int32_t claimed, bool refreshClaim,
                                  bool blocked) const {
    if (item == nullptr) {
        return;
    }
    // With a stored level of 3, rows 1 to 4 are reached and row 5 is not.
    const bool               reached = _level <= GamerLevel() + 1;
    const GamerRoadItemState state = item->CurrentState();
    // Without the pass a reached cell is blocked unless it is already Claimed. Once the pass is
    // owned, the next refresh takes the lower branch and turns BlockedByPremium into CanClaimable.
    if (blocked) {
        if (state != GamerRoadItemState::Claimed && reached) {
            item->SetState(GamerRoadItemState::BlockedByPremium);
        }
        return;
    }
    // The count stands for the first rows of a track: 3 claimed covers rows 1 to 3, and row 4
    // becomes claimable if reached. With refreshClaim false the count is ignored, and only a
    // cell's own Claimed state protects it.
    if (claimed >= _level && refreshClaim) {
        item->SetState(GamerRoadItemState::Claimed);
    } else if (state != GamerRoadItemState::Claimed && reached) {
        item->SetState(GamerRoadItemState::CanClaimable);
    }
}

void GamerRoadReward::Refresh(int32_t claimedFree, int32_t claimedPremium, bool refreshClaim) {
    const GamerRoad* const road = _gamerRoad.Get();
    // A road that is gone counts as no pass, so the premium cell is treated as blocked.
    const bool             hasPass = road != nullptr && road->HasGamerRoadPass();
    RefreshItem(freeRewardItem.Get(), claimedFree, refreshClaim, false);
    RefreshItem(premiumRewardItem.Get(), claimedPremium, refreshClaim, !hasPass);
    // Must follow both cells, because the badge looks at the states they have just been given.
    RefreshLevelBackground();
    if (Engine::GameObject* const line = lockLine.Get()) {
        // True for exactly one row level, the first one not reached: row 5 at a stored level of 3.
        line->SetActive(_level == GamerLevel() + 2);
    }
}

void GamerRoadReward::RefreshLevelBackground() {
    const bool reached = _level <= GamerLevel() + 1;
    if (Engine::Image* const line = verticalLine.Get()) {
        line->set_sprite(reached ? activeRewardsLine : inactiveRewardsLine);
    }
    if (Engine::TextLabel* const text = levelText.Get()) {
        text->set_color(reached ? activeLevelTextColor : inactiveLevelTextColor);
    }
    Engine::Image* const badge = levelImage.Get();
    if (badge == nullptr) {
        return;
    }
    badge->set_sprite(reached ? activeLevelSprite : inactiveLevelSprite);
    const auto claimable = [](const Engine::Ref<GamerRoadItem>& cell) {
        const GamerRoadItem* const item = cell.Get();
        return item != nullptr && item->CurrentState() == GamerRoadItemState::CanClaimable;
    };
    // Overrides the reached or unreached sprite chosen above when either cell waits for a claim. A
    // cell blocked by the missing pass does not count.
    if (claimable(freeRewardItem) || claimable(premiumRewardItem)) {
        badge->set_sprite(claimLevelSprite);
    }
    // Sized after the final choice, so the badge takes the dimensions of the sprite it really
    // shows.
    if (badge->sprite() != nullptr) {
        badge->SetNativeSize();
    }
}

}  // namespace QuorVella
