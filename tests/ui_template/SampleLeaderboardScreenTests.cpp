#include "platform/engine/GameObject.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/ui_template/SampleSceneFixture.h"
#include "ui_template/leaderboards/screen/LeaderboardCategoryButton.h"
#include "ui_template/leaderboards/screen/LeaderboardScreen.h"
#include "ui_template/leaderboards/screen/LeaderboardScrollController.h"
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"
#include "ui_template/recycling/RecyclableScrollRect.h"
#include "ui_template/ui/UISystem.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace SampleLeaderboardScreenTests {
namespace {

using Lirra::Leaderboards::LeaderboardScreen;
using ::testing::ElementsAre;

using SampleLeaderboardScreenTest = UITemplateTests::SampleSceneFixture;

// The shipped sample's leaderboard screen over its data asset: two categories, the first with
// three boards. Without a backend nothing loads until the "LocalBoard" button chooses the local
// category, whose single board hides the sub-category bar.
TEST_F(SampleLeaderboardScreenTest, TheChallengesPageHoldsTheTwoCategoryLeaderboardScreen) {
    auto* const page =
        dynamic_cast<LeaderboardScreen*>(Sample()->uiSystem.Get()->GetScreen<LeaderboardScreen>());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsSetSuccessfully());
    std::vector<std::string> categories;
    for (const auto& button : page->Categories()) {
        categories.push_back(button->Name());
    }
    EXPECT_THAT(categories, ElementsAre("World", "Device"));
    EXPECT_EQ(page->SubCategories().size(), 3u);
    EXPECT_EQ(page->CurrentActiveCategory(), nullptr);

    Tap("ChallengesTab");
    Tap("LocalBoard");
    StepFrames(30);
    EXPECT_EQ(page->CurrentActiveCategory(), page->Categories()[1].Get());
    EXPECT_FALSE(page->_leaderboardSubCategoryRectTransform->gameObject()->activeSelf());
    EXPECT_THAT(page->_leaderboardController->ScrollRect()->VisibleCellIds(),
                ElementsAre("0", "1", "2", "3", "4"));
    EXPECT_EQ(logger->Count(MetaKit::LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace SampleLeaderboardScreenTests
