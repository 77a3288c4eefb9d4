/*
 * Turns one store item into a card whose rows come from the kit's achievements. The three ids are
 * set first; Init then runs the base card's set-up and GenerateStatus, which finds the purchase
 * and main achievements by id and fills the rows from them. PurchaseAchievementUnlock works from
 * the same ids, but combines them with entity levels from the ledger and hands the resulting
 * counts to the achievements system. A missing system, achievement or milestone surfaces as an
 * exception, so a caller of Init must be ready to catch one.
 */
#include "shop/FirstDayRush.h"

#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/Achievement.h"
#include "platform/kit/systems/AchievementsSystem.h"
#include "shop/FirstDayRushReward.h"

#include <utility>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(FirstDayRush);

void FirstDayRush::Reflect(Engine::Fields& fields) {
    StoreItem::Reflect(fields);
    fields.Field("contentAreas", contentAreas);
}

// Names this card does not know go on to the base, which keeps the bindings shared by the other
// cards working.
void FirstDayRush::OnUIEvent(std::string_view method, std::string_view argument) {
    if (method == "PurchaseAchievementUnlock") {
        PurchaseAchievementUnlock();
    } else {
        StoreItem::OnUIEvent(method, argument);
    }
}

StoreItem* FirstDayRush::Init(MetaKit::EconomyStoreItem item, ITransactionProcess* transactionProcess,
                              std::string shopName, Store* store) {
    // The base takes the item first, because the error texts and the price below read it back
    // through Item(). GenerateStatus searches with the ids set earlier and throws when one matches
    // nothing; the price is then not set.
    StoreItem::Init(std::move(item), transactionProcess, std::move(shopName), store);
    GenerateStatus();
    SetPrice(Item().Cost.LocalizedProductPrice);
    return this;
}

// The id setters only store their value. An id changed after Init leaves the rows as they were
// until GenerateStatus runs again.
FirstDayRush* FirstDayRush::SetAchievementId(std::string id) {
    _achievementId = std::move(id);
    return this;
}

FirstDayRush* FirstDayRush::SetPurchaseAchievementId(std::string id) {
    _purchaseAchievementId = std::move(id);
    return this;
}

FirstDayRush* FirstDayRush::SetAchievementCategory(std::string category) {
    _achievementCategory = std::move(category);
    return this;
}

std::shared_ptr<MetaKit::AchievementsSystem> FirstDayRush::RequiredAchievements() const {
    std::shared_ptr<MetaKit::AchievementsSystem> achievements = _achievementSystem.Get();
    if (achievements == nullptr) {
        throw Engine::InvalidOperationException(
            "The first-day rush card found no AchievementsSystem: its rows and milestones are the kit's "
            "achievements, so the start-up coordinator must build it.");
    }
    return achievements;
}

// Returns a reference into the vector passed in, so the caller must keep that vector alive and
// unchanged while using the result. The category serves the message only; the list was already
// fetched by category.
const MetaKit::Achievement& FirstDayRush::Find(const std::vector<MetaKit::Achievement>& achievements,
                                               const std::string&                       id) const {
    for (const MetaKit::Achievement& achievement : achievements) {
        if (achievement.Id == id) {
            return achievement;
        }
    }
    throw Engine::KeyNotFoundException(
        fmt::format("The kit has no achievement '{}' in the category '{}', which the first-day rush card {} "
                    "names.",
                    id, _achievementCategory, Item().Id));
}

void FirstDayRush::GenerateStatus() {
    // Held in a local for the whole method, since purchase, main and the milestone pointers all
    // refer into it.
    const std::vector<MetaKit::Achievement> achievements =
        RequiredAchievements()->GetAvailableAchievements(_achievementCategory);
    const MetaKit::Achievement& purchase = Find(achievements, _purchaseAchievementId);
    const MetaKit::Achievement& main = Find(achievements, _achievementId);
    // Every row is checked before any is filled, so a card that fails shows nothing half done.
    std::vector<const MetaKit::SubAchievement*> milestones;
    // Index 0 is the guaranteed row, so the keys start at 1: four rows and the main id "rush" ask
    // for "rush_1", "rush_2" and "rush_3".
    for (size_t i = 1; i < contentAreas.size(); ++i) {
        const std::string                    key = fmt::format(SubAchievementFormat, _achievementId, i);
        const MetaKit::SubAchievement* const milestone = main.SubAchievements.Find(key);
        if (milestone == nullptr) {
            throw Engine::KeyNotFoundException(fmt::format(
                "The achievement '{}' has no milestone '{}' for row {} of the first-day rush card.",
                _achievementId, key, i));
        }
        // Milestone i lands at index i - 1, which the filling loop relies on. A row with an empty
        // reference is looked up too, so later rows keep their place.
        milestones.push_back(milestone);
    }
    if (FirstDayRushReward* const row = contentAreas.empty() ? nullptr : contentAreas[0].Get()) {
        row->SetTitle(GuaranteedTitle)->SetContent(purchase.Reward);
    }
    for (size_t i = 1; i < contentAreas.size(); ++i) {
        if (FirstDayRushReward* const row = contentAreas[i].Get()) {
            row->SetTitle(fmt::format(MilestoneTitleFormat, i, milestones[i - 1]->Description))
                ->SetContent(milestones[i - 1]->Reward);
        }
    }
}

void FirstDayRush::PurchaseAchievementUnlock() {
    // Both systems are required before any count is made, so a missing one throws with no progress
    // sent.
    const std::shared_ptr<MetaKit::AchievementsSystem> achievements = RequiredAchievements();
    const MetaKit::MetaKitCoordinator* const           coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
        coordinator != nullptr ? coordinator->GetSystem<TembuPavro::Core::PavroSystem>() : nullptr;
    if (ledger == nullptr) {
        throw Engine::InvalidOperationException(
            "The first-day rush card found no PavroSystem: its milestones are entity levels of the ledger.");
    }
    const std::vector<MetaKit::Achievement> available =
        achievements->GetAvailableAchievements(_achievementCategory);
    const MetaKit::Achievement&              main = Find(available, _achievementId);
    Engine::Dictionary<std::string, int64_t> counts = RushMilestoneCounts(
        main, _purchaseAchievementId, _achievementId,
        [&ledger](const std::string& entityId) { return ledger->PavroEntitiesData().At(entityId)->Level; });
    // The method does not wait for the update, so code after a call cannot count on the new
    // progress being there.
    achievements->UpdateAchievementsProgressAsync(std::move(counts)).Forget();
}

}  // namespace QuorVella::Scripts::Core::UI
