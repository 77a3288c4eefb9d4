#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Sdk::SignInStatus;
using Sdk::StoreGamesPlatform;

class StoreGamesPlatformTest : public TestSupport::EngineFixture {
protected:
    // Signs in and steps until the status arrives.
    static std::optional<SignInStatus> SignIn() {
        std::optional<SignInStatus> answer;
        StoreGamesPlatform::Authenticate([&answer](SignInStatus status) { answer = status; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        StepFrames(1);
        return answer;
    }

    static std::optional<std::string> RequestCode() {
        std::optional<std::string> answer;
        StoreGamesPlatform::RequestServerSideAccess(
            false, [&answer](std::string code) { answer = std::move(code); });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        StepFrames(1);
        return answer;
    }
};

TEST_F(StoreGamesPlatformTest, SignsInOrFailsAsItIsSet) {
    for (const SignInStatus status : {SignInStatus::Canceled, SignInStatus::InternalError,
                                      SignInStatus::NetworkError, SignInStatus::Success}) {
        StoreGamesPlatform::Reset();
        StoreGamesPlatform::SetSignInResult(status);
        StoreGamesPlatform::Activate();
        EXPECT_EQ(SignIn(), status);
        EXPECT_EQ(StoreGamesPlatform::IsAuthenticated(), status == SignInStatus::Success) << ToString(status);
    }
    // A failed setting later signs the player out.
    StoreGamesPlatform::SetSignInResult(SignInStatus::Canceled);
    EXPECT_FALSE(StoreGamesPlatform::IsAuthenticated());
}

TEST_F(StoreGamesPlatformTest, BeforeActivationNothingSignsIn) {
    EXPECT_EQ(SignIn(), SignInStatus::InternalError);
    EXPECT_FALSE(StoreGamesPlatform::IsAuthenticated());
    EXPECT_EQ(RequestCode(), "");
}

TEST_F(StoreGamesPlatformTest, EachCodeIsFreshNamesThePlayerAndIsRedeemedOnce) {
    StoreGamesPlatform::Configure({SignInStatus::Success, "gp-42"});
    StoreGamesPlatform::Activate();
    EXPECT_EQ(RequestCode(), "") << "no code before the sign-in";
    ASSERT_EQ(SignIn(), SignInStatus::Success);

    const std::optional<std::string> first = RequestCode();
    const std::optional<std::string> second = RequestCode();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->rfind("gp-42:", 0), 0u);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(StoreGamesPlatform::CodesIssued(), 2);

    EXPECT_EQ(StoreGamesPlatform::RedeemServerCode(*second), "gp-42");
    EXPECT_EQ(StoreGamesPlatform::RedeemServerCode(*second), std::nullopt) << "one-time";
    EXPECT_EQ(StoreGamesPlatform::RedeemServerCode("gp-42:99"), std::nullopt) << "never issued";
    EXPECT_EQ(StoreGamesPlatform::RedeemServerCode(*first), "gp-42");
}

TEST_F(StoreGamesPlatformTest, RecordsWhatItIsAskedWithoutTheCodes) {
    TestSupport::TempFolder folder("storegames");
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    StoreGamesPlatform::Activate();
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    const std::optional<std::string> code = RequestCode();
    ASSERT_TRUE(code && !code->empty());

    const std::vector<Sdk::StoreGamesCall>& calls = StoreGamesPlatform::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Operation, "Activate");
    EXPECT_EQ(calls[1].Operation, "Authenticate");
    EXPECT_EQ(calls[1].Detail, "Success");
    EXPECT_EQ(calls[2].Operation, "RequestServerSideAccess");
    EXPECT_EQ(calls[2].Detail, "forceRefresh=False");

    std::ifstream            file(folder.Path() / StoreGamesPlatform::RecordFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        EXPECT_EQ(line.find(*code), std::string::npos) << line;
        lines.push_back(nlohmann::json::parse(line).at("operation").get<std::string>());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Activate", "Authenticate", "RequestServerSideAccess"}));

    StoreGamesPlatform::ClearCalls();
    EXPECT_TRUE(StoreGamesPlatform::Calls().empty());
}

TEST_F(StoreGamesPlatformTest, APlayerIdMustLeadAServerCode) {
    for (const char* id : {"", "gp:42"}) {
        EXPECT_THROW(StoreGamesPlatform::Configure({SignInStatus::Success, id}), Engine::ArgumentException)
            << id;
    }
    EXPECT_EQ(StoreGamesPlatform::Settings().PlayerId, "store-games-player")
        << "a refused setting changes nothing";
}

TEST_F(StoreGamesPlatformTest, StatusNamesReadBackAsTheirStatus) {
    for (const SignInStatus status : {SignInStatus::Success, SignInStatus::Canceled,
                                      SignInStatus::InternalError, SignInStatus::NetworkError}) {
        EXPECT_EQ(Sdk::ParseSignInStatus(Sdk::ToString(status)), status);
    }
    EXPECT_EQ(Sdk::ParseSignInStatus("canceled"), std::nullopt);
    EXPECT_EQ(Sdk::ParseSignInStatus(""), std::nullopt);
}

}  // namespace

namespace {

using Sdk::GameCenterSignature;
using Sdk::StoreGamesPlatform;

TEST(StoreGamesGameCentreTest, OnlyAnIdentityTheServiceSignedVerifiesUnchanged) {
    StoreGamesPlatform::Reset();
    const GameCenterSignature first = StoreGamesPlatform::SignGameCenterIdentity("com.quorvella.arcade", 100);
    const GameCenterSignature second =
        StoreGamesPlatform::SignGameCenterIdentity("com.quorvella.arcade", 100);
    EXPECT_NE(first.Signature, second.Signature) << "a fresh signature each time";
    EXPECT_NE(first.Salt, second.Salt);
    EXPECT_TRUE(StoreGamesPlatform::VerifyGameCenterIdentity("com.quorvella.arcade", first));
    EXPECT_TRUE(StoreGamesPlatform::VerifyGameCenterIdentity("com.quorvella.arcade", second));
    EXPECT_FALSE(StoreGamesPlatform::VerifyGameCenterIdentity("com.other.game", first));
    const auto spoiled = [&first](auto change) {
        GameCenterSignature copy = first;
        change(copy);
        return StoreGamesPlatform::VerifyGameCenterIdentity("com.quorvella.arcade", copy);
    };
    EXPECT_FALSE(spoiled([](GameCenterSignature& s) { s.PlayerId = "someone-else"; }));
    EXPECT_FALSE(spoiled([](GameCenterSignature& s) { s.Signature = "forged"; }));
    EXPECT_FALSE(spoiled([](GameCenterSignature& s) { s.Salt = "00"; }));
    EXPECT_FALSE(spoiled([](GameCenterSignature& s) { s.TimestampSeconds = 101; }));
    EXPECT_FALSE(spoiled([](GameCenterSignature& s) { s.PublicKeyUrl = "https://evil.example/key"; }));
    EXPECT_FALSE(spoiled([](GameCenterSignature& s) { s.Signature.clear(); }));
    StoreGamesPlatform::Reset();
    EXPECT_FALSE(StoreGamesPlatform::VerifyGameCenterIdentity("com.quorvella.arcade", first));
}

}  // namespace
