/*
 * Reads the category tree from the asset's fields and derives from it the counts and name lookups
 * that the screen works with. The derived data is not updated by itself: SetUp has to run after
 * the fields are read and again after any change to the tree.
 */
#include "ui_template/leaderboards/LeaderboardDataAsset.h"

#include "platform/engine/Fields.h"
#include "ui_template/leaderboards/LeaderboardProvider.h"

#include <algorithm>

namespace Lirra::Leaderboards {

ENGINE_REGISTER_ASSET(LeaderboardDataAsset);

void LeaderboardDataAsset::SubCategory::Reflect(Engine::Fields& fields) {
    fields.Field("SubCategoryName", SubCategoryName);
    fields.Field("LeaderboardProvider", LeaderboardProvider);
}

void LeaderboardDataAsset::Category::Reflect(Engine::Fields& fields) {
    fields.Field("CategoryName", CategoryName);
    fields.Field("SubCatagories", SubCatagories);
}

void LeaderboardDataAsset::Reflect(Engine::Fields& fields) {
    fields.Field("Catagories", Catagories);
}

void LeaderboardDataAsset::SetUp() {
    _maxCategoryCount = static_cast<int32_t>(Catagories.size());
    _maxSubCategoryCount = 0;
    for (const Category& category : Catagories) {
        // Sub-category lists of 2, 5 and 1 entries give 5.
        _maxSubCategoryCount =
            std::max(_maxSubCategoryCount, static_cast<int32_t>(category.SubCatagories.size()));
    }
    // Cleared before filling, so that a second SetUp does not meet its own earlier names as
    // repeats.
    _catagoriesDict.Clear();
    for (Category& category : Catagories) {
        _catagoriesDict.Add(category.CategoryName, &category);
        category.SubCatagoriesDict.Clear();
        for (const SubCategory& subCategory : category.SubCatagories) {
            category.SubCatagoriesDict.Add(subCategory.SubCategoryName, subCategory);
        }
    }
}

}  // namespace Lirra::Leaderboards
