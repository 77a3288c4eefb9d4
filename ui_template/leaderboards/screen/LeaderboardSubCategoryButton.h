#pragma once

#include "ui_template/leaderboards/screen/LeaderboardSelectionButton.h"

namespace Lirra::Leaderboards {

// A button of the sub-category bar; one set of them serves every category.
class LeaderboardSubCategoryButton final : public LeaderboardSelectionButton {
    ENGINE_COMPONENT("LeaderboardSubCategoryButton")
};

}  // namespace Lirra::Leaderboards
