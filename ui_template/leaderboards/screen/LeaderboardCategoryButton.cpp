/*
 * Updates the chosen button and the chosen name together; null clears both.
 */
#include "ui_template/leaderboards/screen/LeaderboardCategoryButton.h"

#include "platform/engine/ComponentFactory.h"
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"

namespace Lirra::Leaderboards {

ENGINE_REGISTER_COMPONENT(LeaderboardCategoryButton);

void LeaderboardCategoryButton::SetActiveSubCategory(LeaderboardSubCategoryButton* button) {
    _currentActiveSubCategory.Reset(button);
    // The name is copied because the shared button is renamed when another category opens.
    _currentActiveSubCategoryName = button != nullptr ? button->Name() : std::string();
}

}  // namespace Lirra::Leaderboards
