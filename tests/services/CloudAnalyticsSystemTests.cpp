/*
 * Runs the cloud analytics system against a simulated CloudAnalyticsPlatform that plays back
 * configured outcomes and records the calls it gets. The fixture writes the remote config defaults
 * to disk before it builds the system; initialisation then checks the dependency, sets the
 * defaults and fetches, and reports each outcome to a shared MemoryLogger. Tables of rows cover
 * the start-up outcomes, the text forms of parameters and the standard events. Events, user data
 * and crash reports go out without initialisation, so those tests skip it, while reading remote
 * values requires it.
 */
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/WallClock.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "services/CloudAnalyticsSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <any>
#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace CloudAnalyticsSystemTests {
namespace {

using MetaKit::AnalyticsParameters;
using MetaKit::LogSeverity;
using QuorVella::CloudAnalyticsSystem;
using Sdk::CloudAnalyticsPlatform;

class FixedUser final : public MetaKit::IUserSystem {
public:
    explicit FixedUser(std::string id) : _id(std::move(id)) {}
    std::string UserId() const override { return _id; }

private:
    std::string _id;
};

// The event's parameters as name and text, in order.
std::vector<std::pair<std::string, std::string>> Texts(const Sdk::AnalyticsEvent& event) {
    // A vector of pairs keeps the order of the parameters and would show a name sent twice, which
    // a map would hide.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const Sdk::AnalyticsParameter& parameter : event.Parameters) {
        // std::get throws std::bad_variant_access for a value that is not held as a string, so a
        // number sent as a number fails here instead of passing as its text.
        texts.emplace_back(parameter.Name, std::get<std::string>(parameter.Value));
    }
    return texts;
}

class CloudAnalyticsSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        WriteDefaults();
        // The last argument names the file written just before, without its folder and extension;
        // the two have to be changed together.
        _system = std::make_shared<CloudAnalyticsSystem>(_logger, 43200, "DefaultRemoteConfig");
    }

    void WriteDefaults() {
        // The two keys serve different checks: "0" is a default that a server value can replace,
        // and the nested object shows how a value that is not a string is read back.
        WriteContent("resources/DefaultRemoteConfig.json",
                     R"({"MinBuildNumber": "0", "AdsConfig": {"data": {"interval": 180}, "enable": true}})");
    }

    void Initialize() { TestSupport::Await(_system->InitializeAsync()); }

    size_t CallsOf(const std::string& operation) const {
        // Matches the operation's exact name, so a test can count fetches apart from the other
        // calls of a start.
        size_t count = 0;
        for (const Sdk::CloudAnalyticsCall& call : CloudAnalyticsPlatform::Calls()) {
            count += call.Operation == operation ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<MetaKit::MemoryLogger> _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<CloudAnalyticsSystem>  _system;
};

TEST_F(CloudAnalyticsSystemTest,
       InitialisationLogsWhatTheServiceAnsweredAndEndsInitialisedUnlessItCannotWork) {
    // One start-up outcome: the service's settings, whether the defaults file exists, the log line
    // to expect with its severity, and the final flag. Of the eight rows only the unavailable
    // dependency and the exception end uninitialised; a fetch that is throttled, pending or failed
    // without an exception does not keep the system from being ready.
    struct Row {
        const char*                 name;
        Sdk::CloudAnalyticsSettings settings;
        bool                        hasDefaults;
        LogSeverity                 severity;
        std::string                 line;  // empty: no line of that severity at all
        bool                        initialised;
    };
    // Starts from the default settings and lets a row change what it needs, so each row shows the
    // effect of a single difference from the successful start.
    const auto with = [](auto change) {
        Sdk::CloudAnalyticsSettings settings;
        change(settings);
        return settings;
    };
    // The throttled row holds just the beginning of its line, because the end time is known only
    // after the service has run; the loop adds it.
    const std::vector<Row> rows = {
        {"dependency unavailable",
         with([](auto& s) { s.Dependency = Sdk::DependencyStatus::UnavailableUpdaterequired; }), true,
         LogSeverity::Error,
         "CloudAnalyticsSystem: Could not initialize system. Dependency status = UnavailableUpdaterequired",
         false},
        {"defaults missing",
         {},
         false,
         LogSeverity::Debug,
         "CloudAnalyticsSystem: Failed to set default remote config.",
         true},
        {"success",
         {},
         true,
         LogSeverity::Debug,
         "CloudAnalyticsSystem: Remote config activated successfully.",
         true},
        {"throttled", with([](auto& s) { s.Fetch = Sdk::FetchOutcome::Throttled; }), true,
         LogSeverity::Warning, "CloudAnalyticsSystem: Remote config fetch throttled until ", true},
        {"error", with([](auto& s) { s.Fetch = Sdk::FetchOutcome::Error; }), true, LogSeverity::Warning,
         "CloudAnalyticsSystem: Remote config fetch failed for unknown reason.", true},
        {"other", with([](auto& s) { s.Fetch = Sdk::FetchOutcome::Other; }), true, LogSeverity::Warning, "",
         true},
        {"pending", with([](auto& s) { s.Fetch = Sdk::FetchOutcome::Pending; }), true, LogSeverity::Debug,
         "CloudAnalyticsSystem: Last remote config fetch call still pending.", true},
        {"an exception", with([](auto& s) { s.FetchError = "the service is unreachable"; }), true,
         LogSeverity::Error, "CloudAnalyticsSystem: Could not initialize system.\nthe service is unreachable",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestSupport::ResetGlobals();
        // Set again after the reset, because the defaults file is looked up below this path.
        Engine::Application::SetContentPath(_content.string());
        if (row.hasDefaults) {
            // Written anew for each row that needs it, since an earlier row may have removed it:
            // the second row deletes the file and the third expects it back.
            WriteDefaults();
        } else {
            std::filesystem::remove(_content / "resources" / "DefaultRemoteConfig.json");
        }
        // The logger is shared by all rows, so a line left from an earlier one could satisfy a
        // later check or spoil the count of zero.
        _logger->Clear();
        CloudAnalyticsPlatform::Configure(row.settings);
        // Each row needs a system of its own, because one that is already initialised returns at
        // once and would not meet the new settings.
        auto system = std::make_shared<CloudAnalyticsSystem>(_logger, 43200, "DefaultRemoteConfig");
        Engine::Task<void> initialize = system->InitializeAsync();
        TestSupport::Await(initialize);  // never fails: the container has nothing to log
        EXPECT_EQ(system->IsInitialized(), row.initialised);
        // An empty line cannot be searched for usefully, so the row for the other outcome asserts
        // instead that no warning was logged at all.
        if (row.line.empty()) {
            EXPECT_EQ(_logger->Count(row.severity), 0u);
        } else {
            EXPECT_TRUE(_logger->Contains(row.severity, row.line));
        }
        // The defaults are set after the dependency check and before the fetch. So the line must
        // be there in the exception row, which ends uninitialised, and must be absent in the first
        // row, although its file exists.
        const bool setDefaults =
            _logger->Contains(LogSeverity::Debug, "Default remote config values are set.");
        EXPECT_EQ(setDefaults,
                  row.hasDefaults && row.settings.Dependency == Sdk::DependencyStatus::Available);
        // Completes the row's prefix with the end time the service reports, converted from Unix
        // milliseconds, so a mistaken unit or a different date format fails here.
        if (row.settings.Fetch == Sdk::FetchOutcome::Throttled) {
            const std::string end =
                Engine::DateTime::FromUnixMilliseconds(CloudAnalyticsPlatform::Info().ThrottledEndTimeMs)
                    .ToString();
            EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, row.line + end)) << end;
        }
        // The name is a C string, so one side is made a std::string; comparing two pointers would
        // not compare the text.
        if (row.name == std::string("defaults missing")) {
            EXPECT_EQ(CallsOf("Fetch"), 1u);  // the fetch still runs
        }
    }
}

TEST_F(CloudAnalyticsSystemTest, ASecondInitialisationReturnsAtOnceWithoutFetching) {
    Initialize();
    ASSERT_TRUE(_system->IsInitialized());
    // The total shows that the second start makes no call of any kind; the count of fetches at the
    // end shows that the first one made exactly one.
    const size_t       calls = CloudAnalyticsPlatform::Calls().size();
    Engine::Task<void> again = _system->InitializeAsync();
    // Completed without a frame being stepped, so a caller that awaits it again does not wait.
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(CloudAnalyticsPlatform::Calls().size(), calls);
    EXPECT_EQ(CallsOf("Fetch"), 1u);
}

TEST_F(CloudAnalyticsSystemTest, ParameterValuesAreSentAsTheirTexts) {
    AnalyticsParameters                                                nested{{"gem", 5}};
    // The expected side is optional because two cases must stay apart: an empty any has the empty
    // text, while an unsupported type has none. The float row expects 0.1, where widening to
    // double first would give 0.10000000149011612. The string and the literal are separate rows
    // because std::any stores the literal as a const char pointer, a different type.
    const std::vector<std::pair<std::any, std::optional<std::string>>> rows = {
        {std::any(3), "3"},
        {std::any(true), "True"},
        {std::any(false), "False"},
        {std::any(1.5), "1.5"},
        {std::any(0.1f), "0.1"},
        {std::any(int64_t{-9000000000}), "-9000000000"},
        {std::any(std::string("text")), "text"},
        {std::any("literal"), "literal"},
        {std::any(), ""},  // a value the caller did not have
        {std::any(nested), R"({"gem":5})"},
        {std::any(std::vector<int>{1}), std::nullopt},  // no text form
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(CloudAnalyticsSystem::ParameterText(value), text) << (text ? *text : "(none)");
    }
    // A locale with a decimal comma changes nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        // Reached only where this locale is installed, as setlocale returns null otherwise;
        // formatting that follows the locale would give 1,5 here.
        EXPECT_EQ(CloudAnalyticsSystem::ParameterText(std::any(1.5)), "1.5");
        // The numeric locale belongs to the whole process, so leaving it set would reach into
        // later tests.
        std::setlocale(LC_NUMERIC, "C");
    }

    // An event with them: in the map's order, a value without text form sent empty with a warning.
    _system->LogEvent("level_up", {{"level", 3}, {"isTutorial", true}, {"odd", std::vector<int>{}}});
    // Asserted rather than expected, because the next check indexes the first event.
    ASSERT_EQ(CloudAnalyticsPlatform::Events().size(), 1u);
    // Sorting by name would put isTutorial before level, so this list also shows that the caller's
    // order is kept.
    EXPECT_EQ(Texts(CloudAnalyticsPlatform::Events()[0]),
              (std::vector<std::pair<std::string, std::string>>{
                  {"level", "3"}, {"isTutorial", "True"}, {"odd", ""}}));
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning, "The parameter 'odd' of the event 'level_up'"));
    // No map: the bare event, whether initialised or not.
    _system->LogEvent("bare", {});
    // Index 1, since the level_up event is still recorded in front of it.
    EXPECT_TRUE(CloudAnalyticsPlatform::Events()[1].Parameters.empty());
}

TEST_F(CloudAnalyticsSystemTest, EveryStandardEventReachesItsCloudEventWithItsParameters) {
    using Texts_ = std::vector<std::pair<std::string, std::string>>;
    // Each field has a different value, so two fields swapped on the way show up in the texts. The
    // rows capture it by reference, which holds because it outlives them.
    const MetaKit::AnalyticsPurchase purchase{"id1", "gems", "sku1", "play", "t1", true, "Shop"};
    // Shared by the four purchase events, which differ in their name alone.
    const Texts_ purchaseTexts = {{"id", "id1"},     {"product", "gems"},     {"sku", "sku1"},
                                  {"store", "play"}, {"transactionId", "t1"}, {"testPurchase", "True"},
                                  {"source", "Shop"}};
    // One standard event: the call to make, the cloud event's name and its parameters in the order
    // they are sent.
    struct Row {
        std::function<void(CloudAnalyticsSystem&)> send;
        std::string                                event;  // empty: nothing is sent
        Texts_                                     parameters;
    };
    // Values the caller does not have are still sent, so the names stay complete: LevelAbandon
    // with level 2 and nothing else gives attemptNum 0, moves 0 and two empty texts. Install and
    // InAppPurchase have no cloud event here and must send nothing.
    const std::vector<Row> rows = {
        {[](auto& s) {
             // AppClosed adds nothing of its own: the caller's entry alone arrives, under the
             // event name logout.
             s.AppClosed({{"map", std::string("map01")}});
         },
         "logout",
         {{"map", "map01"}}},
        {[](auto& s) { s.AppLaunch({}); }, "login", {}},
        {[](auto& s) { s.BannerShown("b", "top", "net"); },
         "banner_show",
         {{"id", "b"}, {"placement", "top"}, {"network", "net"}}},
        {[](auto& s) { s.GameplayDuration(90, 2); },
         "gameplay_duration",
         {{"duration", "90"}, {"sessionCount", "2"}}},
        {[](auto& s) { s.Install(); }, "", {}},
        {[](auto& s) { s.InterstitialShown("i", "day", "net", 4); },
         "interstitial_shown",
         {{"id", "i"}, {"placement", "day"}, {"network", "net"}, {"level", "4"}}},
        {[](auto& s) { s.InAppPurchase({}); }, "", {}},
        {[](auto& s) { s.LevelAbandon(2, std::nullopt, "", std::nullopt, ""); },
         "level_abandon",
         {{"level", "2"}, {"attemptNum", "0"}, {"variant", ""}, {"moves", "0"}, {"levelSessionId", ""}}},
        {[](auto& s) {
             // The one level event with a reward, whose map arrives as JSON text between score and
             // variant. The bare numbers land as level 3, attemptNum 1, score 70 and moves 9.
             s.LevelComplete(3, 1, "", false, 70, {{"gem", 5}}, "a", 9, "s1");
         },
         "level_complete",
         {{"level", "3"},
          {"attemptNum", "1"},
          {"type", ""},
          {"isTutorial", "False"},
          {"score", "70"},
          {"reward", R"({"gem":5})"},
          {"variant", "a"},
          {"moves", "9"},
          {"levelSessionId", "s1"}}},
        {[](auto& s) { s.LevelFail(3, std::nullopt, "t", true, 0, "", std::nullopt, ""); },
         "level_fail",
         {{"level", "3"},
          {"attemptNum", "0"},
          {"type", "t"},
          {"isTutorial", "True"},
          {"score", "0"},
          {"variant", ""},
          {"moves", "0"},
          {"levelSessionId", ""}}},
        {[](auto& s) { s.LevelRestart(1, 2, "v", 3, "s"); },
         "level_restart",
         {{"level", "1"}, {"attemptNum", "2"}, {"variant", "v"}, {"moves", "3"}, {"levelSessionId", "s"}}},
        {[](auto& s) { s.LevelStart(1, std::nullopt, "", false, "", std::nullopt, ""); },
         "level_start",
         {{"level", "1"},
          {"attemptNum", "0"},
          {"type", ""},
          {"isTutorial", "False"},
          {"variant", ""},
          {"moves", "0"},
          {"levelSessionId", ""}}},
        {[](auto& s) { s.PowerUpUsed(5, "magnet", false, "s"); },
         "powerup_activate",
         {{"level", "5"}, {"name", "magnet"}, {"isTutorial", "False"}, {"levelSessionId", "s"}}},
        {[&purchase](auto& s) { s.PurchaseAccepted(purchase); }, "purchase_accepted", purchaseTexts},
        {[&purchase](auto& s) { s.PurchaseCanceled(purchase); }, "purchase_canceled", purchaseTexts},
        {[&purchase](auto& s) { s.PurchaseFailed(purchase); }, "purchase_failed", purchaseTexts},
        {[&purchase](auto& s) { s.PurchaseInitiated(purchase); }, "purchase_initiated", purchaseTexts},
        {[](auto& s) { s.RewardedVideoShown("r", "Energy", "net", 2); },
         "rv_show",
         {{"id", "r"}, {"placement", "Energy"}, {"network", "net"}, {"level", "2"}}},
        {[](auto& s) { s.ScreenViewed("Shop", ""); },
         "screen_viewed",
         {{"screenName", "Shop"}, {"screenBefore", ""}}},
        {[](auto& s) { s.SdkInitialization("ads", "ok", 120); },
         "sdk_initialization",
         {{"name", "ads"}, {"result", "ok"}, {"duration", "120"}}},
        {[](auto& s) { s.SignUp("device"); }, "sign_up", {{"method", "device"}}},
        {[](auto& s) { s.TutorialBegin("MovementTutorial"); },
         "tutorial_begin",
         {{"id", "MovementTutorial"}}},
        {[](auto& s) { s.TutorialEnd("MovementTutorial"); },
         "tutorial_complete",
         {{"id", "MovementTutorial"}}},
        {[](auto& s) { s.TutorialStepCompleted("t", "3"); },
         "tutorial_step_complete",
         {{"id", "t"}, {"stepId", "3"}}},
    };
    for (const Row& row : rows) {
        // All rows share one system and one record, so it is emptied first; otherwise index 0
        // below would still be the first row's event.
        CloudAnalyticsPlatform::ClearCalls();
        row.send(*_system);
        SCOPED_TRACE(row.event.empty() ? "(nothing)" : row.event);
        if (row.event.empty()) {
            EXPECT_TRUE(CloudAnalyticsPlatform::Events().empty());
            // Leaves before the checks that index an event, as this row has none.
            continue;
        }
        // A failure here ends the whole test, so the rows after it do not run; the trace above
        // names the event that caused it.
        ASSERT_EQ(CloudAnalyticsPlatform::Events().size(), 1u);
        EXPECT_EQ(CloudAnalyticsPlatform::Events()[0].Name, row.event);
        EXPECT_EQ(Texts(CloudAnalyticsPlatform::Events()[0]), row.parameters);
    }
}

TEST_F(CloudAnalyticsSystemTest, RemoteValuesAreReadOnceInitialisedAndMissingOnesWarn) {
    // The defaults file already holds "0" for this key, but before initialisation the answer is
    // empty and a warning tells why.
    EXPECT_EQ(_system->GetRemoteConfigValue("MinBuildNumber"), "");
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Warning,
        "CloudAnalyticsSystem: System must be initialized before using GetRemoteConfigValue."));
    Sdk::CloudAnalyticsSettings settings;
    // Differs from the default "0", so reading "4" later proves that the fetched value wins over
    // the file's.
    settings.ServerValues.Set("MinBuildNumber", "4");
    // Has to come before Initialize, because the fetch that picks up the server values runs during
    // the start.
    CloudAnalyticsPlatform::Configure(settings);
    Initialize();
    EXPECT_EQ(_system->GetRemoteConfigValue("MinBuildNumber"), "4");  // fetched and active
    // The file has spaces after its colons and commas and the result has none: the object is
    // written out again as compact JSON, not copied from the file.
    EXPECT_EQ(_system->GetRemoteConfigValue("AdsConfig"),
              R"({"data":{"interval":180},"enable":true})");  // a default
    // A missing key gives the same empty text as a call before initialisation, so only the warning
    // tells a caller which of the two happened.
    EXPECT_EQ(_system->GetRemoteConfigValue("Nope"), "");
    EXPECT_TRUE(_logger->Contains(LogSeverity::Warning,
                                  "CloudAnalyticsSystem: Does not contain a value for key 'Nope'."));
}

TEST_F(CloudAnalyticsSystemTest, TheUserPropertiesAndCrashReportsReachTheService) {
    const auto user = std::make_shared<FixedUser>("user-7");
    // Analytics and crash reports keep separate user ids, so both have to be set.
    _system->SetUser(user);
    _system->SetCrashLogUser(user);
    _system->SetUserProperty("build_number", "1");
    _system->SendException(std::make_exception_ptr(Engine::InvalidOperationException("broken settings")));
    _system->SendLog("a line");
    // Null clears the analytics user alone; the crash user set above stays user-7.
    _system->SetUser(nullptr);
    EXPECT_EQ(CloudAnalyticsPlatform::UserId(), "");
    EXPECT_EQ(CloudAnalyticsPlatform::CrashUserId(), "user-7");
    EXPECT_EQ(CloudAnalyticsPlatform::UserProperties().Get("build_number"), "1");
    ASSERT_EQ(CloudAnalyticsPlatform::Exceptions().size(), 1u);
    // Looks for the message only, so the report may carry further text around it.
    EXPECT_NE(CloudAnalyticsPlatform::Exceptions()[0].find("broken settings"), std::string::npos);
    EXPECT_EQ(CloudAnalyticsPlatform::LogLines(), std::vector<std::string>{"a line"});
    // Also confirms that everything above reached the service without a start.
    EXPECT_EQ(_system->ToString(),
              "IsInitialized: False, Name: CloudAnalyticsSystem, RemoteConfigFilename: DefaultRemoteConfig");
    // A second argument of -1 is refused by the constructor itself, so such a system cannot be
    // built and fail later at its fetch.
    EXPECT_THROW(CloudAnalyticsSystem(_logger, -1, "DefaultRemoteConfig"),
                 Engine::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace CloudAnalyticsSystemTests
