#include "platform/engine/WallClock.h"
#include "tests/platform/backend/services/KitServiceFixture.h"

namespace KitServiceTests {
namespace {

namespace Rpc = Backend::KitRpc;

class ProgressionServiceTest : public KitServiceFixture {
protected:
    Json Progression(const std::string& id) {
        const Json answer = Rpc(Rpc::ProgressionsGet);
        for (const Json& progression : answer["progressions"]) {
            if (progression["id"] == id) {
                return progression;
            }
        }
        ADD_FAILURE() << "no progression " << id;
        return Json::object();
    }
};

TEST_F(ProgressionServiceTest, AProgressionWithoutPreconditionsIsUnlockedAtOnce) {
    const Json progression = Progression("p_free");
    EXPECT_TRUE(progression["unlocked"]);
    EXPECT_EQ(progression["unlock_time_sec"], Engine::WallClock::UtcNowSeconds());
    EXPECT_FALSE(progression.contains("unmet_preconditions"));
}

TEST_F(ProgressionServiceTest, ALockedProgressionListsOnlyItsUnmetPreconditions) {
    Fund("gem", 5000);
    const Json chain = Progression("p_chain");
    EXPECT_FALSE(chain["unlocked"]);
    EXPECT_EQ(chain["additional_properties"]["map_layers_to_unlock"], "z1");
    EXPECT_EQ(chain["unmet_preconditions"]["direct"], Json({{"progressions", {"p_key"}},
                                                            {"achievements", {"manual"}},
                                                            {"currencies_max", {{"gem", "1000"}}}}));
    EXPECT_EQ(Progression("p_key")["unmet_preconditions"]["direct"]["items_min"]["gold_key"], "2");
}

TEST_F(ProgressionServiceTest, UnlocksOnceEveryConditionHoldsAndStaysUnlocked) {
    _kit->Inventory().Grant(_player, {{"gold_key", 2}}, false);
    Rpc(Rpc::AchievementsUpdate, {{"amounts", {{"manual", 2}}}});
    EXPECT_FALSE(Progression("p_chain")["unlocked"]);
    Rpc(Rpc::AchievementsClaim, {{"ids", {"manual"}}});
    EXPECT_TRUE(Progression("p_chain")["unlocked"]);

    // What unlocked it may change afterwards; the unlock stays.
    Fund("gem", 5000);
    EXPECT_TRUE(Progression("p_chain")["unlocked"]);
    EXPECT_TRUE(Progression("p_key")["unlocked"]);
}

}  // namespace
}  // namespace KitServiceTests
