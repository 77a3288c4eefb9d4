#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/ui/BaseScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace Lirra::Leaderboards {

class LeaderboardCategoryButton;
class LeaderboardDataAsset;
class LeaderboardProvider;
class LeaderboardScrollController;
class LeaderboardSelectionButton;
class LeaderboardSubCategoryButton;

// The template's leaderboard screen: a bar of category buttons, a bar of sub-category buttons and
// a recycling list of rows fed by the provider the chosen category and sub-category name. Each
// category remembers its own sub-category. The screen stays in view while hidden; only its touch
// blocking follows show and hide.
class LeaderboardScreen final : public UI::BaseScreen {
    ENGINE_COMPONENT("LeaderboardScreen")

public:
    std::string Name() const override { return "LeaderboardScreen"; }
    void        Reflect(Engine::Fields& fields) override;

    // Shown at once (opacity 1); sets the data asset up and builds the bars from it. A data asset
    // without categories, or with a category without sub-categories, is logged and leaves the
    // screen empty.
    void Initialize() override;
    // Touch blocking on; the first show selects the first category and loads its sub-category.
    // Unbuilt, every show writes "Leaderboard hasn't be set successfully, can't show anything..".
    Engine::Task<void> Show(UI::IViewData* data) override;
    Engine::Task<void> Hide() override;
    // Reloads the selected leaderboard; a failed load fails the task.
    Engine::Task<void> Refresh(UI::IViewData* data) override;

    void OnCategoryButtonClicked(LeaderboardCategoryButton* button);
    void OnSubCategoryButtonClicked(LeaderboardSubCategoryButton* button);

    bool                       IsSetSuccessfully() const { return _leaderboardSetSuccessfully; }
    LeaderboardCategoryButton* CurrentActiveCategory() const { return _currentActiveCategory.Get(); }
    const std::vector<Engine::Ref<LeaderboardCategoryButton>>& Categories() const {
        return _LeaderboardCatagories;
    }
    const std::vector<Engine::Ref<LeaderboardSubCategoryButton>>& SubCategories() const {
        return _leaderboardSubCatagories;
    }
    // The provider of the selected category's current sub-category; throws the map's
    // KeyNotFoundException for a name the data asset does not map.
    std::shared_ptr<LeaderboardProvider> CurrentProvider() const;

    Engine::Ref<LeaderboardCategoryButton>    _leaderboardCategoryTemplate;
    Engine::Ref<LeaderboardSubCategoryButton> _leaderboardSubCategoryTemplate;
    Engine::Ref<Engine::RectTransform>        _leaderboardCategoryRectTransform;
    Engine::Ref<Engine::RectTransform>        _leaderboardSubCategoryRectTransform;
    Engine::Ref<LeaderboardScrollController>  _leaderboardController;
    std::shared_ptr<LeaderboardDataAsset>     _leaderboardDataAsset;

private:
    void SetLeaderboardSelection();
    void SetSubCategoryBarActive(bool active) const;
    // Starts the load a click asks for; nobody waits for it, so its failure is logged here with
    // the leaderboard's id, and the list keeps the rows it had.
    void               ShowFromClick(std::shared_ptr<LeaderboardProvider> provider);
    Engine::Task<void> ShowFromClickAsync(std::shared_ptr<LeaderboardProvider> provider);

    std::vector<Engine::Ref<LeaderboardCategoryButton>>    _LeaderboardCatagories;
    std::vector<Engine::Ref<LeaderboardSubCategoryButton>> _leaderboardSubCatagories;
    Engine::Ref<LeaderboardCategoryButton>                 _currentActiveCategory;
    bool                                                   _leaderboardSetSuccessfully = false;
};

}  // namespace Lirra::Leaderboards
