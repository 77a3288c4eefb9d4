/*
 * Tests the ledger, which keeps each player's resource balances and entity levels, and the seed
 * that configures it. A seed is parsed, installed on the server, and then reached through the
 * registered procedures: one answers the configuration, one the player's state, and one applies a
 * batch of changes and answers the state that results. Batches carry a sync id so that a resend is
 * not applied twice, and a batch with any fault is refused whole. Most tests invoke procedures
 * directly with a user id, where a refusal arrives as a ServerError. The seed tests at the end
 * parse or load configurations without a server.
 */
#include "platform/backend/AccountService.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/ledger/LedgerRpcIds.h"
#include "platform/backend/ledger/LedgerSeed.h"
#include "platform/backend/ledger/LedgerServer.h"
#include "platform/backend/ledger/LedgerStore.h"
#include "platform/backend/services/kit/ICurrencyStore.h"
#include "platform/engine/Errors.h"
#include "tests/platform/backend/ServerTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace Rpc = Backend::LedgerRpc;

// A small seed that covers the variants the tests need. The zone gives its config as text and has
// no costs, while the machine gives its config as an object and has two costs under a max level of
// 3. layer_01 requires pc_01 at level 2 although pc_01 is not a listed instance, which the parser
// accepts.
constexpr const char* Seed = R"({
  "resources": {"cash_map01": {"resource_type": "cash"}, "gem": {"resource_type": "premium"}},
  "definitions": {
    "zone":    {"config": "{\"star_amount\":5}", "max_levels": 1},
    "machine": {"description": "d", "config": {"levels": [[{"device_name": "A"}]]}, "max_levels": 3,
                "costs": [{"cash_map01": 10}, {"cash_map01": 20}]}
  },
  "instances": {
    "zone_01": {"entity_type": "zone", "levels": {"1": {"preconditions": {"entity_level_requirements": {"pc_01": 2}},
                                                        "cost": {"gem": 3}}}}
  },
  "pavro_progressions": {
    "layer_01": {"entity_level_requirements": {"pc_01": 2}, "tags": ["map_layer"],
                 "additional_properties": {"map_layers_to_unlock": "zone_01"}}
  }
})";

class LedgerServerTest : public BackendTests::ServerFixture {
protected:
    // The base setup comes first, then the ledger is installed on the server before any procedure
    // is invoked. The player is created through the account service because Invoke needs a user
    // id, not a session token.
    void SetUp() override {
        BackendTests::ServerFixture::SetUp();
        _ledger = Backend::LedgerServer::Install(*_server, Backend::LedgerSeed::Parse(Seed));
        _player = _server->Accounts().AuthenticateDevice("device-1", true, "").UserId;
    }

    // A batch without its own id gets a new one, as the client's batches do.
    json Invoke(const char* rpc, const json& payload = json::object()) {
        json sent = payload;
        // The first argument is made a std::string so that == compares the text and not two
        // pointers. Generated ids run batch-1, batch-2 and so on, so a test that mixes them with
        // its own ids must avoid the same names, or its batch is taken for a resend.
        if (std::string(rpc) == Rpc::BasicSync && sent.is_object() && !sent.contains("sync_id")) {
            sent["sync_id"] = "batch-" + std::to_string(++_batches);
        }
        // Goes to the procedure registry directly, without a session or a transport reply, so
        // errors come out as exceptions.
        return json::parse(_server->Rpcs().Invoke(rpc, _player, sent.dump()));
    }

    // The status a refused sync answers with, checked to leave the state as it was.
    Backend::Status Refusal(const json& payload) {
        // The full state is captured before the attempt, so a change to balances, entities or
        // progressions would all show up in the comparison.
        const json before = Invoke(Rpc::GetState);
        try {
            Invoke(Rpc::BasicSync, payload);
        } catch (const Backend::ServerError& error) {
            EXPECT_EQ(Invoke(Rpc::GetState), before) << "a refused batch changed the state";
            return error.GetStatus();
        }
        // Reached when the batch was accepted, so a caller that expects a refusal sees Ok and
        // fails.
        return Backend::Status::Ok;
    }

    // Kept so that tests can reach the ledger's store and currency interface, which the procedures
    // do not expose.
    std::shared_ptr<Backend::LedgerServer> _ledger;
    std::string                            _player;
    int                                    _batches = 0;
};

TEST_F(LedgerServerTest, ConfigAnswerCarriesEachTypesSettingsAsJsonTextInSeedOrder) {
    const json config = Invoke(Rpc::GetConfig);
    // The seed gave this config as an object, and the answer turns it into compact JSON text, the
    // same form as the zone's below.
    EXPECT_EQ(config["definitions"]["machine"]["config"], R"({"levels":[[{"device_name":"A"}]]})");
    EXPECT_EQ(config["definitions"]["zone"]["config"], R"({"star_amount":5})");
    EXPECT_FALSE(config["definitions"]["zone"].contains("costs")) << "absent costs must stay absent";
    EXPECT_EQ(config["instances"]["zone_01"]["levels"]["1"]["cost"], json({{"gem", 3}}));
    // Plain json sorts its keys and would put "machine" before "zone" whatever the server sent.
    // ordered_json keeps the order of the text, which is what is being checked.
    const auto ordered = nlohmann::ordered_json::parse(_server->Rpcs().Invoke(Rpc::GetConfig, _player, ""));
    EXPECT_EQ(ordered["definitions"].begin().key(), "zone") << "the configuration keeps the seed's order";
}

TEST_F(LedgerServerTest, NewPlayerHoldsEveryResourceAtZeroAndNoEntities) {
    const json state = Invoke(Rpc::GetState);
    // The balances come from the seed's resource list, so a client finds an entry for each
    // resource before anything was granted.
    EXPECT_EQ(state["resources"], json({{"cash_map01", 0}, {"gem", 0}}));
    EXPECT_TRUE(state["entities"].empty());
    // The layer needs pc_01 at level 2, and a new player does not have that entity.
    EXPECT_FALSE(state["pavro_progressions"]["layer_01"]["unlocked"].get<bool>());
}

TEST_F(LedgerServerTest, SyncAppliesTheBatchAndAnswersTheCompleteState) {
    // One batch both creates pc_01 at level 0 and sets it to 2, so level sets have to be applied
    // after creations. Reaching 2 also meets the requirement of layer_01, which the same answer
    // already reports as unlocked.
    const json answer = Invoke(Rpc::BasicSync, {
                                                   {"resources_grants", {{"cash_map01", 100}, {"gem", 5}}},
                                                   {"entity_grants",
                                                    {{{"entity_id", "pc_01"},
                                                      {"entity_type", "machine"},
                                                      {"initial_level", 0},
                                                      {"additional_properties", {{"k", "v"}}}}}},
                                                   {"entity_level_sets", {{"pc_01", 2}}},
                                               });
    EXPECT_EQ(answer["resources"], json({{"cash_map01", 100}, {"gem", 5}}));
    EXPECT_EQ(answer["entities"]["pc_01"]["level"], 2);
    EXPECT_EQ(answer["entities"]["pc_01"]["entity_type"], "machine");
    EXPECT_EQ(answer["entities"]["pc_01"]["additional_properties"], json({{"k", "v"}}));
    EXPECT_TRUE(answer["pavro_progressions"]["layer_01"]["unlocked"].get<bool>());
    // A sync answers the same document as a state request, so a client does not need a second
    // call.
    EXPECT_EQ(Invoke(Rpc::GetState), answer);
}

TEST_F(LedgerServerTest, RemovalsComeBeforeCreationsAndMissingEntitiesAreSkipped) {
    // pc_02 names no initial level and so starts at 0, which the checks below rely on.
    Invoke(Rpc::BasicSync, {{"entity_grants",
                             {{{"entity_id", "pc_01"}, {"entity_type", "machine"}, {"initial_level", 3}},
                              {{"entity_id", "pc_02"}, {"entity_type", "machine"}}}}});
    // pc_01 removed and created again at 1; pc_02 created again is skipped; a level set and a
    // removal of entities the player lacks change nothing.
    const json answer = Invoke(
        Rpc::BasicSync, {
                            {"entity_consumes", {"pc_01", "ghost"}},
                            {"entity_grants",
                             {{{"entity_id", "pc_01"}, {"entity_type", "machine"}, {"initial_level", 1}},
                              {{"entity_id", "pc_02"}, {"entity_type", "machine"}, {"initial_level", 2}}}},
                            {"entity_level_sets", {{"ghost", 1}}},
                        });
    // Had creations run first, the grant would have been skipped because pc_01 existed at level 3,
    // and the removal would then have left the player without it.
    EXPECT_EQ(answer["entities"]["pc_01"]["level"], 1);
    // Still 0 and not 2: granting an entity the player already has does not touch its level.
    EXPECT_EQ(answer["entities"]["pc_02"]["level"], 0);
    EXPECT_FALSE(answer["entities"].contains("ghost"));
    // Creating pc_01 again moved it behind pc_02. Only ordered_json can show this, since sorted
    // keys would put pc_01 first.
    const auto ordered = nlohmann::ordered_json::parse(_server->Rpcs().Invoke(Rpc::GetState, _player, ""));
    EXPECT_EQ(ordered["entities"].begin().key(), "pc_02") << "entities answer in the order they were created";
}

TEST_F(LedgerServerTest, MalformedBatchesAreRefusedWholeAndChangeNothing) {
    // Starting point for the cases: 5 gems and pc_01 as a machine at level 0.
    Invoke(Rpc::BasicSync, {{"resources_grants", {{"gem", 5}}},
                            {"entity_grants", {{{"entity_id", "pc_01"}, {"entity_type", "machine"}}}}});
    // A valid grant placed next to a fault in some cases. If the batch were applied in part, the
    // balance would go from 5 to 6 and Refusal would notice.
    const json grantGem = {{"gem", 1}};
    struct Case {
        const char* name;
        json        payload;
    };
    // The limits come from the seed: a zone may not start at 2 because its maximum is 1, and a
    // machine may not be set to 4 because its maximum is 3. The cash balance is 0, so granting -1
    // would take it below zero.
    const Case cases[] = {
        {"unknown resource", {{"resources_grants", {{"gold", 1}}}}},
        {"negative balance", {{"resources_grants", {{"gem", 1}, {"cash_map01", -1}}}}},
        {"unknown type",
         {{"resources_grants", grantGem},
          {"entity_grants", {{{"entity_id", "x"}, {"entity_type", "nope"}}}}}},
        {"creation above max",
         {{"entity_grants", {{{"entity_id", "x"}, {"entity_type", "zone"}, {"initial_level", 2}}}}}},
        {"creation below zero",
         {{"entity_grants", {{{"entity_id", "x"}, {"entity_type", "zone"}, {"initial_level", -1}}}}}},
        {"empty entity id", {{"entity_grants", {{{"entity_id", ""}, {"entity_type", "zone"}}}}}},
        {"level above max", {{"resources_grants", grantGem}, {"entity_level_sets", {{"pc_01", 4}}}}},
        {"negative level", {{"entity_level_sets", {{"pc_01", -1}}}}},
        {"level not a number", {{"entity_level_sets", {{"pc_01", "2"}}}}},
        {"consumes not a list", {{"entity_consumes", "pc_01"}}},
    };
    for (const Case& c : cases) {
        // Refusal sends through Invoke, which adds a sync id, so a missing id cannot be the reason
        // for these refusals.
        EXPECT_EQ(Refusal(c.payload), Backend::Status::BadRequest) << c.name;
    }
}

TEST_F(LedgerServerTest, RefusalReachesTheClientAsBadRequest) {
    const std::string token = SignIn("device-2");
    // This one takes the client's route, with a session token and the batch as payload text, to
    // see the thrown error turned into a status. The new account has no gems, so -1 is refused,
    // and the reply has to name the resource.
    const Answer      answer =
        Call(BackendTests::Ops::Rpc, token,
             {{"id", Rpc::BasicSync}, {"payload", R"({"resources_grants":{"gem":-1},"sync_id":"b1"})"}});
    EXPECT_EQ(answer.status, Backend::Status::BadRequest);
    EXPECT_NE(answer.body.dump().find("gem"), std::string::npos) << answer.body.dump();
}

TEST_F(LedgerServerTest, BatchWithAnAppliedSyncIdIsAnsweredWithoutBeingAppliedAgain) {
    const json batch = {{"resources_grants", {{"gem", 5}}}, {"sync_id", "batch-1"}};
    Invoke(Rpc::BasicSync, batch);
    const json again = Invoke(Rpc::BasicSync, batch);
    // The resend answers the current state, still at 5 and not 10.
    EXPECT_EQ(again["resources"]["gem"], 5);
    // The content is the same under a new id, and it is applied: the id alone decides what counts
    // as a resend.
    Invoke(Rpc::BasicSync, {{"resources_grants", {{"gem", 5}}}, {"sync_id", "batch-2"}});
    EXPECT_EQ(Invoke(Rpc::GetState)["resources"]["gem"], 10);
}

TEST_F(LedgerServerTest, EveryAppliedBatchIdIsRememberedHoweverManyFollow) {
    const json first = {{"resources_grants", {{"gem", 1}}}, {"sync_id", "b0"}};
    Invoke(Rpc::BasicSync, first);
    // One hundred later batches push the first id far back, so a history that kept only recent ids
    // could let it through again. One gem from b0 and one from each of the hundred make 101, and a
    // second b0 would make 102.
    for (int i = 1; i <= 100; ++i) {
        Invoke(Rpc::BasicSync, {{"resources_grants", {{"gem", 1}}}, {"sync_id", "b" + std::to_string(i)}});
    }
    Invoke(Rpc::BasicSync, first);
    EXPECT_EQ(Invoke(Rpc::GetState)["resources"]["gem"], 101) << "the first batch was applied again";
}

TEST_F(LedgerServerTest, BatchWithoutAnIdOrWithNumbersBeyondSixtyFourBitsIsRefused) {
    const json        before = Invoke(Rpc::GetState);
    // Written as raw text and sent past the Invoke helper, which would fill in the missing id.
    // 18446744073709551615 is 2^64 - 1 and would become -1 if forced into a signed 64-bit number;
    // 9223372036854775808 is 2^63, one more than the largest signed value. The last payload names
    // an entity this player lacks, so its number is checked even though such a level set is
    // otherwise skipped.
    const std::string payloads[] = {
        R"({"resources_grants":{"gem":5}})",
        R"({"resources_grants":{"gem":5},"sync_id":""})",
        R"({"resources_grants":{"gem":5},"sync_id":7})",
        R"({"resources_grants":{"gem":18446744073709551615},"sync_id":"big-1"})",
        R"({"resources_grants":{"gem":9223372036854775808},"sync_id":"big-2"})",
        R"({"entity_grants":[{"entity_id":"x","entity_type":"zone","initial_level":18446744073709551615}],"sync_id":"big-3"})",
        R"({"entity_level_sets":{"pc_01":18446744073709551615},"sync_id":"big-4"})",
    };
    for (const std::string& payload : payloads) {
        try {
            _server->Rpcs().Invoke(Rpc::BasicSync, _player, payload);
            // Runs only if the procedure accepted the payload; otherwise the exception has already
            // left the try block.
            ADD_FAILURE() << "applied: " << payload;
        } catch (const Backend::ServerError& error) {
            EXPECT_EQ(error.GetStatus(), Backend::Status::BadRequest) << payload;
        }
    }
    // Compared once after the loop, so a trace left by any of the payloads fails the test.
    EXPECT_EQ(Invoke(Rpc::GetState), before);
    // The largest signed amount is still a number; it only has to fit the balance.
    EXPECT_EQ(Invoke(Rpc::BasicSync, {{"resources_grants", {{"gem", INT64_MAX}}}})["resources"]["gem"],
              INT64_MAX);
}

TEST_F(LedgerServerTest, PlayersKeepLedgersOfTheirOwnAndDeletionRemovesOne) {
    const std::string other = _server->Accounts().AuthenticateDevice("device-3", true, "").UserId;
    Invoke(Rpc::BasicSync, {{"resources_grants", {{"gem", 5}}}});
    // The other player reads 0 after the first was granted 5, so balances are kept per player.
    EXPECT_EQ(json::parse(_server->Rpcs().Invoke(Rpc::GetState, other, ""))["resources"]["gem"], 0);
    _server->DeleteAccount(_player);
    // Read from the store itself because the account is gone; a balance that no longer exists
    // reads as 0.
    EXPECT_EQ(_ledger->Store().Balance(_player, "gem"), 0);
}

TEST_F(LedgerServerTest, CurrencyStoreSpendsAndPaysLedgerBalances) {
    // The currency interface works on the same balances as the procedures, so 7 gems paid in here
    // show up in the player's state.
    const std::shared_ptr<Backend::ICurrencyStore> currencies = _ledger->Currencies();
    currencies->Apply(_player, {{"gem", 7}});
    EXPECT_EQ(Invoke(Rpc::GetState)["resources"]["gem"], 7);
    // Gold is not in the seed, so the whole change is refused. The gem part alone would have been
    // affordable, and applying it would leave 6 where the last check expects 7.
    EXPECT_THROW(currencies->Apply(_player, {{"gem", -1}, {"gold", 1}}), Backend::ServerError);
    // Spending 8 out of 7 would leave -1, so it is refused.
    EXPECT_THROW(currencies->Apply(_player, {{"gem", -8}}), Backend::ServerError);
    EXPECT_EQ(currencies->Balance(_player, "gem"), 7);
}

TEST_F(LedgerServerTest, LedgerStateSurvivesAServerOnTheSameDatabaseFile) {
    // Declared before the servers, so it is destroyed after them and the folder outlives the
    // server that uses the database file in it.
    TestSupport::TempFolder folder("ledger-db");
    Backend::ServerOptions  options;
    options.DatabasePath = Backend::BackendServer::DatabaseFileIn(folder.Path().string());
    std::string player;
    {
        // The inner block ends this server's use before the next one opens the same file, so the
        // balance read later cannot come from the first server's memory.
        auto server = std::make_shared<Backend::BackendServer>(options);
        Backend::LedgerServer::Install(*server, Backend::LedgerSeed::Parse(Seed));
        player = server->Accounts().AuthenticateDevice("device-9", true, "").UserId;
        server->Rpcs().Invoke(Rpc::BasicSync, player, R"({"resources_grants":{"gem":4},"sync_id":"b1"})");
    }
    auto server = std::make_shared<Backend::BackendServer>(options);
    // The ledger is installed again, since its procedures are registered per server object.
    // Installing it over existing data must leave the balances alone.
    Backend::LedgerServer::Install(*server, Backend::LedgerSeed::Parse(Seed));
    EXPECT_EQ(json::parse(server->Rpcs().Invoke(Rpc::GetState, player, ""))["resources"]["gem"], 4);
}

// --- Seed ----------------------------------------------------------------------------------------

TEST(LedgerSeedTest, ShippedConfigurationHoldsWhatTheCentresNeed) {
    // Loads the real content folder, not the small test seed, so editing the shipped ledger files
    // can break this test.
    const Backend::LedgerSeed seed =
        Backend::LedgerSeed::LoadFolder(std::string(ARCADE_CONTENT_DIR) + "/backend/ledger");
    for (const char* resource :
         {"cash_map01", "cash_map02", "cash_map03", "cash_map04", "cash_map05", "cash_map06", "cash_map07",
          "gem", "player_coin", "gatcha_token", "energy_cell"}) {
        EXPECT_TRUE(seed.HasResource(resource)) << resource;
    }
    const json config = json::parse(seed.ConfigJson());
    // The first cost is compared as a whole object, so an extra resource in it would fail as well
    // as a different amount.
    EXPECT_EQ(config["definitions"]["permanent_robot"]["costs"][0], json({{"cash_map01", 10}}));
    for (const char* entity : {"permanent_robot", "permanent_robot_gamer_road", "pc_map01_03",
                               "center_level_map01", "zone_map07_03"}) {
        EXPECT_TRUE(config["instances"].contains(entity)) << entity;
    }
    for (const auto& [type, definition] : config["definitions"].items()) {
        // Config is answered as text, so it has to be parsed a second time. Text that is not JSON
        // throws and fails the test.
        EXPECT_TRUE(json::parse(definition["config"].get<std::string>()).is_object()) << type;
    }
    for (const auto& [id, instance] : config["instances"].items()) {
        // Goes through each level of each instance, so new content with a non-zero upgrade time is
        // caught and named.
        for (const auto& [level, entry] : instance["levels"].items()) {
            EXPECT_EQ(entry["upgrade_time"], 0)
                << id << " level " << level << ": the game has no timer system";
        }
    }
}

TEST(LedgerSeedTest, MissingFolderGivesAnEmptyConfiguration) {
    // A folder that does not exist is not an error; it gives no resources and an empty object as
    // the configuration.
    const Backend::LedgerSeed seed = Backend::LedgerSeed::LoadFolder("/nonexistent/ledger");
    EXPECT_TRUE(seed.ResourceIds().empty());
    EXPECT_EQ(json::parse(seed.ConfigJson()), json::object());
}

TEST(LedgerSeedTest, InconsistentSeedsStopTheStartNamingTheEntry) {
    struct Case {
        const char* seed;
        // A fragment the error message must contain, in most cases the path to the faulty entry.
        const char* names;
    };
    // Each seed has one fault. For example, costs.0.gold points at the first cost, which uses a
    // resource that was not declared, and two costs are too many for a max level of 1. Level "010"
    // would be 10 and within the maximum of 20, so it is refused for its spelling, while "3" is
    // refused because the maximum is 2.
    const Case cases[] = {
        {"not json", "not JSON"},
        {R"({"resources": {"gem": {}}, "definitions": {"m": {"max_levels": 1, "costs": [{"gold": 1}]}}})",
         "definitions.m.costs.0.gold"},
        {R"({"definitions": {"m": {"max_levels": 1, "costs": [{}, {}]}}})", "definitions.m.costs"},
        {R"({"definitions": {"m": {}}})", "max_levels"},
        {R"({"definitions": {"m": {"max_levels": 2}}, "instances": {"e": {"entity_type": "n"}}})",
         "instances.e.entity_type"},
        {R"({"definitions": {"m": {"max_levels": 20}}, "instances": {"e": {"entity_type": "m", "levels": {"010": {}}}}})",
         "instances.e.levels.010"},
        {R"({"definitions": {"m": {"max_levels": 2}}, "instances": {"e": {"entity_type": "m", "levels": {"3": {}}}}})",
         "instances.e.levels.3"},
        {R"({"definitions": {"m": {"max_levels": 2}}, "instances": {"e": {"entity_type": "m", "initial_level": 3}}})",
         "initial_level"},
        {R"({"pavro_progressions": {"p": {"entity_level_requirements": {"e": "2"}}}})",
         "pavro_progressions.p.entity_level_requirements.e"},
    };
    for (const Case& c : cases) {
        try {
            Backend::LedgerSeed::Parse(c.seed, "seed.json");
            ADD_FAILURE() << "accepted: " << c.seed;
        } catch (const Engine::ContentException& error) {
            // Only ContentException is caught here, so an error of another type fails the test
            // even if its text would match.
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
        }
    }
}

}  // namespace
