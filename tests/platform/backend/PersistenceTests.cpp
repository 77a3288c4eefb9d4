/*
 * Opens two servers on one database file and checks that the second finds the account, stored
 * object and session that the first one wrote. The first is dropped after the second has opened,
 * and the checks then go through the second alone.
 */
#include "platform/backend/BackendServer.h"
#include "tests/platform/backend/ServerTestSupport.h"

#include <filesystem>

namespace BackendTests {
namespace {

using Backend::Status;

class BackendPersistenceTest : public ServerFixture {
protected:
    std::string DatabaseFile() const {
        // The path is the same on each call within a test, which is what makes both servers share
        // one file.
        return Backend::BackendServer::DatabaseFileIn((_content / "data").string());
    }
};

// What a second run of the game finds: a new server on the same file, the first one gone or not.
TEST_F(BackendPersistenceTest, ASecondServerOnTheSameFileSeesTheFirstOnesAccountsStorageAndSessions) {
    auto first = std::make_shared<Backend::BackendServer>(Backend::ServerOptions{DatabaseFile()});
    const std::string token = SignIn(*first, "device-1");
    const std::string userId = Call(*first, Ops::AccountGet, token).body["user"]["id"];
    ASSERT_EQ(
        Call(*first, Ops::StorageWrite, token,
             {{"objects", {{{"collection", "Player_Data"}, {"key", "player"}, {"value", R"({"a":1})"}}}}})
            .status,
        Status::Ok);
    const std::string username = Call(*first, Ops::AccountGet, token).body["user"]["username"];

    // Opened while the first server is still alive, so its data must already be readable from the
    // file without a shutdown.
    auto second = std::make_shared<Backend::BackendServer>(Backend::ServerOptions{DatabaseFile()});
    first.reset();

    EXPECT_TRUE(std::filesystem::exists(DatabaseFile()));
    // The token was issued by the first server, so this also shows that sessions carry over.
    EXPECT_EQ(Call(*second, Ops::AccountGet, token).body["user"]["username"], username);
    const Answer signIn = Call(*second, Ops::AuthenticateDevice, Key, {{"id", "device-1"}, {"create", true}});
    // create is true, so a lost account would be made anew and reported as created; false means
    // the stored one was found.
    EXPECT_FALSE(signIn.body["created"].get<bool>());
    // Reads with the new session's token what the old session wrote: ownership goes with the user
    // id, not with the session.
    const Answer read =
        Call(*second, Ops::StorageRead, signIn.body["token"],
             {{"object_ids", {{{"collection", "Player_Data"}, {"key", "player"}, {"user_id", userId}}}}});
    // Asserted before element 0 is read, which an empty list would not have.
    ASSERT_EQ(read.body["objects"].size(), 1u);
    EXPECT_EQ(read.body["objects"][0]["value"], R"({"a":1})");
}

}  // namespace
}  // namespace BackendTests
