/*
 * Checks the attribution system against a simulated AttributionPlatform: what a start hands over,
 * what works before it, and what stays silent in the editor. Make builds each system around the
 * fixture's logger, and the tests compare the calls the platform recorded with the lines that were
 * logged. Whether a callback runs at once or a frame later depends on the start having happened,
 * so the tests step frames by hand.
 */
#include "platform/engine/Application.h"
#include "platform/kit/core/IUserSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "services/AttributionSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace AttributionSystemTests {
namespace {

using MetaKit::LogSeverity;
using QuorVella::AttributionSystem;
using Sdk::AttributionPlatform;

// Handed to each system by Make and searched for in the system's text, so it must not be a string
// that could turn up there by chance.
constexpr const char* Token = "tok3nsecret9";

class FixedUser final : public MetaKit::IUserSystem {
public:
    explicit FixedUser(std::string id) : _id(std::move(id)) {}
    std::string UserId() const override { return _id; }

private:
    std::string _id;
};

class AttributionSystemTest : public TestSupport::EngineFixture {
protected:
    // The closing true is read back in the first test as LaunchDeferredDeeplink, and the two flags
    // before it as false.
    std::shared_ptr<AttributionSystem> Make(std::string userId = "user-1") {
        return std::make_shared<AttributionSystem>(std::make_shared<FixedUser>(std::move(userId)), _logger,
                                                   Token, Sdk::AttributionEnvironment::Sandbox,
                                                   Sdk::AttributionLogLevel::Info, false, false, true);
    }

    // Every line the system logged, joined, to look for the token in.
    std::string AllLogged() const {
        // Serves as the failure message of the editor test, so an unexpected entry shows its text.
        std::string text;
        for (const auto& entry : _logger->Entries()) {
            text += entry.message + "\n";
        }
        return text;
    }

    std::shared_ptr<MetaKit::MemoryLogger> _logger = std::make_shared<MetaKit::MemoryLogger>();
};

TEST_F(AttributionSystemTest, InitialisationStartsTheServiceForTheUserOnce) {
    const auto system = Make();
    TestSupport::Await(system->InitializeAsync());
    ASSERT_TRUE(system->IsInitialized());
    // The start has to be asserted, since the next line dereferences the started config.
    ASSERT_TRUE(AttributionPlatform::IsStarted());
    const Sdk::AttributionConfig& config = *AttributionPlatform::StartedConfig();
    EXPECT_EQ(config.AppToken, Token);
    EXPECT_EQ(config.ExternalDeviceId, "user-1");
    EXPECT_EQ(config.Environment, Sdk::AttributionEnvironment::Sandbox);
    EXPECT_FALSE(config.AllowSuppressLogLevel);
    EXPECT_FALSE(config.SendInBackground);
    EXPECT_TRUE(config.LaunchDeferredDeeplink);
    EXPECT_EQ(AttributionPlatform::GlobalCallbackParameters().Get("user_id"), "user-1");

    // Comparing with the count taken here, not with a fixed number, keeps the check valid however
    // many calls one start makes.
    const size_t calls = AttributionPlatform::Calls().size();
    TestSupport::Await(system->InitializeAsync());
    EXPECT_EQ(AttributionPlatform::Calls().size(), calls);

    // The advertising id comes from the service, a pass later.
    std::optional<std::string> adId;
    system->GetAdID([&adId](std::string id) { adId = std::move(id); });
    // The optional tells a callback that has not run from one that delivered an empty id; here it
    // must still be unset, as no frame has passed.
    EXPECT_FALSE(adId.has_value());
    StepFrames(1);
    EXPECT_EQ(adId, AttributionPlatform::Settings().AdId);

    // The system's text and its log never show the token.
    EXPECT_EQ(
        system->ToString().rfind("IsInitialized: True, Name: AttributionSystem, AttributionConfig: AppToken: "
                                 "********, Environment: Sandbox",
                                 0),
        0u);
    // The check above pins only the beginning, since rfind from position 0 can match nowhere else;
    // this one covers the whole text.
    EXPECT_EQ(system->ToString().find(Token), std::string::npos);
}

TEST_F(AttributionSystemTest, AnEmptyUserIdIsAnErrorAndTheServiceStillStarts) {
    const auto system = Make("");
    TestSupport::Await(system->InitializeAsync());
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Error,
        "AttributionSystem: Cannot add session callback parameter, Key or value is missing."));
    EXPECT_TRUE(system->IsInitialized());
    ASSERT_TRUE(AttributionPlatform::IsStarted());
    EXPECT_EQ(AttributionPlatform::StartedConfig()->ExternalDeviceId, "");
    // The refused parameter is the user id entry that a start otherwise adds. The error stops just
    // that entry: the config was still passed on, with the empty id as device id.
    EXPECT_TRUE(AttributionPlatform::GlobalCallbackParameters().IsEmpty());
}

TEST_F(AttributionSystemTest, BeforeInitialisationTheAdvertisingIdIsEmptyAtOnceAndEventsStillGo) {
    const auto                 system = Make();
    std::optional<std::string> adId;
    system->GetAdID([&adId](std::string id) { adId = std::move(id); });
    // No frame was stepped, so the callback ran inside the call, unlike after a start, where the
    // id arrives a pass later.
    EXPECT_EQ(adId, "");
    system->GetAdID(nullptr);  // nobody to tell: nothing happens

    // An event without a value is dropped with an error, before anything reaches the service.
    system->TrackEvent(std::nullopt);
    EXPECT_TRUE(_logger->Contains(LogSeverity::Error, "AttributionSystem: Missing event to track."));
    EXPECT_TRUE(AttributionPlatform::Events().empty());
    system->TrackEvent(Sdk::AttributionEvent{.EventToken = "k2l9xq"});  // the flag is not consulted
    system->TrackAdRevenue({.Source = "mediation", .Revenue = 0.01, .Currency = "USD"});
    EXPECT_EQ(AttributionPlatform::Events().size(), 1u);
    EXPECT_EQ(AttributionPlatform::AdRevenues().size(), 1u);
    // One event and one ad revenue make two, so neither the GetAdID calls nor the missing event
    // left a trace at the service.
    EXPECT_TRUE(AttributionPlatform::Calls().size() == 2u);
}

TEST_F(AttributionSystemTest, TrackingAuthorizationIsForTheOtherPlatform) {
    const auto system = Make();
    bool       called = false;
    system->RequestAppTrackingAuthorization([&called](int) { called = true; });
    EXPECT_EQ(system->GetAppTrackingAuthorizationStatus(), -1);
    // The frames give a late answer the chance to arrive; checking right after the call would miss
    // one that is delivered by a later pass.
    StepFrames(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Warning,
        "AttributionSystem: Requesting tracking authorization is only supported for iOS platform."));
    EXPECT_TRUE(_logger->Contains(
        LogSeverity::Warning,
        "AttributionSystem: App tracking authorization status is only supported for iOS platform."));
}

TEST_F(AttributionSystemTest, InTheEditorNothingIsSentOrLogged) {
    Engine::Application::SetIsEditor(true);
    // The empty user id is chosen on purpose: outside the editor it logs an error at the start, so
    // the empty log below shows that the editor stops the start before that point.
    const auto system = Make("");
    TestSupport::Await(system->InitializeAsync());
    EXPECT_FALSE(system->IsInitialized());
    std::optional<std::string> adId;
    system->GetAdID([&adId](std::string id) { adId = std::move(id); });
    // The callback is still answered, at once and with an empty id, so a caller in the editor is
    // not left waiting.
    EXPECT_EQ(adId, "");
    system->AddGlobalCallbackParameter("user_id", "");
    system->AddGlobalCallbackParameter("user_id", "user-1");
    system->TrackEvent(std::nullopt);
    // This event and the revenue after it are valid and would be sent outside the editor even
    // without a start, so their absence below is due to the editor alone.
    system->TrackEvent(Sdk::AttributionEvent{.EventToken = "k2l9xq"});
    system->TrackAdRevenue({.Source = "mediation", .Revenue = 0.01, .Currency = "USD"});
    system->RequestAppTrackingAuthorization(nullptr);
    EXPECT_EQ(system->GetAppTrackingAuthorizationStatus(), -1);
    EXPECT_TRUE(AttributionPlatform::Calls().empty());
    EXPECT_TRUE(_logger->Entries().empty()) << AllLogged();

    // The setter is for tests; the reset between tests clears it.
    Engine::Application::ResetForTests();
    EXPECT_FALSE(Engine::Application::isEditor());
}

}  // namespace
}  // namespace AttributionSystemTests
