/*
 * Boots the coordinator with an attribution token in its configuration and checks which identity
 * and properties reach the cloud analytics, the attribution service and the live-ops service.
 * SetUp writes that configuration, so it has to be in place before a test calls Boot. The tests
 * then read back what the services recorded: after a full start, after a start with the backend
 * offline, and after an empty advertising id.
 */
#include "foundation/startup/GameCoordinator.h"
#include "platform/backend/services/liveops/LiveOpsService.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "services/AttributionSystem.h"
#include "services/CloudAnalyticsSystem.h"
#include "tests/foundation/startup/StartupFixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace StartupTests {
namespace {

using QuorVella::GameCoordinator;
using Sdk::AttributionPlatform;
using Sdk::CloudAnalyticsPlatform;

// The same constant is written into the configuration and searched for in the records, so it must
// be a text that nothing else would hold by chance.
constexpr const char* AttributionToken = "fixtur3tokn7";

// A start-up whose active environment has an attribution app token, as the shipped one does.
class AnalyticsIdentityTest : public StartupFixture {
protected:
    void SetUp() override {
        // The base goes first, so that the asset written below is the last one and the one Boot
        // finds.
        StartupFixture::SetUp();
        const std::string environment = fmt::format(
            R"({{"Scheme": "http", "Host": "127.0.0.1", "Port": 7350, "Key": "{}", "LiveOpsHost": "{}",
                "LiveOpsPort": 443, "LiveOpsApiKey": "{}", "AttributionAppTokenAndroid": "{}"}})",
            ServerKey, LiveOpsHost, LiveOpsKey, AttributionToken);
        // One environment object fills all three slots through the repeated {0}, so the token is
        // there whichever of them is active. It goes in as an argument, so its own braces are not
        // parsed as format fields again; only the literal text doubles them.
        WriteContent("resources/ResourcesData.json",
                     ResourcesAsset(fmt::format(R"({{"ActiveEnvironment": 2, "_dev": {0}, "_qa": {0},
                "_production": {0}, "ClientVersion": "2.3.4", "BuildNumber": 57}})",
                                                environment)));
    }

    // A property that was not set gives nullopt and one set to "" gives an empty string, so a test
    // can tell the two apart.
    static std::optional<std::string> CloudProperty(const std::string& name) {
        const std::string* value = CloudAnalyticsPlatform::UserProperties().Find(name);
        return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
    }

    // The properties are a plain list of pairs, so this is a linear search, and the first entry
    // wins if a key occurs twice.
    static std::optional<std::string> Find(const Backend::LiveOpsService::Properties& properties,
                                           const std::string&                         name) {
        const auto it = std::find_if(properties.begin(), properties.end(),
                                     [&name](const auto& entry) { return entry.first == name; });
        return it != properties.end() ? std::optional<std::string>(it->second) : std::nullopt;
    }
};

TEST_F(AnalyticsIdentityTest, BothServicesKnowThePlayerAndTheStartsPropertiesAndTheTokenIsNeverShown) {
    GameCoordinator* const coordinator = Boot();
    ASSERT_NE(coordinator, nullptr);
    // The ownership properties checked below are set during the completion steps, so nothing after
    // this line makes sense if they stopped early.
    ASSERT_TRUE(coordinator->CompletionStepsDone());
    const std::string user = UserOf(*coordinator);
    // With an empty user the comparisons below could hold although no service was given an id.
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(coordinator->GetSystem<QuorVella::CloudAnalyticsSystem>()->IsInitialized());
    const auto attribution = coordinator->GetSystem<QuorVella::AttributionSystem>();
    ASSERT_TRUE(attribution->IsInitialized());

    // The user, in the analytics, the crash reports and every attribution callback.
    EXPECT_EQ(CloudAnalyticsPlatform::UserId(), user);
    EXPECT_EQ(CloudAnalyticsPlatform::CrashUserId(), user);
    ASSERT_TRUE(AttributionPlatform::IsStarted());
    EXPECT_EQ(AttributionPlatform::StartedConfig()->ExternalDeviceId, user);
    EXPECT_EQ(AttributionPlatform::StartedConfig()->AppToken, AttributionToken);
    EXPECT_EQ(AttributionPlatform::StartedConfig()->Environment, Sdk::AttributionEnvironment::Sandbox);
    EXPECT_EQ(AttributionPlatform::GlobalCallbackParameters().Get("user_id"), user);

    // The start's cloud properties, and the two ids in both services.
    const std::string installationId =
        CloudProperty(GameCoordinator::CloudInstallationIdCloudKey).value_or("");
    // An absent property became "" above and fails here with size 0. The live-ops copy is compared
    // with this same value later.
    EXPECT_EQ(installationId.size(), 22u);
    EXPECT_EQ(CloudProperty("build_number"), "57");
    EXPECT_EQ(CloudProperty("no_ads_owned"), "False");
    EXPECT_EQ(CloudProperty("robot_owned"), "False");
    const std::string adId = *AttributionPlatform::Settings().AdId;
    EXPECT_EQ(CloudProperty(GameCoordinator::AttributionIdCloudKey), adId);
    // The next lines read what the live-ops service received, not what the client sent, so calls
    // still under way have to finish first.
    SettleBackendCalls();
    const auto liveOps = _liveOps->PropertiesOf(user);
    ASSERT_TRUE(liveOps.has_value());
    EXPECT_EQ(Find(liveOps->Custom, GameCoordinator::CloudInstallationIdLiveOpsKey), installationId);
    EXPECT_EQ(Find(liveOps->Custom, GameCoordinator::AttributionIdLiveOpsKey), adId);
    EXPECT_EQ(Find(liveOps->Custom, "noAdsOwned"), "False");
    // The id came a pass after the live-ops sign-in asked for it, so the sign-in went without it.
    EXPECT_EQ(Find(liveOps->Default, GameCoordinator::AdMeasurementPartnerIdKey), std::nullopt);

    // The token reaches the service and nothing else: no record, text or log line holds it.
    for (const auto& call : AttributionPlatform::Calls()) {
        // Only the operation is printed on a failure, which names the call without repeating its
        // detail.
        EXPECT_EQ(call.Detail.find(AttributionToken), std::string::npos) << call.Operation;
    }
    for (const auto& call : CloudAnalyticsPlatform::Calls()) {
        EXPECT_EQ(call.Detail.find(AttributionToken), std::string::npos) << call.Operation;
    }
    EXPECT_EQ(attribution->ToString().find(AttributionToken), std::string::npos);
    EXPECT_FALSE(_log.Contains(AttributionToken));
}

// The backend goes offline before Boot, so the start has no user to give to the attribution
// service. Properties set before that step show how far the walk got, and absent ones show where
// it ended.
TEST_F(AnalyticsIdentityTest, WithoutABackendSessionTheCompletionStepsEndAtTheAttributionUser) {
    _transport->SetOffline(true);
    GameCoordinator* const coordinator = Boot();
    ASSERT_NE(coordinator, nullptr);
    // These extra frames give late results time to arrive; without them the checks for absent
    // properties could pass merely by looking too early.
    StepFrames(30);
    EXPECT_TRUE(UserOf(*coordinator).empty());
    EXPECT_FALSE(coordinator->CompletionStepsDone());
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Exception, "the backend system is not signed in"));
    // The steps before it ran; none after it did (the advertising id would have come in by now).
    EXPECT_EQ(CloudProperty("build_number"), "57");
    EXPECT_TRUE(CloudProperty(GameCoordinator::CloudInstallationIdCloudKey).has_value());
    EXPECT_FALSE(CloudProperty("no_ads_owned").has_value());
    EXPECT_FALSE(CloudProperty(GameCoordinator::AttributionIdCloudKey).has_value());
    EXPECT_TRUE(AttributionPlatform::GlobalCallbackParameters().IsEmpty());
}

TEST_F(AnalyticsIdentityTest, AnEmptyAdvertisingIdSetsNothing) {
    GameCoordinator* const coordinator = Boot();
    ASSERT_NE(coordinator, nullptr);
    // Boot made analytics calls of its own. Dropping them leaves an empty list, so a call found
    // below can only have come after the empty id was set.
    CloudAnalyticsPlatform::ClearCalls();
    coordinator->SetAttributionAdId("");
    StepFrames(5);
    EXPECT_TRUE(CloudAnalyticsPlatform::Calls().empty());
}

}  // namespace
}  // namespace StartupTests
