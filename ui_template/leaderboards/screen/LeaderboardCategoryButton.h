#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/leaderboards/screen/LeaderboardSelectionButton.h"
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"

#include <string>

namespace Lirra::Leaderboards {

// A button of the category bar. It remembers the sub-category chosen under it, by name, while
// the sub-category buttons themselves are shared by every category: coming back to a category
// brings back its choice.
class LeaderboardCategoryButton final : public LeaderboardSelectionButton {
    ENGINE_COMPONENT("LeaderboardCategoryButton")

public:
    LeaderboardSubCategoryButton* CurrentActiveSubCategory() const { return _currentActiveSubCategory.Get(); }
    void                          set_CurrentActiveSubCategory(LeaderboardSubCategoryButton* button) {
                                 _currentActiveSubCategory.Reset(button);
    }
    const std::string& CurrentActiveSubCategoryName() const { return _currentActiveSubCategoryName; }
    void               set_CurrentActiveSubCategoryName(std::string name) {
                      _currentActiveSubCategoryName = std::move(name);
    }

    // The button, and its name as the chosen name.
    void SetActiveSubCategory(LeaderboardSubCategoryButton* button);
    // The chosen name only.
    void SetActiveSubCategory(std::string name) { _currentActiveSubCategoryName = std::move(name); }

private:
    Engine::Ref<LeaderboardSubCategoryButton> _currentActiveSubCategory;
    std::string                               _currentActiveSubCategoryName;
};

}  // namespace Lirra::Leaderboards
