/*
 * Checks how an energy is spent, granted, refilled over time and changed by modifiers. Most tests
 * follow one path: spend to make room, move the wall clock, then read the energy again, when the
 * refills due for the elapsed time show up. The energy used here starts full at 1000 and gains 100
 * for each whole period of 60 s, and the expected numbers follow from that. Modifiers arrive
 * either through the players' procedure, which accepts a narrow set of values, or straight through
 * the service. Refusals are checked by status and by an energy left unchanged.
 */
#include "tests/platform/backend/services/KitServiceFixture.h"

#include "platform/backend/ServerError.h"
#include "platform/backend/services/kit/EnergyService.h"
#include "platform/engine/WallClock.h"

#include <cstdint>
#include <vector>

namespace KitServiceTests {
namespace {

namespace Rpc = Backend::KitRpc;

class EnergyServiceTest : public KitServiceFixture {
protected:
    // Asks the server anew on each call, so the result reflects the clock at that moment; a copy
    // kept from before AdvanceSeconds is out of date.
    Json Energy(const std::string& id = "city_center_energy") {
        const Json answer = Rpc(Rpc::EnergiesGet);
        for (const Json& energy : answer["energies"]) {
            if (energy["id"] == id) {
                return energy;
            }
        }
        ADD_FAILURE() << "no energy " << id;
        return Json::object();
    }

    void Spend(int64_t amount) { Rpc(Rpc::EnergiesSpend, {{"amounts", {{"city_center_energy", amount}}}}); }

    // Modifiers added through the energy service itself, as rewards add them; the players' own
    // procedure takes only a centre level's settings.
    Backend::Status AddModifiers(const Json& modifiers) {
        // The requests go to the service in one call, so a list is taken or refused as a whole. A
        // ServerError becomes its status, which lets callers compare the outcome as they do with
        // RpcStatus.
        std::vector<Backend::EnergyService::ModifierRequest> requests;
        for (const Json& modifier : modifiers) {
            requests.push_back(
                {modifier["energy_id"], modifier["operator"], modifier["value"], modifier["duration_sec"]});
        }
        try {
            _kit->Energies().AddModifiers(_player, requests, "test");
        } catch (const Backend::ServerError& error) {
            return error.GetStatus();
        }
        return Backend::Status::Ok;
    }

    // For set_refill_sec the value is in hundredths of a second, so 3000 means 30 s, while
    // durationSec is in whole seconds. A duration of 0 sets no end.
    Json Modifier(const std::string& op, int64_t value, int64_t durationSec) {
        return Json{{"energy_id", "city_center_energy"},
                    {"operator", op},
                    {"value", value},
                    {"duration_sec", durationSec}};
    }
};

TEST_F(EnergyServiceTest, ANewPlayerStartsWithTheStartCountAndFull) {
    const Json energy = Energy();
    EXPECT_EQ(energy["current"], 1000);
    EXPECT_EQ(energy["max"], 1000);
    EXPECT_EQ(energy["next_refill_time_sec"], 0);
    EXPECT_EQ(energy["max_refill_time_sec"], 0);
    EXPECT_EQ(energy["current_time_sec"], Engine::WallClock::UtcNowSeconds());
}

TEST_F(EnergyServiceTest, RefillsOneCountPerWholePeriodUpToTheMaximum) {
    // Leaves 550, so 450 are missing: four periods would bring back 400, and a fifth is needed to
    // fill up.
    Spend(450);
    const int64_t spentAt = Engine::WallClock::UtcNowSeconds();
    Json          energy = Energy();
    EXPECT_EQ(energy["current"], 550);
    EXPECT_EQ(energy["next_refill_time_sec"], spentAt + 60);
    EXPECT_EQ(energy["max_refill_time_sec"], spentAt + 5 * 60);  // 450 missing, 100 per period

    // One second short of a period gives nothing; refills come in whole steps, not in proportion
    // to the time passed.
    AdvanceSeconds(59);
    EXPECT_EQ(Energy()["current"], 550);
    AdvanceSeconds(1);
    EXPECT_EQ(Energy()["current"], 650);
    AdvanceSeconds(150);  // 210 s in: three whole periods, the fourth half done
    energy = Energy();
    EXPECT_EQ(energy["current"], 850);
    EXPECT_EQ(energy["next_refill_time_sec"], spentAt + 240);
    // Sixty more periods would add 6000, but the refill stops at the maximum.
    AdvanceSeconds(3600);
    EXPECT_EQ(Energy()["current"], 1000);
}

TEST_F(EnergyServiceTest, SpendingFromAFullEnergyStartsItsRefillPeriodThen) {
    Energy();
    AdvanceSeconds(600);  // full the whole time: nothing accrues towards the next refill
    // If the 600 idle seconds were kept as ten periods in hand, the 100 spent would come back at
    // once. The 900 read after 59 s shows that the period starts with this spend.
    Spend(100);
    AdvanceSeconds(59);
    EXPECT_EQ(Energy()["current"], 900);
    AdvanceSeconds(1);
    EXPECT_EQ(Energy()["current"], 1000);
}

TEST_F(EnergyServiceTest, SpendingMoreThanHeldIsRefusedAndChangesNothing) {
    Spend(900);
    // Only 100 are left, so 101 is the smallest amount that must be refused.
    EXPECT_EQ(RpcStatus(Rpc::EnergiesSpend, {{"amounts", {{"city_center_energy", 101}}}}),
              Backend::Status::BadRequest);
    EXPECT_EQ(Energy()["current"], 100);
    EXPECT_EQ(RpcStatus(Rpc::EnergiesSpend, {{"amounts", {{"unknown_energy", 1}}}}),
              Backend::Status::NotFound);
    EXPECT_EQ(RpcStatus(Rpc::EnergiesGrant, {{"amounts", {{"city_center_energy", -5}}}}),
              Backend::Status::BadRequest);
}

TEST_F(EnergyServiceTest, GrantsMayPassTheMaximumAndNothingRefillsAboveIt) {
    // 1000 - 200 + 700 gives 1500. The ten periods that follow neither add to it nor trim it back
    // to the maximum of 1000.
    Spend(200);
    Rpc(Rpc::EnergiesGrant, {{"amounts", {{"city_center_energy", 700}}}});
    EXPECT_EQ(Energy()["current"], 1500);
    AdvanceSeconds(600);
    EXPECT_EQ(Energy()["current"], 1500);
}

TEST_F(EnergyServiceTest, TheGamesLevelSettingsSetMaximumRefillPeriodAndCount) {
    // The exact request the centre energy sends for a level with maximum 50, 60 s and count 5.
    const std::string request =
        R"({"modifiers":[)"
        R"({"energy_id":"city_center_energy","operator":"set_max_count","value":5000,"duration_sec":0},)"
        R"({"energy_id":"city_center_energy","operator":"set_refill_sec","value":6000,"duration_sec":0},)"
        R"({"energy_id":"city_center_energy","operator":"set_refill_count","value":500,"duration_sec":0}]})";
    _server->Rpcs().Invoke(std::string(Rpc::GrantEnergyModifiers), _player, request);
    // Raising the maximum to 5000 leaves the current count at 1000, so spending 1000 reaches zero.
    // Two periods of 500 then give the 1000 expected below.
    Spend(1000);  // empty it to watch the new refill
    Json energy = Energy();
    EXPECT_EQ(energy["max"], 5000);
    EXPECT_EQ(energy["refill_time_sec"], 60);
    EXPECT_EQ(energy["refill_count"], 500);
    EXPECT_EQ(energy["current"], 0);
    AdvanceSeconds(120);
    EXPECT_EQ(Energy()["current"], 1000);

    // Pushing the settings again replaces them rather than piling up.
    _server->Rpcs().Invoke(std::string(Rpc::GrantEnergyModifiers), _player, request);
    // Three modifiers, one for each setting; if the second push had been added to the first there
    // would be six.
    EXPECT_EQ(Energy()["modifiers"].size(), 3u);
}

TEST_F(EnergyServiceTest, ATimedModifierCountsOnlyWithinItsWindow) {
    Spend(1000);
    // For 120 s the energy refills every 30 s instead of every 60 s.
    ASSERT_EQ(AddModifiers(Json::array({Modifier("set_refill_sec", 3000, 120)})), Backend::Status::Ok);
    // Two periods of 30 s fit into this minute, so 200 come back where the usual pace would give
    // 100.
    AdvanceSeconds(60);
    Json energy = Energy();
    EXPECT_EQ(energy["current"], 200);
    EXPECT_EQ(energy["refill_time_sec"], 30);
    ASSERT_EQ(energy["modifiers"].size(), 1u);
    EXPECT_EQ(energy["modifiers"][0]["end_time_sec"],
              energy["modifiers"][0]["start_time_sec"].get<int64_t>() + 120);

    // Read again only long after the window closed: four fast periods inside it, then the
    // remaining 180 s at the definition's 60 s.
    AdvanceSeconds(240);
    // 4 x 100 plus 3 x 100 makes 700. Applying a single pace to all 300 s would give 1000 at 30 s
    // or 500 at 60 s, so the refill has to be split where the window ends.
    energy = Energy();
    EXPECT_EQ(energy["current"], 700);
    EXPECT_EQ(energy["refill_time_sec"], 60);
    EXPECT_TRUE(energy["modifiers"].empty());
}

TEST_F(EnergyServiceTest, ModifiersAreRefusedWholeForAnUnknownOperatorOrEnergy) {
    EXPECT_EQ(RpcStatus(Rpc::GrantEnergyModifiers,
                        {{"modifiers", {Modifier("set_max_count", 2000, 0), Modifier("double_it", 2, 0)}}}),
              Backend::Status::BadRequest);
    Json unknown = Modifier("set_max_count", 1, 0);
    unknown["energy_id"] = "nope";
    EXPECT_EQ(RpcStatus(Rpc::GrantEnergyModifiers, {{"modifiers", {unknown}}}), Backend::Status::NotFound);
    // Still the starting maximum: the set_max_count entry sent ahead of the unknown operator was
    // not kept.
    EXPECT_EQ(Energy()["max"], 1000);
    EXPECT_EQ(RpcStatus(Rpc::GrantEnergyModifiers, Json::object()), Backend::Status::BadRequest);
}

TEST_F(EnergyServiceTest, ThePlayersProcedureTakesOnlyACentreLevelsSettings) {
    // The whole object is compared later, current_time_sec included, so the clock must not be
    // moved between the two reads.
    const Json before = Energy();
    const struct {
        const char*     what;
        Json            modifiers;
        Backend::Status status;
    } refused[] = {
        {"a value of no level", Json::array({Modifier("set_max_count", 999999, 0)}),
         Backend::Status::BadRequest},
        {"settings of two levels",
         Json::array({Modifier("set_max_count", 1000, 0), Modifier("set_refill_count", 500, 0)}),
         Backend::Status::BadRequest},
        {"an operator the game does not send", Json::array({Modifier("add_max_count", 1000, 0)}),
         Backend::Status::BadRequest},
        {"an energy that is not a centre's",
         Json::array({Json{{"energy_id", "perk_energy"},
                           {"operator", "set_max_count"},
                           {"value", 1000},
                           {"duration_sec", 0}}}),
         Backend::Status::Forbidden},
    };
    // The name of the case is added to the failure message, as the loop would otherwise not tell
    // which row failed.
    for (const auto& [what, modifiers, status] : refused) {
        EXPECT_EQ(RpcStatus(Rpc::GrantEnergyModifiers, {{"modifiers", modifiers}}), status) << what;
    }
    EXPECT_EQ(Energy(), before);

    // One level's settings, whole or in part, are taken.
    EXPECT_EQ(RpcStatus(Rpc::GrantEnergyModifiers,
                        {{"modifiers",
                          {Modifier("set_max_count", 5000, 0), Modifier("set_refill_count", 500, 0)}}}),
              Backend::Status::Ok);
    EXPECT_EQ(Energy()["max"], 5000);
}

TEST_F(EnergyServiceTest, SumsThatWouldOverflowAreRefusedAndChangeNothing) {
    // Added to the starting 1000 this lands exactly on INT64_MAX, the largest count that fits, and
    // is accepted. Signed overflow is undefined in C++, so a larger sum has to be refused before
    // it is computed.
    Rpc(Rpc::EnergiesGrant, {{"amounts", {{"city_center_energy", INT64_MAX - 1000}}}});
    EXPECT_EQ(Energy()["current"], INT64_MAX);
    EXPECT_EQ(RpcStatus(Rpc::EnergiesGrant, {{"amounts", {{"city_center_energy", 10000}}}}),
              Backend::Status::BadRequest);
    EXPECT_EQ(Energy()["current"], INT64_MAX);

    const Json before = Energy();
    // These go through the service, because the players' procedure would refuse such values for
    // belonging to no level. The last case is about time: a duration of INT64_MAX added to the
    // start time would overflow.
    for (const Json& modifiers : {Json::array({Modifier("add_max_count", INT64_MAX, 0)}),
                                  Json::array({Modifier("add_max_count", INT64_MIN, 0)}),
                                  Json::array({Modifier("add_refill_count", 600'000'000, 0),
                                               Modifier("add_refill_count", 600'000'000, 0)}),
                                  Json::array({Modifier("set_refill_sec", 100, INT64_MAX)})}) {
        EXPECT_EQ(AddModifiers(modifiers), Backend::Status::BadRequest) << modifiers.dump();
    }
    EXPECT_EQ(Energy(), before);
}

TEST_F(EnergyServiceTest, AClockMovedBackTakesNoRefillsBack) {
    Spend(500);
    AdvanceSeconds(120);
    EXPECT_EQ(Energy()["current"], 700);
    // Sixty periods backwards would take 6000 from the 700 if negative elapsed time were counted.
    AdvanceSeconds(-3600);
    EXPECT_EQ(Energy()["current"], 700);
}

}  // namespace
}  // namespace KitServiceTests
