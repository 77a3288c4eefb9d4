/*
 * Checks how the client ledger creates, upgrades, levels, removes and republishes entities, by
 * running each operation against the embedded backend. A typical test creates entities from the
 * seeded types, subscribes to the announcements it cares about, awaits an operation, then compares
 * the live records, the pending deltas and the log. Handlers that should not hear the creation are
 * subscribed after it. GoogleTest builds a new fixture for each test, so no balance, record or
 * delta carries over. Expected numbers follow from the seed: a machine has three levels costing
 * 10, 20 and 30 cash_map01, and a level 0 entity pays the first of them.
 */
#include "tests/ledger/LedgerFixture.h"

#include "platform/backend/services/kit/InventoryService.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace LedgerTests {
namespace {

using MetaKit::LogSeverity;

class PavroEntityTest : public LedgerFixture {};

TEST_F(PavroEntityTest, CreationRecordsEachNewIdOnceAndAnnouncesIt) {
    Announcements heard;
    // A subscription is keyed by id and not by record, so it can be made before the entity exists.
    // That is how the Created announcement below is heard.
    heard.Watch(*_ledger, "pc");
    Create({Creation("pc", "machine"), Creation("pc", "machine", 2), Creation("ufo", "saucer")});
    ASSERT_EQ(_ledger->EntityCreationsDeltas().size(), 1u)
        << "a second creation of a new id in one list is skipped";
    EXPECT_EQ(Level("pc"), 0);
    EXPECT_EQ(heard.Count("pc", EntityChangeType::Created), 1);
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("ufo"));
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error,
        "PavroSystem.CreateEntitiesAsync: Entity Type [saucer] not found in the entity definitions."));

    // Asks for level 3 on an id that is already live. The level staying at 0 shows that a repeated
    // creation is dropped whole and does not act as a level set.
    Create({Creation("pc", "machine", 3)});
    EXPECT_EQ(_ledger->EntityCreationsDeltas().size(), 1u) << "an id the ledger holds is skipped";
    EXPECT_EQ(Level("pc"), 0);
}

// A zone has one level, so 2 lies above its range and -1 below it. The third creation has a valid
// type and level but an empty id, and is refused as well. Nothing may be left behind, neither a
// record nor a delta that a later sync would send.
TEST_F(PavroEntityTest, CreationOutsideTheTypesLevelsIsRefused) {
    Create({Creation("z", "zone", 2), Creation("y", "zone", -1), Creation("", "zone")});
    EXPECT_EQ(_ledger->PavroEntitiesData().Count(), 0);
    EXPECT_TRUE(_ledger->EntityCreationsDeltas().empty());
}

TEST_F(PavroEntityTest, RecordsGetTheirDefinitionAndNextLevelCost) {
    Create({Creation("pc", "machine"), Creation("f", "free")});
    const PavroEntityData& pc = *_ledger->PavroEntitiesData().At("pc");
    EXPECT_EQ(pc.EntityId, "pc");
    ASSERT_TRUE(pc.Definition);
    EXPECT_EQ(pc.Definition->Id, "machine");
    // The current level indexes the definition's cost list: level 0 reads the first entry, 10, and
    // after one upgrade the next cost is the second entry, 20.
    EXPECT_EQ(pc.NextLevelCost->At("cash_map01"), 10);
    EXPECT_FALSE(_ledger->PavroEntitiesData().At("f")->NextLevelCost) << "a type without costs has none";
    EXPECT_TRUE(_ledger->PavroEntitiesData().At("f")->IsUpgradable) << "costs take no part in upgradability";
}

TEST_F(PavroEntityTest, UpgradePaysTheCostRecordsTheLevelAndAnnouncesOnce) {
    Create({Creation("pc", "machine")});
    // 15 covers the first cost of 10 and leaves 5, so the balance check below can tell one payment
    // from none or two.
    _ledger->GrantResources({{"cash_map01", 15}});
    Announcements heard;
    heard.Watch(*_ledger, "pc");
    int spent = 0;
    _ledger->OnResourceSpent.Subscribe([&spent](const std::string&, int64_t) { ++spent; });
    std::vector<int32_t> upgraded;
    _ledger->OnEntityUpgraded.Subscribe(
        [&upgraded](const std::shared_ptr<PavroEntityData>& record) { upgraded.push_back(record->Level); });

    Await(_ledger->UpgradeEntityAsync("pc"));
    EXPECT_EQ(Level("pc"), 1);
    EXPECT_EQ(Net("cash_map01"), 5);
    EXPECT_EQ(_ledger->EntityLevelSetDeltas().At("pc"), 1);
    StepFrames(1);  // the deltas are written at the end of the frame
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey), R"({"pc":1})");
    EXPECT_EQ(heard.Count("pc", EntityChangeType::Upgraded), 1);
    // The handler reads the level from the record it is handed, so the value 1 shows that the
    // record is updated before OnEntityUpgraded runs.
    EXPECT_EQ(upgraded, (std::vector<int32_t>{1}));
    EXPECT_EQ(spent, 0) << "upgrade costs are not announced as spending";
    EXPECT_EQ(_ledger->PavroEntitiesData().At("pc")->NextLevelCost->At("cash_map01"), 20);
}

TEST_F(PavroEntityTest, RefusedUpgradesThrowAndChangeNothing) {
    // pc's next level costs 30, timed's 20 and takes a timer the game does not have.
    Create({Creation("pc", "machine", 2), Creation("top", "machine", 3), Creation("timed", "machine", 1)});
    // 25 lies between the two costs on purpose. It is too little for pc's 30, yet it covers
    // timed's 20, so timed is refused for the absent timer system and not for its price.
    _ledger->GrantResources({{"cash_map01", 25}});
    struct Case {
        const char* entityId;
        const char* message;
    };
    const Case cases[] = {
        {"none", "Cannot upgrade entity [none], it does not exist."},
        {"top", "Cannot upgrade entity [top], it is not upgradable."},
        {"pc", "Cannot upgrade entity [pc], not enough resources."},
        {"timed", "TimerSystem is not initialized, timed upgrades require the TimerSystem"},
    };
    // The refusals are thrown by the call itself, before there is a task to await, which is why
    // the result is discarded instead of passed to Await.
    for (const Case& c : cases) {
        // Flushes the writes still pending from the creations or the previous case, so that the
        // snapshot is current.
        StepFrames(1);  // the deltas are written at the end of the frame
        const std::string before = Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey);
        try {
            (void)_ledger->UpgradeEntityAsync(c.entityId);
            ADD_FAILURE() << c.entityId << " was upgraded";
        } catch (const Engine::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // Without this frame the comparison would prove nothing, because a delta recorded by
        // mistake would not have reached the preferences yet.
        StepFrames(1);
        EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey), before);
    }
    EXPECT_EQ(Net("cash_map01"), 25);
    EXPECT_EQ(Level("pc"), 2);
    EXPECT_EQ(Level("timed"), 1);
}

// The step from 2 to 3 takes the last cost, 30, and spends the whole grant. At level 3 of 3 there
// is no next level, so the cost pointer is empty and must be tested before it is read.
TEST_F(PavroEntityTest, UpgradeToTheMaximumLeavesNoCostAndNoUpgradability) {
    Create({Creation("pc", "machine", 2)});
    _ledger->GrantResources({{"cash_map01", 30}});
    Await(_ledger->UpgradeEntityAsync("pc"));
    const PavroEntityData& pc = *_ledger->PavroEntitiesData().At("pc");
    EXPECT_EQ(pc.Level, 3);
    EXPECT_FALSE(pc.NextLevelCost);
    EXPECT_FALSE(pc.IsUpgradable);
}

TEST_F(PavroEntityTest, LevelRequirementHoldsAnEntityUntilItIsMet) {
    Create({Creation("center", "center", 1), Creation("zone_01", "zone")});
    Announcements heard;
    heard.Watch(*_ledger, "zone_01");
    // The reference stays usable through the whole test because level sets and re-evaluation
    // change the live record in place.
    const PavroEntityData& zone = *_ledger->PavroEntitiesData().At("zone_01");
    EXPECT_FALSE(zone.IsUpgradable);
    ASSERT_TRUE(zone.NextLevelProgression);
    // The unmet entry holds the level required, 3, and not the distance still to go, which would
    // be 2 with center at level 1.
    EXPECT_EQ(zone.NextLevelProgression->UnmetEntityLevelRequirements.At("center"), 3);
    EXPECT_EQ(zone.NextLevelCost->At("gem"), 2) << "the instance's level cost replaces the definition's";

    // Level 2 is still below the required 3, so zone_01 stays locked and its watchers hear
    // nothing. Only the step to 3 flips IsUpgradable, and that gives exactly one announcement.
    Await(_ledger->SetEntityLevelAsync("center", 2));
    EXPECT_EQ(heard.entries.size(), 0u);
    Await(_ledger->SetEntityLevelAsync("center", 3));
    ASSERT_EQ(heard.entries.size(), 1u);
    EXPECT_EQ(heard.entries[0].flags, EntityChangeType::UpgradabilityChanged);
    EXPECT_TRUE(zone.IsUpgradable);
    EXPECT_FALSE(zone.NextLevelProgression);
}

// gated waits for kit_locked, which the kit knows but holds back until the player owns one no_ads.
// mystery names kit_missing, which is absent from the kit's seed; an unknown progression counts as
// unmet and is logged as an error.
TEST_F(PavroEntityTest, KitProgressionConditionsFollowTheKit) {
    Create({Creation("gated", "machine"), Creation("mystery", "machine")});
    const PavroEntityData& gated = *_ledger->PavroEntitiesData().At("gated");
    EXPECT_FALSE(gated.IsUpgradable);
    EXPECT_EQ(gated.NextLevelProgression->UnmetMetaKitProgressions, (std::vector<std::string>{"kit_locked"}));
    EXPECT_FALSE(_ledger->PavroEntitiesData().At("mystery")->IsUpgradable);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "PavroSystem.EvaluateProgression: Progression [kit_missing] "
                                  "not found in MetaKit ProgressionSystem."));

    // The player comes to own the item the kit progression wants; the kit's refresh republishes.
    _kit->Inventory().Grant(Player(), {{"no_ads", 1}}, false);
    // The grant above changes only the server's inventory. The client's progressions learn of it
    // through this refresh, and the ledger then re-evaluates gated without being called itself.
    Await(_progressions->RefreshAsync());
    EXPECT_TRUE(gated.IsUpgradable);
}

TEST_F(PavroEntityTest, LevelSetsAreFreeAnnouncedBothWaysAndBounded) {
    Create({Creation("pc", "machine", 2)});
    Announcements heard;
    heard.Watch(*_ledger, "pc");
    Await(_ledger->SetEntityLevelAsync("pc", 1));
    EXPECT_EQ(heard.Count("pc", EntityChangeType::Upgraded), 1) << "a lower level is announced as Upgraded";
    // Going from 2 to 1 neither charges nor refunds anything.
    EXPECT_EQ(Net("cash_map01"), 0);

    StepFrames(1);  // the deltas are written at the end of the frame
    const std::string saved = Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey);
    // An unknown id completes quietly without creating a record, whereas a level outside the
    // machine's range of 0 to 3 throws from the call. Neither may alter the saved deltas.
    Await(_ledger->SetEntityLevelAsync("ghost", 2));
    EXPECT_THROW((void)_ledger->SetEntityLevelAsync("pc", -1), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW((void)_ledger->SetEntityLevelAsync("pc", 4), Engine::ArgumentOutOfRangeException);
    StepFrames(1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(PavroSystem::EntityLevelSetDeltaKey), saved);
    EXPECT_EQ(Level("pc"), 1);
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("ghost"));
}

TEST_F(PavroEntityTest, RemovalAnnouncesBeforeTheRecordGoesAndKeepsDeltasMinimal) {
    Create({Creation("synced", "machine"), Creation("local", "machine")});
    Sync();
    Create({Creation("fresh", "machine")});
    // Leaves a level set pending for synced, so that the removal has something to clear away.
    Await(_ledger->SetEntityLevelAsync("synced", 2));
    bool seenWhileLive = false;
    _ledger->SubscribeToEntityChanges(
        "synced", [this, &seenWhileLive](const std::shared_ptr<PavroEntityData>&, EntityChangeType flags) {
            // The flag is assigned on each announcement, so the latest one decides it. Subscribing
            // after the level set leaves the removal as the only one heard before the check.
            seenWhileLive =
                flags == EntityChangeType::Consumed && _ledger->PavroEntitiesData().ContainsKey("synced");
        });
    // The three ids take different paths: synced is known to the backend and needs a consume
    // delta, fresh was never sent and only loses its pending creation, and never matches no entity
    // and is ignored.
    Await(_ledger->ConsumeEntitiesAsync({"synced", "fresh", "never"}));
    EXPECT_TRUE(seenWhileLive);
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("synced"));
    EXPECT_EQ(_ledger->EntityConsumesDeltas(), (std::vector<std::string>{"synced"}))
        << "an entity created since the last sync only drops its creation";
    EXPECT_TRUE(_ledger->EntityCreationsDeltas().empty());
    EXPECT_FALSE(_ledger->EntityLevelSetDeltas().ContainsKey("synced"));

    // Created again under the same id: the new record, not the old one's level, reaches the backend.
    Create({Creation("synced", "machine", 1)});
    Sync();
    EXPECT_EQ(_ledgerServer->Store().FindEntity(Player(), "synced")->Level, 1);
    EXPECT_EQ(Level("synced"), 1);
}

// The trigger goes from 4 to 5. MatchLevelToMax lifts capped from 2 to 5 and leaves full at 5;
// MatchInitialLevel takes a follower from 0 to 1 but leaves started, already at 2, alone. ghost
// has a rule but no entity, and must not stop the others.
TEST_F(PavroEntityTest, FollowersMatchTheirTrigger) {
    Create({Creation("trigger", "free", 4), Creation("capped", "seat", 2), Creation("full", "seat", 5),
            Creation("starter", "seat"), Creation("started", "seat", 2), Creation("twice", "seat")});
    _ledger->RegisterAutoTrigger("capped", "trigger", AutoTriggerType::MatchLevelToMax);
    _ledger->RegisterAutoTrigger("full", "trigger", AutoTriggerType::MatchLevelToMax);
    _ledger->RegisterAutoTrigger("starter", "trigger", AutoTriggerType::MatchInitialLevel);
    _ledger->RegisterAutoTrigger("started", "trigger", AutoTriggerType::MatchInitialLevel);
    _ledger->RegisterAutoTrigger("twice", "trigger", AutoTriggerType::MatchInitialLevel);
    _ledger->RegisterAutoTrigger("twice", "trigger", AutoTriggerType::MatchLevelToMax);
    _ledger->RegisterAutoTrigger("ghost", "trigger", AutoTriggerType::MatchLevelToMax);
    EXPECT_EQ(Level("capped"), 2) << "registering does not run the rule";

    Await(_ledger->UpgradeEntityAsync("trigger"));
    EXPECT_EQ(Level("capped"), 5);
    EXPECT_EQ(Level("full"), 5);
    EXPECT_EQ(Level("starter"), 1);
    EXPECT_EQ(Level("started"), 2);
    EXPECT_EQ(Level("twice"), 1) << "the first rule's kind stays";
    EXPECT_TRUE(_logger->Contains(LogSeverity::Info, "RunAutoTriggers(trigger, False)"));

    Await(_ledger->ConsumeEntitiesAsync({"capped"}));
    Await(_ledger->SetEntityLevelAsync("trigger", 1));
    // Reset after the trigger, so that starter stands at 0 when the upgrade runs, whatever the
    // level set on the trigger did to it. The rule of the consumed capped then finds no entity,
    // and starter must still reach 1.
    Await(_ledger->SetEntityLevelAsync("starter", 0));
    Await(_ledger->UpgradeEntityAsync("trigger"));
    EXPECT_EQ(Level("starter"), 1) << "the rules of the other followers still run";
}

// Handlers of one id run in subscription order, so the throwing one is subscribed first and cuts
// off the second. The level change itself stands, and OnEntityUpgraded is still raised afterwards,
// with its own failure logged separately.
TEST_F(PavroEntityTest, FailingEntityHandlerIsLoggedAndStopsOnlyThatAnnouncement) {
    Create({Creation("pc", "machine")});
    bool later = false;
    _ledger->SubscribeToEntityChanges("pc", [](const std::shared_ptr<PavroEntityData>&, EntityChangeType) {
        throw Engine::InvalidOperationException("gone");
    });
    _ledger->SubscribeToEntityChanges(
        "pc", [&later](const std::shared_ptr<PavroEntityData>&, EntityChangeType) { later = true; });
    _ledger->OnEntityUpgraded.Subscribe([](const std::shared_ptr<PavroEntityData>&) {
        throw Engine::InvalidOperationException("also gone");
    });
    Await(_ledger->SetEntityLevelAsync("pc", 1));
    EXPECT_FALSE(later);
    EXPECT_EQ(Level("pc"), 1);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error,
                                  "Exception thrown while invoking EntityChange subscriber action [pc], "
                                  "perhaps the game object was destroyed ? ["));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "[gone] [Engine::InvalidOperationException]"));
    EXPECT_TRUE(
        _logger->Contains(LogSeverity::Error, "Exception thrown while invoking OnEntityUpgraded action"));
}

TEST_F(PavroEntityTest, EntityHandlersEndWithTheirTokenAndIgnoreEmptyIds) {
    Create({Creation("pc", "machine")});
    int                       calls = 0;
    const Engine::SignalToken token = _ledger->SubscribeToEntityChanges(
        "pc", [&calls](const std::shared_ptr<PavroEntityData>&, EntityChangeType) { ++calls; });
    EXPECT_FALSE(
        _ledger
            ->SubscribeToEntityChanges("", [](const std::shared_ptr<PavroEntityData>&, EntityChangeType) {})
            .IsValid());
    Await(_ledger->SetEntityLevelAsync("pc", 1));
    EXPECT_TRUE(_ledger->UnsubscribeFromEntityChanges("pc", token));
    EXPECT_FALSE(_ledger->UnsubscribeFromEntityChanges("other", token));
    Await(_ledger->SetEntityLevelAsync("pc", 2));
    // Only the set to level 1 is counted, since the token was withdrawn before the set to level 2.
    EXPECT_EQ(calls, 1);
}

TEST_F(PavroEntityTest, LiveRecordsAreUpdatedInPlaceForTheirHolders) {
    Create({Creation("pc", "machine")});
    const std::shared_ptr<PavroEntityData> held = _ledger->PavroEntitiesData().At("pc");
    Await(_ledger->SetEntityLevelAsync("pc", 2));
    EXPECT_EQ(held->Level, 2);
    const PavroEntityData copy = held->Clone();
    EXPECT_EQ(copy.Definition, held->Definition) << "a copy shares the definition";
}

// The player has two entities before the swap and two after it, so comparing counts would miss the
// change. The ledger has to match ids to see that old is gone and new has arrived.
TEST_F(PavroEntityTest, AStateThatDropsOneEntityAndAddsAnotherRemovesTheDroppedOne) {
    Create({Creation("old", "machine"), Creation("kept", "machine")});
    Sync();
    // The backend swaps the player's entities on its own.
    _ledgerServer->Store().RemoveEntity(Player(), "old");
    _ledgerServer->Store().InsertEntity(Player(), Backend::LedgerEntityRecord{"new", "machine", 1, {}});
    Announcements heard;
    heard.Watch(*_ledger, "old");
    heard.Watch(*_ledger, "new");
    Await(_ledger->RefreshAsync());
    EXPECT_FALSE(_ledger->PavroEntitiesData().ContainsKey("old"));
    EXPECT_EQ(heard.Count("old", EntityChangeType::Consumed), 1);
    EXPECT_EQ(heard.Count("new", EntityChangeType::Created), 1);
}

TEST_F(PavroEntityTest, PublishingAnEqualStateAnnouncesNothingButStillNotifies) {
    Create({Creation("pc", "machine")});
    Announcements heard;
    heard.Watch(*_ledger, "pc");
    int resources = 0;
    int observed = 0;
    _ledger->SubscribeToResourcesChanges([&resources](PavroSystem&) { ++resources; });
    MetaKit::Subscription observer = _ledger->Subscribe([&observed](PavroSystem&) { ++observed; });
    // Discards any call made by subscribing itself, so that only the publish below is counted.
    observed = 0;
    // Feeds the ledger the progressions it already has, the same path a kit refresh takes. Entity
    // handlers hear only real changes, while resource and ledger subscribers are told of each
    // publish.
    _ledger->OnNext(*_progressions);
    EXPECT_TRUE(heard.entries.empty());
    EXPECT_EQ(resources, 1);
    EXPECT_EQ(observed, 1);
    observer.Dispose();
}

// The id is appended to a fixed prefix and recovered by removing it, so an id with an underscore
// of its own, such as pc_1, comes back whole.
TEST_F(PavroEntityTest, UpgradeTimerIdsRoundTrip) {
    EXPECT_EQ(_ledger->GetEntityUpgradeTimerId("pc_1"), "pavro-entity-upgrade-timer-pc_1");
    EXPECT_EQ(_ledger->GetEntityIdFromTimerId("pavro-entity-upgrade-timer-pc_1"), "pc_1");
    EXPECT_THROW(_ledger->OnCompleted(), Engine::NotImplementedException);
}

}  // namespace
}  // namespace LedgerTests
