#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/ui_template/SampleSceneFixture.h"
#include "ui_template/main_menu/ChallengesScreen.h"
#include "ui_template/recycling/RecyclableScrollRect.h"
#include "ui_template/recycling/RecyclingSystem.h"
#include "ui_template/sample/UITemplateSample.h"
#include "ui_template/ui/UISystem.h"

#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace UITemplateLeaderboardSampleTests {
namespace {

using Lirra::UI::RecyclableScrollRect;
using ::testing::ElementsAre;

class SampleLeaderboardTest : public UITemplateTests::SampleSceneFixture {
protected:
    RecyclableScrollRect* List() const {
        auto* const page = dynamic_cast<Engine::Component*>(
            Sample()->uiSystem.Get()->GetScreen<Lirra::UI::Template::ChallengesScreen>());
        return page->gameObject()->GetComponentInChildren<RecyclableScrollRect>(true);
    }
};

// The shipped sample without a backend: the global board is left out, the local one fills the
// list on the Challenges page, which sits in a page of the menu's swipe view.
TEST_F(SampleLeaderboardTest, TheLocalBoardButtonFillsTheListOnTheChallengesPage) {
    EXPECT_TRUE(logger->Contains(MetaKit::LogSeverity::Warning, "has no signed-in BackendSystem"));
    RecyclableScrollRect* const list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Recycling(), nullptr);
    EXPECT_NE(list->parentScrollRect.Get(), nullptr);
    EXPECT_NE(list->parentScrollSnapRect.Get(), nullptr);

    Tap("ChallengesTab");
    Tap("LocalBoard");
    StepFrames(30);

    ASSERT_NE(list->Recycling(), nullptr);
    EXPECT_EQ(list->Recycling()->CellPool().size(), 10u);
    EXPECT_THAT(list->VisibleCellIds(), ElementsAre("0", "1", "2", "3", "4"));
    EXPECT_THAT(Sample()->LeaderboardRows(), ElementsAre("0", "1", "2", "3", "4"));
    EXPECT_EQ(Sample()->LeaderboardPinned(), std::nullopt);
    EXPECT_EQ(list->PinnedCell(), nullptr);
    EXPECT_EQ(logger->Count(MetaKit::LogSeverity::Error), 0u);
}

// The world boards' buttons choose the first category's board of their name; a name it lacks
// changes nothing.
TEST_F(SampleLeaderboardTest, TheWorldBoardButtonsChooseTheRegionalAndFriendsBoards) {
    const Engine::LogCapture log;
    Tap("ChallengesTab");
    Tap("LocalBoard");
    EXPECT_EQ(Sample()->LeaderboardBoard(), "Device/Local");
    Tap("RegionalBoard");
    EXPECT_EQ(Sample()->LeaderboardBoard(), "World/Regional");
    Tap("FriendsBoard");
    EXPECT_EQ(Sample()->LeaderboardBoard(), "World/Friends");
    Sample()->OnUIEvent("WorldBoard", "Nowhere");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "has no board named Nowhere"));
    EXPECT_EQ(Sample()->LeaderboardBoard(), "World/Friends");
}

}  // namespace
}  // namespace UITemplateLeaderboardSampleTests
