// The gameplay tutorial system on the first centre of a new game: the merges of an older build's
// progress, the conditions, the choice of the active tutorial and the record of completions.
#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/SceneObjectFinder.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergyBattery.h"
#include "tests/tutorials/TutorialWorld.h"

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace TutorialTests;
using QuorVella::DayNightCycle;
using QuorVella::DayNightEnum;

// Reads the completed ids from the save data and not from a running system. They are stored as the
// text of a JSON array, such as ["A","B"]; a missing key or an empty value gives an empty list, so
// the two cannot be told apart from one that holds no ids.
std::vector<std::string> SavedList() {
    std::optional<QuorVella::SaveValue> value;
    if (!SystemOf<QuorVella::SaveSystem>()->PlayerData()->GetData(
            TutorialSystem::CompletedGameplayTutorialsKey, value) ||
        !value) {
        return {};
    }
    return nlohmann::json::parse(std::get<std::string>(*value)).get<std::vector<std::string>>();
}

// Writes the same JSON text that SavedList reads. An empty list is stored as [] and does not
// remove the key.
void SaveList(const std::vector<std::string>& ids) {
    SystemOf<QuorVella::SaveSystem>()->PlayerData()->SetData(TutorialSystem::CompletedGameplayTutorialsKey,
                                                             nlohmann::json(ids).dump());
}

// One start of the system: the old preference flags and the saved list it finds, the list it must
// end with, and the flags that must survive because nothing was taken from them.
struct MergeCase {
    const char*                                  name;
    std::vector<std::pair<std::string, int32_t>> preferences;
    std::vector<std::string>                     saved;
    std::vector<std::string>                     completed;  // the list after the start
    std::vector<std::string>                     keptPreferences;
};

// Runs a fresh system over each row's leftovers in one booted world. A flag equal to 1 adds its
// ids and is deleted, and the old machine ids are then followed by those of the single machines:
// UpgradeMachineTutorial brings the two first-machine ids, UnlockMachineTutorial the two
// second-machine ones.
TEST(TutorialMergeTest, OldProgressIsMergedInOrderAndOnlyIdsNotListedAreAdded) {
    // In the row with all flags they are listed from DayNight to Movement, yet the result runs
    // from Movement to DayNight, so the order cannot come from the preferences. Seven flags give
    // eight ids, as the token flag stands for two, and the two machine ids add four more: twelve
    // in all.
    const std::vector<MergeCase> cases = {
        {"token flag 1",
         {{"TutorialTutorialToken", 1}},
         {},
         {"TokenExchangeTutorial", "TokenCollectTutorial"},
         {}},
        {"token flag 2 is no flag", {{"TutorialTutorialToken", 2}}, {}, {}, {"TutorialTutorialToken"}},
        {"every flag, in the table's order",
         {{"TutorialTutorialDayNight", 1},
          {"TutorialTutorialZone", 1},
          {"TutorialTutorialMachineTwo", 1},
          {"TutorialTutorialMachineOne", 1},
          {"TutorialTutorialToken", 1},
          {"TutorialTutorialCash", 1},
          {"TutorialTutorialMovement", 1}},
         {},
         {"TokenExchangeTutorial", "MovementTutorial", "CashCollectTutorial", "TokenCollectTutorial",
          "UpgradeMachineTutorial", "UnlockMachineTutorial", "UnlockZoneTutorial", "DayNightTutorial",
          "UnlockFirstMachineTutorial", "UpgradeFirstMachineTutorial", "UnlockSecondMachineTutorial",
          "UpgradeSecondMachineTutorial"},
         {}},
        {"old machine id",
         {},
         {"UpgradeMachineTutorial"},
         {"UpgradeMachineTutorial", "UnlockFirstMachineTutorial", "UpgradeFirstMachineTutorial"},
         {}},
        {"already merged: nothing grows",
         {},
         {"UnlockMachineTutorial", "UnlockSecondMachineTutorial", "UpgradeSecondMachineTutorial"},
         {"UnlockMachineTutorial", "UnlockSecondMachineTutorial", "UpgradeSecondMachineTutorial"},
         {}},
        {"a flag whose id is listed stays",
         {{"TutorialTutorialMovement", 1}},
         {"MovementTutorial"},
         {"MovementTutorial"},
         {"TutorialTutorialMovement"}},
    };
    TestSupport::BootedMap01 world;
    for (const MergeCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The saved list is written before the change counter subscribes; after it, this write
        // would be counted as one of the system's own.
        SaveList(test.saved);
        for (const auto& [key, value] : test.preferences) {
            Engine::PlayerPrefs::SetInt(key, value);
        }
        int  changes = 0;
        // The subscription lasts for one pass of the loop. It is declared after the number it
        // increments and so ends before that number goes out of scope.
        auto counter = SystemOf<QuorVella::SaveSystem>()->PlayerData()->OnDataChanged.SubscribeScoped(
            [&changes]() { ++changes; });

        const std::shared_ptr<TutorialSystem> system = FreshSystem();

        ASSERT_TRUE(system->CompletedTutorials());
        EXPECT_EQ(*system->CompletedTutorials(), test.completed);
        EXPECT_EQ(SavedList(), test.completed);
        // Comparing with the saved list tells whether a write was due. The old machine id grows
        // from one entry to three in a single write, while the list that was already merged causes
        // none.
        EXPECT_EQ(changes, test.completed == test.saved ? 0 : 1) << "the list is written once, when it grew";
        for (const auto& [key, value] : test.preferences) {
            const bool kept = std::find(test.keptPreferences.begin(), test.keptPreferences.end(), key) !=
                              test.keptPreferences.end();
            // A flag is deleted when its ids were added and stays when it added nothing, as with
            // the value 2 or an id that was already listed.
            EXPECT_EQ(Engine::PlayerPrefs::HasKey(key), kept) << key;
            // Preferences are shared by the rows, so a flag that was rightly kept must be removed
            // here or it would be merged in the next row.
            Engine::PlayerPrefs::DeleteKey(key);
        }
        for (const std::string& id : test.completed) {
            EXPECT_TRUE(system->IsTutorialCompleted(id)) << id;
            // A completed id must be missing from the open table as well. The table itself can be
            // absent, hence the test before it is searched.
            EXPECT_FALSE(system->UncompletedTutorials() && system->UncompletedTutorials()->ContainsKey(id))
                << id;
        }
    }
}

struct ConditionCase {
    TutorialSystem::TutorialCondition condition;
    bool                              holds;
};

TEST(TutorialConditionTest, EveryKindAnswersAsTheRecordMeansIt) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    ASSERT_NE(system, nullptr);
    QuorVella::SavedData* const map = SystemOf<QuorVella::SaveSystem>()->MapSavedData();
    // Without the stored count the type 7 rows start from a missing value, which makes the write
    // of 0 checked after the loop visible.
    map->Data().Remove(TutorialSystem::OpenedZoneCountInMapKey);
    // The expected cash comes from the running game and not from a fixed amount, so the rows test
    // the exact limit: the current sum holds and one more does not.
    const int  cash = QuorVella::CurrencyManager::Instance()->GetCash();
    // Whether this map has a battery is looked up, and the two type 8 rows expect that answer. The
    // rows with a wrong spelling or an unknown number are false either way.
    const bool battery =
        QuorVella::Extensions::SceneObjectFinder::FindObjectByType<QuorVella::EnergyBattery>() != nullptr;
    DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;

    // Types outside the known range, such as 0, 9 and -1, do not hold. An unknown entity fails
    // even for a count of 0. Types 6 and 8 accept a name in its exact case or its number as text,
    // so DayTime and 0 both hold by day while daytime does not.
    const std::vector<ConditionCase> cases = {
        {Condition(0), false},
        {Condition(9), false},
        {Condition(-1), false},
        {Condition(1), true},
        {Condition(2, "MovementTutorial"), false},
        {Condition(3, "pc_map01_01", 1), true},
        {Condition(3, "pc_map01_01", 2), false},
        {Condition(3, "no_such_entity", 0), false},
        {Condition(4, "", cash), true},
        {Condition(4, "", cash + 1), false},
        {Condition(5), true},
        {Condition(6, "DayTime"), true},
        {Condition(6, "0"), true},
        {Condition(6, "daytime"), false},
        {Condition(6, "NightTime"), false},
        {Condition(6, "Dusk"), false},
        {Condition(7, "", 1), false},
        {Condition(7, "", 0), true},
        {Condition(8, "EnergyBattery"), battery},
        {Condition(8, "1"), battery},
        {Condition(8, "energybattery"), false},
        {Condition(8, "7"), false},
    };
    for (const ConditionCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "type " << test.condition.type << " id \"" << test.condition.id
                                        << "\" count " << test.condition.count);
        EXPECT_EQ(TestSupport::Await(system->CheckCondition(test.condition)), test.holds);
    }
    // The key was removed before the loop, so finding a 0 here means that checking a type 7
    // condition wrote it.
    EXPECT_EQ(map->FindWholeNumber(TutorialSystem::OpenedZoneCountInMapKey), 0)
        << "a missing count is written as 0";

    // Turning to night reverses the answers for the two names, while the lower-case spelling still
    // fails although it is night, so case matters in both states.
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
    EXPECT_FALSE(TestSupport::Await(system->CheckCondition(Condition(6, "DayTime"))));
    EXPECT_FALSE(TestSupport::Await(system->CheckCondition(Condition(6, "nighttime"))));
    EXPECT_TRUE(TestSupport::Await(system->CheckCondition(Condition(6, "NightTime"))));
    // The time of day is a static member and outlives this test's world, so it is put back to day.
    DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;

    // Every condition is evaluated: the count is written behind a failing one too.
    map->Data().Remove(TutorialSystem::OpenedZoneCountInMapKey);
    // The first condition already decides the result, but the second must still run for its side
    // effect. Stopping at the first failure would leave the count unwritten.
    EXPECT_FALSE(TestSupport::Await(system->CheckConditions({Condition(0), Condition(7, "", 0)})));
    EXPECT_EQ(map->FindWholeNumber(TutorialSystem::OpenedZoneCountInMapKey), 0);
    // An empty list holds because no condition in it can fail, which is what lets the tables
    // elsewhere open a step with an empty pair of braces.
    EXPECT_TRUE(TestSupport::Await(system->CheckConditions({})));
}

TEST(TutorialSystemTest, ADisabledRecordLeavesTheSystemInertAndWritesNothing) {
    TestSupport::BootedMap01 world;
    // The record carries a valid configuration and is switched off by its enable flag alone, so an
    // inert system cannot be explained by a lack of tutorials.
    world.Services().LiveOps()->LoadFlags(
        R"({"flags": {"GameplayTutorials": {"data": {"config": {"MovementTutorial": {"conditions": []}}},
                                            "enable": false, "minBuildNum": 0}}})");
    // A remote configuration of the test's own reads the changed flags. It has to be initialised
    // before the tutorial system that takes its settings from it.
    auto remote = std::make_shared<QuorVella::RemoteConfigSystem>(SystemOf<MetaKit::LiveOpsSystem>(),
                                                                  SystemOf<QuorVella::ResourcesSystem>());
    TestSupport::Await(remote->InitializeAsync());
    SystemOf<QuorVella::SaveSystem>()->PlayerData()->Data().Remove(
        TutorialSystem::CompletedGameplayTutorialsKey);
    // Together with the removed list this leaves old progress waiting to be merged. If the
    // disabled system merged it all the same, the list would appear and the flag would vanish, and
    // both are checked at the end.
    Engine::PlayerPrefs::SetInt("TutorialTutorialMovement", 1);
    Engine::GameObject* const pointer = Engine::GameObject::Create("Pointer");

    TutorialSystem system(SystemOf<QuorVella::SaveSystem>(), SystemOf<TembuPavro::Core::PavroSystem>(),
                          remote, pointer);
    TestSupport::Await(system.InitializeAsync());

    EXPECT_FALSE(system.IsInitialized());
    EXPECT_FALSE(system.IsTutorialCompleted("MovementTutorial"));
    EXPECT_FALSE(system.CompletedTutorials());
    EXPECT_FALSE(system.UncompletedTutorials());
    // A re-check may reach a system that was not initialised and has no table. It must come back
    // without choosing a step.
    TestSupport::Await(system.CheckAllUncompletedTutorials());
    EXPECT_EQ(system.ActiveTutorial(), nullptr);
    EXPECT_TRUE(pointer->activeSelf()) << "the pointer is left as it was";
    EXPECT_EQ(SavedList(), std::vector<std::string>{});
    // The flag is left for a later start with the record enabled, so the old progress it stands
    // for is not lost.
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("TutorialTutorialMovement"));
}

// The choice follows the order of the table and not the order in which steps become eligible: an
// earlier eligible row replaces the shown one, a later one has to wait.
TEST(TutorialSystemTest, TheEarliestEligibleTutorialWithAnElementIsShown) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;
    // By day A and C fail on their night condition and D on a type that does not hold, so B is the
    // sole eligible row.
    system->UncompletedTutorials() = Table({{"A", {Condition(6, "NightTime")}},
                                            {"B", {}},
                                            {"C", {Condition(6, "NightTime")}},
                                            {"D", {Condition(9)}}});
    TestTutorial* const a = MakeElement("A");
    TestTutorial* const b = MakeElement("B");
    TestTutorial* const c = MakeElement("C");
    MakeElement("D");
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    ASSERT_EQ(system->ActiveTutorial(), b) << "an empty list of conditions holds at once";

    // C becomes eligible: it comes after B, which stays.
    system->UncompletedTutorials() =
        Table({{"A", {Condition(0)}}, {"B", {}}, {"C", {}}, {"D", {Condition(9)}}});
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    EXPECT_EQ(system->ActiveTutorial(), b);
    // The count of shows proves more than the active tutorial does: C was not even shown for a
    // moment and then withdrawn.
    EXPECT_EQ(c->shows, 0);

    // A becomes eligible: B is withdrawn and A shown.
    DayNightCycle::CurrentTimeState = DayNightEnum::NightTime;
    // B stays eligible in this table, so it loses its place purely because A stands before it.
    system->UncompletedTutorials() = Table({{"A", {Condition(6, "NightTime")}}, {"B", {}}, {"C", {}}});
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    EXPECT_EQ(system->ActiveTutorial(), a);
    EXPECT_EQ(a->shows, 1);

    // The active one's conditions fail: it is withdrawn and the next eligible one shown again.
    const int shownBefore = b->shows;
    // Day makes A's condition fail while the table stays the same, so the re-check has to withdraw
    // A and start again from the rows, where B is the first that holds.
    DayNightCycle::CurrentTimeState = DayNightEnum::DayTime;
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    EXPECT_EQ(system->ActiveTutorial(), b);
    // Compared with the count taken just before, since the earlier re-checks may have shown B more
    // than once and their number is not what is tested.
    EXPECT_GT(b->shows, shownBefore);
}

TEST(TutorialSystemTest, ACompletionWhileAnotherIsShownWithdrawsTheShownOnesAlert) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() = Table({{"A", {}}, {"B", {}}});
    TestTutorial* const      a = MakeElement("A");
    Engine::Transform* const target = Engine::GameObject::Create("Target")->transform();
    // The arrow needs an anchor, so the target is announced over the bus as a device would do it.
    // The second that follows outlasts the handler's wait and leaves A shown with its navigation
    // item.
    QuorVella::EventManager::Instance()->TriggerEvent(TutorialAbstract::SetTargetTutorialEvent,
                                                      std::vector<std::any>{std::string("A"), target});
    StepSeconds(1.0f);
    ASSERT_EQ(system->ActiveTutorial(), a);
    ASSERT_TRUE(a->HasNavigationItem());

    // Calls the system directly, which records B although A is shown. An element's own
    // CompleteTutorial is not recorded in that situation, as the next test shows, so this is the
    // path on which A's arrow has to be withdrawn.
    system->TutorialCompleted("B");
    EXPECT_FALSE(a->HasNavigationItem()) << "no arrow is left pointing at a tutorial nobody shows";
    EXPECT_EQ(system->ActiveTutorial(), nullptr);
    EXPECT_TRUE(system->IsTutorialCompleted("B"));
    // The pointer still hangs on the target, which goes with the scene. It is kept across scenes
    // itself and must be detached first.
    system->Pointer().GetPointerObject()->transform()->SetParent(nullptr, true);
}

TEST(TutorialSystemTest, TheLastCompletionEndsTheTutorialsOnceAndDestroysThePointer) {
    TestSupport::BootedMap01              world;
    const std::shared_ptr<TutorialSystem> system = RunningSystem();
    system->UncompletedTutorials() = Table({{"A", {}}, {"B", {}}});
    // The elements are destroyed after their completion, and Refs let the end of the test see that
    // without touching dead objects.
    const Engine::Ref<TestTutorial> a(MakeElement("A"));
    const Engine::Ref<TestTutorial> b(MakeElement("B"));
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    ASSERT_EQ(system->ActiveTutorial(), a.Get());
    ASSERT_NE(system->Pointer().GetPointerObject(), nullptr) << "the boot scene's template made the pointer";

    b->CompleteTutorial();
    EXPECT_FALSE(system->IsTutorialCompleted("B")) << "a step done while another is shown is not recorded";

    a->CompleteTutorial();
    EXPECT_TRUE(system->IsTutorialCompleted("A"));
    EXPECT_EQ(system->ActiveTutorial(), nullptr);
    // With B still open the pointer is hidden and not destroyed, because the next shown step needs
    // it again.
    EXPECT_FALSE(system->Pointer().IsActiveSelf());
    TestSupport::Await(system->CheckAllUncompletedTutorials());
    ASSERT_EQ(system->ActiveTutorial(), b.Get());
    // Counts over the whole record of analytics events at each call, so a second end event would
    // show up whichever completion sent it.
    const auto ends = [] {
        return std::count_if(
            Sdk::CloudAnalyticsPlatform::Events().begin(), Sdk::CloudAnalyticsPlatform::Events().end(),
            [](const Sdk::AnalyticsEvent& event) { return event.Name == "tutorial_complete"; });
    };
    EXPECT_EQ(ends(), 0);

    // The first call completes the last open step. The repeat on the element and the direct call
    // to the system must add neither another end event nor a second B in the saved list.
    b->CompleteTutorial();
    b->CompleteTutorial();
    system->TutorialCompleted("B");
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(system->Pointer().GetPointerObject(), nullptr);
    // The ids stand in the order of completion. B's early attempt left no trace, or it would come
    // before A.
    EXPECT_EQ(SavedList(), (std::vector<std::string>{"A", "B"}));
    // Just longer than the half second after which a completed element is destroyed, so both
    // objects are gone when the Refs are tested.
    StepSeconds(0.6f);
    EXPECT_FALSE(a) << "a completed element goes half a second later";
    EXPECT_FALSE(b);

    // A restart reads the completions back.
    const std::shared_ptr<TutorialSystem> restarted = FreshSystem();
    // The new system did not see these completions itself; it knows them from the saved list
    // alone.
    EXPECT_TRUE(restarted->IsTutorialCompleted("A"));
    EXPECT_TRUE(restarted->IsTutorialCompleted("B"));
}

}  // namespace
