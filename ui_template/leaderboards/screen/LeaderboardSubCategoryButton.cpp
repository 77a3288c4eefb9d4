/*
 * Registers the sub-category button, whose behaviour all comes from LeaderboardSelectionButton.
 */
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"

#include "platform/engine/ComponentFactory.h"

namespace Lirra::Leaderboards {

ENGINE_REGISTER_COMPONENT(LeaderboardSubCategoryButton);

}  // namespace Lirra::Leaderboards
