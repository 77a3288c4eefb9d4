/*
 * Checks the energies system, which holds the client's copy of records that the backend keeps and
 * refills. Spending, granting and refreshing each bring back fresh records and notify the
 * subscribers, while time passing or a direct backend call shows only after a refresh. The fixture
 * records the pool at every notification, so a test can compare the whole sequence of values.
 */
#include "tests/platform/kit/systems/KitSystemsFixture.h"

#include "platform/engine/WallClock.h"
#include "platform/kit/systems/EnergiesSystem.h"

#include <vector>

namespace KitSystemsTests {
namespace {

class EnergiesSystemTest : public KitSystemsFixture {
protected:
    void SetUp() override {
        KitSystemsFixture::SetUp();
        _energies = std::make_shared<MetaKit::EnergiesSystem>(_logger, _backend);
        Await(_energies->InitializeAsync());
        _subscription = _energies->Subscribe([this](MetaKit::EnergiesSystem& system) {
            const MetaKit::Energy* energy = system.Find("city_center_energy");
            // The value -1 marks a missing record, so it shows up in the sequence and is not
            // dereferenced.
            _seen.push_back(energy != nullptr ? energy->Current : -1);
        });
    }

    // Needs the record to exist, since the result of Find is dereferenced unchecked.
    int32_t Current() const { return _energies->Find("city_center_energy")->Current; }

    std::shared_ptr<MetaKit::EnergiesSystem> _energies;
    MetaKit::Subscription                    _subscription;
    std::vector<int32_t>                     _seen;  // the pool at each notification
};

TEST_F(EnergiesSystemTest, SubscribingDeliversTheCurrentRecordsAtOnce) {
    EXPECT_EQ(_seen, (std::vector<int32_t>{1000}));
    const MetaKit::Energy& energy = *_energies->Find("city_center_energy");
    EXPECT_EQ(energy.Max, 1000);
    EXPECT_EQ(energy.RefillTimeSec, 60);
}

TEST_F(EnergiesSystemTest, TheServerRefillsWithTimeAndARefreshTellsTheSubscribers) {
    Await(_energies->SpendAsync("city_center_energy", 450));
    EXPECT_EQ(Current(), 550);
    const int64_t next = _energies->Find("city_center_energy")->NextRefillTimeSec;
    // The refill period starts with the spend, so the first refill is due 60 seconds later.
    EXPECT_EQ(next, Engine::WallClock::UtcNowSeconds() + 60);

    // 125 seconds hold two full periods of 60, and the 5 left over add nothing. The pool goes from
    // 550 to 750, which is 100 for each period.
    AdvanceSeconds(125);
    Await(_energies->RefreshAsync());
    EXPECT_EQ(_seen, (std::vector<int32_t>{1000, 550, 750}));
}

TEST_F(EnergiesSystemTest, SpendingMoreThanTheRecordHoldsFailsAndNotifiesNobody) {
    // One more than the pool of 1000, the smallest amount that must be refused.
    EXPECT_EQ(FailureOf(_energies->SpendAsync("city_center_energy", 1001)),
              MetaKit::BackendStatus::BadRequest);
    EXPECT_EQ(Current(), 1000);
    EXPECT_EQ(_seen.size(), 1u);
}

TEST_F(EnergiesSystemTest, AGrantMayTakeThePoolAboveItsMaximum) {
    Await(_energies->GrantAsync("city_center_energy", 250));
    // 1000 plus 250, not cut back to the maximum of 1000.
    EXPECT_EQ(Current(), 1250);
    EXPECT_EQ(_seen.back(), 1250);
}

TEST_F(EnergiesSystemTest, TheEnergyModifierProcedureChangesWhatTheNextRefreshReports) {
    const std::string request =
        R"({"modifiers":[{"energy_id":"city_center_energy","operator":"set_max_count",)"
        R"("value":5000,"duration_sec":0}]})";
    // Sent through the client directly, past the energies system, whose copy therefore still shows
    // the old maximum until it refreshes.
    Await(_client->RpcAsync(_backend->CurrentSession(), "rpc_grant_energy_modifiers", request));
    EXPECT_EQ(_energies->Find("city_center_energy")->Max, 1000);
    Await(_energies->RefreshAsync());
    // Looked up again after the refresh, so the check does not rely on a reference taken before
    // it.
    const MetaKit::Energy& energy = *_energies->Find("city_center_energy");
    EXPECT_EQ(energy.Max, 5000);
    ASSERT_EQ(energy.Modifiers.size(), 1u);
    EXPECT_EQ(energy.Modifiers[0].Operator, "set_max_count");
    // A duration of 0 comes back as an end time of 0, not as the present time plus zero.
    EXPECT_EQ(energy.Modifiers[0].EndTimeSec, 0);
}

}  // namespace
}  // namespace KitSystemsTests
