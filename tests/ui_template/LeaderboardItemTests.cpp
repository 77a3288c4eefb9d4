/*
 * Checks how a leaderboard row takes its texts and id from a provider's record, and how it slides
 * into place. Row builds a row with its three labels by hand; the tests then either bind it
 * through an initialized LocalLeaderboardProvider or start its entry animation and step frames.
 * Entry tasks are kept in locals so that completion can be checked along with position.
 */
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/support/EngineFixture.h"
#include "ui_template/leaderboards/LocalLeaderboardProvider.h"
#include "ui_template/recycling/ICell.h"
#include "ui_template/recycling/PlayerLeaderboardItem.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace LeaderboardItemTests {
namespace {

using Lirra::Leaderboards::LocalLeaderboardProvider;
using Lirra::Leaderboards::PlayerLeaderboardItem;

class LeaderboardItemTest : public TestSupport::EngineFixture {
protected:
    // The width of 300 is what the slide tests measure against: a row starts its entry offset by
    // its own width.
    static PlayerLeaderboardItem* Row(const std::string& name) {
        Engine::GameObject* const object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>()->set_sizeDelta({300, 100});
        auto* const row = object->AddComponent<PlayerLeaderboardItem>();
        row->rankText.Reset(Text(object, "Rank"));
        row->playerName.Reset(Text(object, "Name"));
        row->score.Reset(Text(object, "Score"));
        return row;
    }
    static Engine::TextLabel* Text(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* const object = Engine::GameObject::Create(name, parent->transform());
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<Engine::TextLabel>();
    }
    static float X(PlayerLeaderboardItem* row) {
        return row->GetComponent<Engine::RectTransform>()->anchoredPosition().x;
    }
};

TEST_F(LeaderboardItemTest, ARowShowsItsRecordAndIsKnownByItsOwner) {
    LocalLeaderboardProvider provider;
    provider._leaderboardLength = 3;
    Engine::Task<void>           load = provider.Initialize();
    PlayerLeaderboardItem* const row = Row("Row");

    // Index 1 counts from zero, so the owner id is "1" while rank and name say 2; scores fall by
    // 13 a row from 5555, giving 5542.
    provider.InitializeCellWithRecordAtIndex(*row, 1);

    EXPECT_EQ(row->Id(), "1");
    EXPECT_EQ(row->rankText.Get()->text(), "2");
    EXPECT_EQ(row->playerName.Get()->text(), "2_Name");
    EXPECT_EQ(row->score.Get()->text(), "5542");
}

TEST_F(LeaderboardItemTest, AProviderBindsOnlyLeaderboardRowsAndOnlyItsOwnRecords) {
    class OtherCell final : public Lirra::UI::ICell {
    public:
        std::string        Id() const override { return {}; }
        Engine::Task<void> ShowInitialAnimation(int32_t /*index*/) override { co_return; }
    };
    LocalLeaderboardProvider provider;
    provider._leaderboardLength = 3;
    Engine::Task<void> load = provider.Initialize();
    OtherCell          other;
    // Index 0 is valid here, so the cell's type alone causes the refusal.
    EXPECT_THROW(provider.InitializeCellWithRecordAtIndex(other, 0), Engine::ArgumentException);
    // Three records make 0 to 2 the valid indexes; 3 is the first one past the end.
    EXPECT_THROW(provider.InitializeCellWithRecordAtIndex(*Row("Row"), 3),
                 Engine::ArgumentOutOfRangeException);
}

TEST_F(LeaderboardItemTest, RowsSlideInByTheirWidthOneAfterAnother) {
    PlayerLeaderboardItem* const first = Row("First");
    PlayerLeaderboardItem* const fifth = Row("Fifth");
    // The index sets the wait at 0.05 s a row: row 0 starts at once, row 4 after 4 x 0.05 = 0.2 s.
    Engine::Task<void>           firstEntry = first->ShowInitialAnimation(0);
    Engine::Task<void>           fifthEntry = fifth->ShowInitialAnimation(4);
    // No frame has run yet, so the starting offset is applied by the call itself.
    EXPECT_EQ(X(first), 300.0f);

    StepFrames(9);  // 0.15 s
    EXPECT_LT(X(first), 300.0f);
    EXPECT_GT(X(first), 0.0f);
    EXPECT_EQ(X(fifth), 300.0f);  // waits 0.2 s

    // 9 + 15 = 24 frames at 60 a second; row 4 has by now been moving for about 0.2 s.
    StepFrames(15);  // 0.4 s
    EXPECT_EQ(X(first), 0.0f);
    EXPECT_TRUE(firstEntry.IsCompleted());
    EXPECT_LT(X(fifth), 300.0f);
    EXPECT_FALSE(fifthEntry.IsCompleted());

    StepFrames(12);  // 0.6 s
    EXPECT_EQ(X(fifth), 0.0f);
    EXPECT_TRUE(fifthEntry.IsCompleted());
}

TEST_F(LeaderboardItemTest, ADestroyedRowStopsItsEntry) {
    PlayerLeaderboardItem* const row = Row("Row");
    Engine::Task<void>           entry = row->ShowInitialAnimation(2);
    StepFrames(3);

    // Three frames are 0.05 s, so row 2 is still within its 0.1 s wait when it is destroyed.
    Engine::Destroy(row->gameObject());
    StepFrames(30);

    EXPECT_TRUE(entry.IsCompleted());
}

}  // namespace
}  // namespace LeaderboardItemTests
