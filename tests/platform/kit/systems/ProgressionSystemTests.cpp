/*
 * Checks how progressions reach the client and when observers hear of a change. The seed supplies
 * one unlocked and two locked progressions, and a second system, for achievements, works over the
 * same backend to fulfil a precondition. The progression system learns of that only when it is
 * refreshed, which then notifies its subscribers.
 */
#include "tests/platform/kit/systems/KitSystemsFixture.h"

#include "platform/kit/systems/AchievementsSystem.h"
#include "platform/kit/systems/ProgressionSystem.h"

#include <vector>

namespace KitSystemsTests {
namespace {

// An observer as the ledger is one: told with the system itself.
class RecordingObserver final : public MetaKit::IObserver<MetaKit::ProgressionSystem> {
public:
    void OnNext(MetaKit::ProgressionSystem& system) override {
        // A missing progression is recorded as locked, so an absent entry cannot crash the
        // observer but does show up in the comparison.
        const MetaKit::Progression* opened = system.Find("opened");
        unlocked.push_back(opened != nullptr && opened->Unlocked);
    }

    std::vector<bool> unlocked;  // "opened" at each notification
};

class ProgressionSystemTest : public KitSystemsFixture {
protected:
    void SetUp() override {
        KitSystemsFixture::SetUp();
        _progressions = std::make_shared<MetaKit::ProgressionSystem>(_logger, _backend);
        Await(_progressions->InitializeAsync());
    }

    std::shared_ptr<MetaKit::ProgressionSystem> _progressions;
};

TEST_F(ProgressionSystemTest, RecordsCarryTheUnlockedFlagPropertiesAndUnmetPreconditions) {
    ASSERT_EQ(_progressions->Progressions().Count(), 3);
    // By name "started" would sort last, so finding it first shows that the seed's order is kept.
    EXPECT_EQ(_progressions->Progressions().begin()->first, "started");
    EXPECT_TRUE(_progressions->Find("started")->Unlocked);
    EXPECT_FALSE(_progressions->Find("started")->UnmetPreconditions.has_value());

    const MetaKit::Progression& owner = *_progressions->Find("no_ads_owner");
    EXPECT_FALSE(owner.Unlocked);
    EXPECT_EQ(owner.AdditionalProperties.Get("locked_by_level_req"), "1");
    // Both levels are checked before the dereference below; the assertion ends the test if either
    // is empty.
    ASSERT_TRUE(owner.UnmetPreconditions && owner.UnmetPreconditions->Direct);
    const MetaKit::ProgressionPreconditions& unmet = *owner.UnmetPreconditions->Direct;
    EXPECT_EQ(unmet.ItemsMin.Get("no_ads"), "1");
    EXPECT_EQ(unmet.StatsMin.Get("level"), "10");
    // Kinds of precondition that the seed does not set for this progression stay empty.
    EXPECT_TRUE(unmet.CurrencyMin.Count() == 0 && unmet.Achievements.empty());
}

TEST_F(ProgressionSystemTest, SubscribingDeliversAtOnceAndARefreshAfterProgressUnlocks) {
    // Declared before the subscription, so the observer outlives it even if the test returns
    // early.
    RecordingObserver     observer;
    MetaKit::Subscription subscription = _progressions->Subscribe(observer);
    EXPECT_EQ(observer.unlocked, (std::vector<bool>{false}));

    auto achievements = std::make_shared<MetaKit::AchievementsSystem>(_logger, _backend);
    Engine::Dictionary<std::string, int64_t> progress;
    // One step completes open_machine, which has no max_count in the seed. Together with "started"
    // that meets both preconditions of "opened".
    progress.Add("open_machine", 1);
    Await(achievements->UpdateAchievementsProgressAsync(progress));  // auto-claimed
    // Still one notification: progress made through another system does not reach this one by
    // itself.
    EXPECT_EQ(observer.unlocked.size(), 1u);

    Await(_progressions->RefreshAsync());
    EXPECT_EQ(observer.unlocked, (std::vector<bool>{false, true}));

    subscription.Dispose();
    Await(_progressions->RefreshAsync());
    // After Dispose the refresh still runs, but the count stays at two.
    EXPECT_EQ(observer.unlocked.size(), 2u);
}

}  // namespace
}  // namespace KitSystemsTests
