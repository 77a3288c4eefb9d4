#pragma once

#include "platform/engine/Dictionary.h"
#include "platform/engine/ScriptableObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Lirra::Leaderboards {

class LeaderboardProvider;

// The leaderboards a screen offers: categories in display order, each with its sub-categories,
// and the provider asset that feeds each sub-category (two may share one). SetUp counts them and
// builds the lookups by name.
class LeaderboardDataAsset final : public Engine::ScriptableObject {
    ENGINE_ASSET("LeaderboardDataAsset")

public:
    struct SubCategory {
        std::string                                               SubCategoryName;
        std::shared_ptr<Lirra::Leaderboards::LeaderboardProvider> LeaderboardProvider;

        void Reflect(Engine::Fields& fields);
    };

    struct Category {
        std::string              CategoryName;
        std::vector<SubCategory> SubCatagories;  // in display order
        // Built by SetUp, by SubCategoryName.
        Engine::Dictionary<std::string, SubCategory> SubCatagoriesDict;

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;

    // Counts the categories and the largest number of sub-categories of one, and builds the
    // lookups. A repeated category name, or a repeated sub-category name within one category,
    // throws ArgumentException (the lookups then hold what came before it).
    void SetUp();

    int32_t MaxCategoryCount() const { return _maxCategoryCount; }
    int32_t MaxSubCategoryCount() const { return _maxSubCategoryCount; }
    // By CategoryName; the categories of Catagories themselves, valid while Catagories is not
    // changed.
    const Engine::Dictionary<std::string, Category*>& CatagoriesDict() const { return _catagoriesDict; }

    std::vector<Category> Catagories;

private:
    int32_t                                    _maxCategoryCount = 0;
    int32_t                                    _maxSubCategoryCount = 0;
    Engine::Dictionary<std::string, Category*> _catagoriesDict;
};

}  // namespace Lirra::Leaderboards
