/*
 * Runs the Corvint client against a simulated device, backend and prediction service, and checks
 * which predictions it posts, when, and what it stores about them. A test puts stored preferences
 * in place, makes a client, brings the systems up through Initialize where posting matters, then
 * moves time or raises events and reads the results. Those results come from four places: the
 * service's request records, the stored preferences, the captured log and the client's own list of
 * sent ids. Preferences must be written before the client is made, and RestartProcess stands for a
 * new launch that keeps them.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "platform/sdk/prediction/PredictionService.h"
#include "progression/DayNightCycle.h"
#include "services/CorvintSystem.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GlobalState.h"
#include "tests/support/SignedInWorld.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace CorvintSystemTests {
namespace {

using Corvint::CorvintRequestData;
using Corvint::CorvintSystem;
using Corvint::Default5MinPrediction;
using QuorVella::CorvintPredictionData;
using QuorVella::CorvintPredictionType;

// Must equal the PredictionHost written in SetUp: the client posts to the configured host, and
// Route puts the simulated service at this one.
constexpr const char* Host = "prediction.test";
// The three ids from here on have an entry under PredictionSecretKeys in SetUp. The last four
// characters of each key repeat the id, so a masked key still shows which entry was used.
constexpr int32_t     FiveMinutesId = 11;
constexpr int32_t     DayCountId = 12;
constexpr int32_t     SessionEndId = 13;
// Has no entry among the configured keys. Its key travels in the remote record itself, which lets
// a test tell the two sources apart.
constexpr int32_t     RemoteId = 21;

// Sets the type and the id and leaves the other fields at their defaults. The secret key is filled
// in later from the configuration, by id, as the check of the generated predictions shows.
CorvintPredictionData Entry(CorvintPredictionType type, int32_t id) {
    CorvintPredictionData entry;
    entry.predictionType = type;
    entry.predictionId = id;
    return entry;
}

// A device signed in to the backend, with the configuration's prediction host and keys, remote
// configuration from the local defaults only, the prediction service on the simulated network
// and a client in the scene. The wall clock is the test's: PlayQuarters moves it.
class CorvintSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // The configuration is a JSON text held inside a JSON string, so its inner quotes must
        // stay escaped or the outer document stops parsing. The adjacent raw literals join into
        // one string.
        WriteContent(
            "resources/ResourcesData.json",
            R"({"type": "ResourcesDataAsset", "fields": {"ConfigrationsData": "{\"ActiveEnvironment\": 2, )"
            R"(\"_dev\": {\"PredictionHost\": \"prediction.test\", \"PredictionSecretKeys\": [)"
            R"({\"PredictionId\": 11, \"SecretKey\": \"sk-five-minutes-0011\"}, )"
            R"({\"PredictionId\": 12, \"SecretKey\": \"sk-day-count-0012\"}, )"
            R"({\"PredictionId\": 13, \"SecretKey\": \"sk-session-end-0013\"}]}}"}})");
        // The record starts out disabled. A test that wants it calls Remote(true) before
        // Initialize, which overwrites the same file.
        Remote(false);
        Sdk::PredictionService::Route(Host);
        Engine::GameObject::Create("EventManager")->AddComponent<QuorVella::EventManager>();
    }

    // The static container pointer outlives a test and shares ownership of the world's backend, so
    // it is dropped before the world. The engine goes last, after the objects that were built on
    // it.
    void TearDown() override {
        TestSupport::ContainerCoordinator::NextContainer.reset();
        _world.reset();
        TestSupport::EngineFixture::TearDown();
    }

    // The remote record "CorvintPredictionDatas" of the local defaults, with one entry of its own key.
    void Remote(bool enabled) {
        // In a format string a doubled brace prints one brace, and the two single pairs take the
        // id and the flag: Remote(false) writes "predictionId": 21 and "enable": false.
        WriteContent(
            "resources/DefaultRemoteConfig.json",
            fmt::format(
                R"({{"CorvintPredictionDatas": {{"data": {{"predictions": [{{"predictionType": )"
                R"("DayCountPrediction", "predictionId": {}, "secretKey": "sk-remote-entry-0021"}}]}}, )"
                R"("enable": {}, "minBuildNum": 0}}}})",
                RemoteId, enabled ? "true" : "false"));
    }

    // The entries are assigned after AddComponent returns, so they take effect from Initialize on.
    // Play time and FirstSession work without Initialize, which is why some tests skip it. The
    // game object owns the client, so the pointer must not be deleted or used after
    // RestartProcess.
    CorvintSystem* MakeClient(std::vector<CorvintPredictionData> entries) {
        CorvintSystem* const client =
            Engine::GameObject::Create("CorvintSystem")->AddComponent<CorvintSystem>();
        client->predictionDatas = std::move(entries);
        return client;
    }

    // The start-up's systems, then the client's Initialize, as the coordinator's completion steps do.
    void Initialize(CorvintSystem& client) {
        _world = std::make_unique<TestSupport::SignedInWorld>();
        _world->SignIn();
        // This authorizer throws when asked for a session, and the host below ends in the reserved
        // "invalid" domain. Live-ops therefore cannot supply values, which leaves the local
        // defaults written by Remote.
        const auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient>) -> Engine::Task<MetaKit::LiveOpsSession> {
                throw Engine::InvalidOperationException("never signed in");
            });
        const auto liveOps = std::make_shared<MetaKit::LiveOpsSystem>(
            _world->logger, "http", "liveops.invalid", 443, "key", authorizer, false);
        const auto resources = std::make_shared<QuorVella::ResourcesSystem>(_world->logger);
        auto       container =
            std::make_shared<MetaKit::SystemsContainer>("corvint-tests", nullptr, _world->logger);
        container->Add(_world->backend);
        container->Add(resources);
        container->Add(std::make_shared<QuorVella::RemoteConfigSystem>(liveOps, resources));
        // Set before the component is added, because AddComponent is given no argument that could
        // carry the container.
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
        // Initialization needs frames to progress. The limit of 600, about ten seconds of
        // simulated time, turns a hang into a failed assertion.
        for (int frame = 0; frame < 600 && !container->IsInitialized(); ++frame) {
            StepFrames(1);
        }
        // A failed ASSERT returns from this helper but not from the test that called it, so
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(container->IsInitialized());
        client.Initialize();
        for (int frame = 0; frame < 60 && !client.IsInitialized(); ++frame) {
            StepFrames(1);
        }
        ASSERT_TRUE(client.IsInitialized());
    }

    // `quarters` quarter minutes of play, each a jump of the wall clock and one frame (which adds
    // its own 17 ms), then a quarter second for answers on their way (the client polls every 100 ms).
    static void PlayQuarters(int quarters) {
        for (int i = 0; i < quarters; ++i) {
            Engine::WallClock::AdvanceMs(15000);
            StepFrames(1);
        }
        // These frames count as play time too. One call with a single quarter plays about 15.27 s,
        // so a few calls in a row stay well short of an extra quarter.
        StepFrames(15);
    }

    // Counts what reached the service whatever the outcome, so a request set up to fail is
    // included.
    static size_t Posted(int32_t id) {
        size_t count = 0;
        for (const Sdk::PredictionRequestRecord& request : Sdk::PredictionService::Requests()) {
            count += request.PredictionId == id ? 1 : 0;
        }
        return count;
    }

    // The event carries no day, so the counter must be set before it is triggered for listeners to
    // see the new value.
    static void EndOfDay(int32_t day) {
        QuorVella::DayNightCycle::DayCounter = day;
        QuorVella::EventManager::Instance()->TriggerEvent(CorvintSystem::EndOfDayEvent);
    }

    Engine::LogCapture                          _log;
    // Null until Initialize, so tests that skip it have no signed-in user to ask for.
    std::unique_ptr<TestSupport::SignedInWorld> _world;
};

TEST_F(CorvintSystemTest, AFirstRunShorterThanAQuarterMinuteStoresNothingSoTheNextIsFirstAgain) {
    CorvintSystem* client = MakeClient({});
    EXPECT_TRUE(client->FirstSession());
    // With the frame this makes about 14.02 s, just short of the 15 s that store the first
    // quarter.
    Engine::WallClock::AdvanceMs(14000);
    StepFrames(1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN));

    TestSupport::RestartProcess();
    client = MakeClient({});
    // Whether a session is the first depends on stored play time and not on the number of
    // launches: the earlier run left none behind.
    EXPECT_TRUE(client->FirstSession());
    PlayQuarters(1);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN), 0.25f);

    TestSupport::RestartProcess();
    client = MakeClient({});
    EXPECT_FALSE(client->FirstSession());
    // The flag reads 1 in a run that is not the first, so its meaning cannot be taken from its
    // name.
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat(CorvintSystem::PLAYER_IS_FIRST_SESSION), 1.0f);
    EXPECT_FLOAT_EQ(client->TotalPlaytimeMin(), 0.25f);
}

TEST_F(CorvintSystemTest, PlayTimeIsWrittenAtMostOncePerQuarterMinuteOfFrames) {
    CorvintSystem* const client = MakeClient({});
    // 840 frames are about 14 s. The later steps bring the sum to 16 s, 29 s and 31 s, so the
    // stored total moves at 15 s and again at 30 s, by 0.25 each time.
    StepFrames(60 * 14);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN));
    StepFrames(60 * 2);  // 16 s
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN), 0.25f);
    StepFrames(60 * 13);  // 29 s: the next quarter is not full yet
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN), 0.25f);
    StepFrames(60 * 2);
    EXPECT_FLOAT_EQ(client->TotalPlaytimeMin(), 0.5f);
}

TEST_F(CorvintSystemTest, TimeWhileThePlayIsPausedIsNotPlayTime) {
    CorvintSystem* const client = MakeClient({});
    StepFrames(60 * 10);
    Engine::Runtime::SendApplicationPause(true);
    // Ten minutes would add forty quarters, or 10 to the total, if the clock were simply compared
    // across the pause.
    Engine::WallClock::AdvanceMs(10 * 60 * 1000);
    Engine::Runtime::SendApplicationPause(false);
    StepFrames(60 * 5);
    EXPECT_EQ(client->TotalPlaytimeMin(), 0.0f);
}

TEST_F(CorvintSystemTest, FiveMinutesFirstPassedSendAtTheMarkAndEveryTwoAndAHalfMinutesOfThatRun) {
    // Starting at 4.9 puts the five-minute mark within the first quarter: 4.9 + 0.25 = 5.15. It is
    // stored before the client is made, which picks its total up from there.
    Engine::PlayerPrefs::SetFloat(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN, 4.9f);
    CorvintSystem* const client =
        MakeClient({Entry(CorvintPredictionType::Default5MinOverSession, FiveMinutesId)});
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));

    PlayQuarters(1);  // 5.15
    EXPECT_EQ(Posted(FiveMinutesId), 1u);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Default5MinPrediction::PLAYTIME_5_MIN_OVER), 1);
    // Nine quarters add 2.25, so 5.15 becomes 7.40 and the 2.5 minute interval is still open. The
    // tenth brings 7.65 and the second request.
    PlayQuarters(9);  // 7.40: not 2.5 more yet
    EXPECT_EQ(Posted(FiveMinutesId), 1u);
    PlayQuarters(1);  // 7.65
    EXPECT_EQ(Posted(FiveMinutesId), 2u);
    EXPECT_EQ(CorvintSystem::SentPredictionIds(), (std::vector<int32_t>{FiveMinutesId, FiveMinutesId}));

    // The request: both headers, the body's fields, the key only in the body and masked in the log.
    const Sdk::PredictionRequestRecord& request = Sdk::PredictionService::Requests().front();
    EXPECT_EQ(request.ContentType, "application/json");
    EXPECT_EQ(request.Accept, "text/json");
    EXPECT_EQ(request.UserId, _world->UserId());
    EXPECT_EQ(request.MaskedKey, "***0011");
    EXPECT_EQ(request.Platform, "android");
    // The service's record holds the key masked, so the full body has to be read from the network
    // underneath it.
    const std::string sent = Engine::SimulatedNetwork::SentRequests().front().body;
    EXPECT_NE(sent.find(R"("SecretKey":"sk-five-minutes-0011")"), std::string::npos) << sent;
    EXPECT_TRUE(_log.Contains(R"(corvint request: {"UserId":")"));
    EXPECT_TRUE(_log.Contains("corvint responseRawData:{"));
    for (const Engine::LogEntry& entry : _log.Entries()) {
        EXPECT_EQ(entry.message.find("sk-five-minutes"), std::string::npos) << entry.message;
    }
}

TEST_F(CorvintSystemTest, ARunThatStartsWithTheMarkStoredSendsNoFiveMinutePrediction) {
    Engine::PlayerPrefs::SetFloat(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN, 4.9f);
    Engine::PlayerPrefs::SetInt(Default5MinPrediction::PLAYTIME_5_MIN_OVER, 1);
    CorvintSystem* const client =
        MakeClient({Entry(CorvintPredictionType::Default5MinOverSession, FiveMinutesId)});
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));
    // Twenty quarters lead from 4.9 to 9.9, past the mark and past one full interval. Without the
    // stored mark this run would have posted at 5.15 and 7.65.
    PlayQuarters(20);
    EXPECT_EQ(Posted(FiveMinutesId), 0u);
    EXPECT_TRUE(CorvintSystem::SentPredictionIds().empty());
}

TEST_F(CorvintSystemTest, DayThreeWithTheServiceFailingStoresNothingAndAsksAgainAfterTheNextEndOfDay) {
    CorvintSystem* const client = MakeClient({Entry(CorvintPredictionType::DayCountPrediction, DayCountId)});
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));
    const std::string sentKey = fmt::format("CorvintPredictionSended{}", DayCountId);

    EndOfDay(2);
    PlayQuarters(2);
    EXPECT_EQ(Posted(DayCountId), 0u);

    // The fields not named keep their defaults. The request still reaches the record, so the count
    // rises although the client gets an error.
    Sdk::PredictionService::Configure({.Outcome = Engine::WebRequestResult::ConnectionError});
    EndOfDay(3);
    PlayQuarters(1);
    EXPECT_EQ(Posted(DayCountId), 1u);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(sentKey));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "corvintError :Cannot connect to destination host"));
    PlayQuarters(4);
    EXPECT_EQ(Posted(DayCountId), 1u) << "no retry before the next end of day";

    Sdk::PredictionService::Configure({});
    // Day 4 triggers the request as well, so the condition is day three or later, not day three
    // exactly. The success now stores the sent key, which holds back the request on day 5.
    EndOfDay(4);
    PlayQuarters(1);
    EXPECT_EQ(Posted(DayCountId), 2u);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(sentKey), 1);
    EndOfDay(5);
    PlayQuarters(1);
    EXPECT_EQ(Posted(DayCountId), 2u) << "answered once: never again";
}

TEST_F(CorvintSystemTest, AProtocolErrorIsAFailureToo) {
    CorvintSystem* const client = MakeClient({Entry(CorvintPredictionType::DayCountPrediction, DayCountId)});
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));
    // Here the service does answer, but with status 503. The client must treat that like a lost
    // connection and leave the sent key unwritten.
    Sdk::PredictionService::Configure(
        {.Outcome = Engine::WebRequestResult::ProtocolError, .ProtocolStatus = 503});
    EndOfDay(3);
    PlayQuarters(1);
    EXPECT_EQ(Posted(DayCountId), 1u);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(fmt::format("CorvintPredictionSended{}", DayCountId)));
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "corvintError :HTTP/1.1 503"));
}

TEST_F(CorvintSystemTest, QuittingAFirstSessionPostsWithoutWaitingAndALaterSessionPostsNothing) {
    CorvintSystem* const client =
        MakeClient({Entry(CorvintPredictionType::FirstSessionEndPrediction, SessionEndId)});
    ASSERT_TRUE(client->FirstSession());
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));
    // With a five-second delay no answer can exist when the checks after the quit run. No frame is
    // stepped in between either, so the request must have left during the quit call itself.
    Sdk::PredictionService::SetDelayMs(5000);
    Engine::Runtime::SendApplicationQuit();
    EXPECT_EQ(CorvintSystem::SentPredictionIds(), (std::vector<int32_t>{SessionEndId}));
    ASSERT_EQ(Engine::SimulatedNetwork::SentRequests().size(), 1u) << "posted at once";
    EXPECT_EQ(Sdk::PredictionService::InFlight(), 1u);
    EXPECT_EQ(QuorVella::EventManager::Instance()->ListenerCount(CorvintSystem::EndOfDayEvent), 0u);
    StepFrames(60 * 6);
    ASSERT_EQ(Posted(SessionEndId), 1u);
    EXPECT_EQ(Sdk::PredictionService::Requests().front().Accept, "") << "only the content type";
    EXPECT_EQ(Sdk::PredictionService::Requests().front().MaskedKey, "***0013");

    TestSupport::RestartProcess();
    // Any stored play time makes the next client's session a later one. The event manager is made
    // anew because the restart discarded the scene.
    Engine::PlayerPrefs::SetFloat(CorvintSystem::PLAYER_TOTAL_PLAYTIME_MIN, 3.0f);
    Engine::GameObject::Create("EventManager")->AddComponent<QuorVella::EventManager>();
    CorvintSystem* const later =
        MakeClient({Entry(CorvintPredictionType::FirstSessionEndPrediction, SessionEndId)});
    EXPECT_FALSE(later->FirstSession());
}

TEST_F(CorvintSystemTest, ADisabledRemoteRecordLeavesOnlyTheScenesEntries) {
    // The value 7 stands for a type this client does not know. Initialize must drop that entry and
    // keep the valid one beside it.
    CorvintSystem* client = MakeClient({Entry(CorvintPredictionType::Default5MinOverSession, FiveMinutesId),
                                        Entry(static_cast<CorvintPredictionType>(7), 99)});
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));
    ASSERT_NE(client->Predictions(), nullptr);
    ASSERT_EQ(client->Predictions()->size(), 1u) << "the unknown type is skipped";
    EXPECT_FALSE(_log.Contains("corvint prediction generated"));
}

TEST_F(CorvintSystemTest, AnEnabledRemoteRecordAddsItsEntriesWithTheirOwnKeys) {
    Remote(true);
    CorvintSystem* client = MakeClient({Entry(CorvintPredictionType::Default5MinOverSession, FiveMinutesId)});
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));
    ASSERT_EQ(client->Predictions()->size(), 2u);
    EXPECT_TRUE(_log.Contains(fmt::format("corvint prediction generated: {}", RemoteId)));
    // Scene entries come before remote ones. The first got its key from the configuration by id,
    // the second brought its own.
    EXPECT_EQ(client->Predictions()->at(0)->RequestData.SecretKey, "sk-five-minutes-0011");
    EXPECT_EQ(client->Predictions()->at(1)->RequestData.SecretKey, "sk-remote-entry-0021");
}

TEST_F(CorvintSystemTest, ASecondCopyGoesAndTheInitialisedFirstStays) {
    CorvintSystem* const first = MakeClient({});
    ASSERT_NO_FATAL_FAILURE(Initialize(*first));
    // The Ref turns null once its object is destroyed, which a raw pointer could not show. The
    // frame gives the engine time to carry the destruction out.
    const Engine::Ref<CorvintSystem> copy(MakeClient({}));
    StepFrames(1);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(CorvintSystem::instance(), first);
    EXPECT_TRUE(first->IsInitialized());
    // One listener means that the copy neither stayed subscribed nor removed the first client's
    // subscription on its way out.
    EXPECT_EQ(QuorVella::EventManager::Instance()->ListenerCount(CorvintSystem::EndOfDayEvent), 1u);
}

TEST_F(CorvintSystemTest, TheBusOfTheNextSceneIsHeardToo) {
    WriteContent("scenes/next.json",
                 R"({"objects": [{"name": "EventManager", "components": [{"type": "EventManager"}]}]})");
    CorvintSystem* const client = MakeClient({Entry(CorvintPredictionType::DayCountPrediction, DayCountId)});
    ASSERT_NO_FATAL_FAILURE(Initialize(*client));
    // Kept for comparing addresses. The load replaces this bus, so the pointer must not be
    // followed afterwards.
    const QuorVella::EventManager* const bootBus = QuorVella::EventManager::Instance();
    Engine::SceneManager::LoadScene("next");
    StepFrames(2);
    ASSERT_NE(QuorVella::EventManager::Instance(), bootBus);
    ASSERT_EQ(CorvintSystem::instance(), client) << "kept across the load";
    // The event goes to the new scene's bus, so a request arrives only if the client has
    // subscribed there after the load.
    EndOfDay(3);
    PlayQuarters(1);
    EXPECT_EQ(Posted(DayCountId), 1u);
}

// InstanceId is left unset and must appear as null instead of being left out. The masked form
// hides the whole key, while the service's record keeps the last four characters.
TEST(CorvintRequestDataTest, TheBodyKeepsItsKeysInOrderWritesNoneAsNullAndMasksTheKeyForTheLog) {
    CorvintRequestData data;
    data.UserId = "user-1";
    data.SecretKey = "sk-secret";
    data.PredictionId = 5;
    EXPECT_EQ(
        data.ToJson(),
        R"({"UserId":"user-1","InstanceId":null,"SecretKey":"sk-secret","PredictionId":5,"Platform":"android"})");
    EXPECT_EQ(
        data.ToMaskedJson(),
        R"({"UserId":"user-1","InstanceId":null,"SecretKey":"***","PredictionId":5,"Platform":"android"})");
}

TEST_F(CorvintSystemTest, SavingAPreferenceOfAnotherTypeLogsTheTypeCheck) {
    // Without an f suffix 2.5 is a double, which is not among the types this function stores. It
    // reports that in the log instead of throwing.
    CorvintSystem::SaveDevicePreference("corvint.test", 2.5);
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Error, "corvint type check: 2.5 is not detected"));
    CorvintSystem::SaveDevicePreference("corvint.text", std::string("x"));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("corvint.text"), "x");
}

}  // namespace
}  // namespace CorvintSystemTests
