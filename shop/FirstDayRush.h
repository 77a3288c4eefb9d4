#pragma once

#include "platform/engine/Ref.h"
#include "platform/kit/core/CachedSystem.h"
#include "shop/StoreItem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace MetaKit {
class AchievementsSystem;
struct Achievement;
}  // namespace MetaKit

namespace QuorVella::Scripts::Core::UI {

class FirstDayRushReward;

// The first-day rush card of the first-day shop: once bought it completes its purchase
// achievement, and then pays each milestone as the player levels the milestone's entity. Its rows
// show what it pays: row 0 the purchase achievement's rewards ("Guaranteed Rewards"), row i the
// rewards of the main achievement's sub-achievement "<achievement id>_<i>" under its description.
// The kit must hold a sub-achievement for every milestone row the card has; a card whose
// achievement data is missing fails its Init (KeyNotFoundException) and the shop leaves it out.
class FirstDayRush final : public StoreItem {
    ENGINE_COMPONENT("FirstDayRush")

public:
    static constexpr const char* GuaranteedTitle = "Guaranteed Rewards";
    static constexpr const char* MilestoneTitleFormat = "MILESTONE {0} - <color=\"yellow\">{1}</color>";
    static constexpr const char* SubAchievementFormat = "{0}_{1}";  // main id, milestone from 1

    void Reflect(Engine::Fields& fields) override;
    // Scene bindings: those of the card, and "PurchaseAchievementUnlock".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // The card's Init, then the rows (GenerateStatus) and the price.
    StoreItem* Init(MetaKit::EconomyStoreItem item, ITransactionProcess* transactionProcess,
                    std::string shopName, Store* store) override;
    // Fills the rows from the kit's achievements of the card's category.
    void GenerateStatus();
    // Advances the purchase achievement and every milestone whose entity already stands above the
    // milestone's level, with the card's own ids; started, not awaited. The purchase flow already
    // credits the rush, so the scene does not bind this to the card's purchase.
    void PurchaseAchievementUnlock();

    FirstDayRush* SetAchievementId(std::string id);
    FirstDayRush* SetPurchaseAchievementId(std::string id);
    FirstDayRush* SetAchievementCategory(std::string category);

    const std::string& AchievementId() const { return _achievementId; }
    const std::string& PurchaseAchievementId() const { return _purchaseAchievementId; }
    const std::string& AchievementCategory() const { return _achievementCategory; }

    // Row 0 is the guaranteed row, rows 1 onward the milestones 1 onward.
    std::vector<Engine::Ref<FirstDayRushReward>> contentAreas;

private:
    std::shared_ptr<MetaKit::AchievementsSystem> RequiredAchievements() const;
    // The first achievement of `achievements` with `id`; KeyNotFoundException when there is none.
    const MetaKit::Achievement& Find(const std::vector<MetaKit::Achievement>& achievements,
                                     const std::string&                       id) const;

    MetaKit::CachedSystem<MetaKit::AchievementsSystem> _achievementSystem;
    std::string                                        _achievementId;
    std::string                                        _purchaseAchievementId;
    std::string                                        _achievementCategory;
};

}  // namespace QuorVella::Scripts::Core::UI
