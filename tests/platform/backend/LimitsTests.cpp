/*
 * Checks what the server keeps on disk and what it refuses: hashed session tokens, the mode of the
 * database file, bounds on storage and account fields, logout of another user's session, and Game
 * Center identities. The tests about the file start their own server in a temporary folder and
 * open the same database directly through SQLite, so they see the stored rows and not the server's
 * answers. The others use the fixture's server and follow refusals with reads that show the state
 * is unchanged.
 */
#include "platform/backend/Database.h"
#include "platform/backend/Sha256.h"
#include "platform/backend/StorageService.h"
#include "tests/platform/backend/ServerTestSupport.h"
#include "tests/support/TempFolder.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace BackendTests {
namespace {

using Backend::Status;

class BackendLimitsTest : public ServerFixture {
protected:
    // Wraps one object in the list that the operation expects, so a status belongs to that object
    // alone.
    Answer Write(const std::string& token, const json& object) {
        return Call(Ops::StorageWrite, token, {{"objects", json::array({object})}});
    }
};

TEST_F(BackendLimitsTest, ShaMatchesTheStandardsVectors) {
    EXPECT_EQ(Backend::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Backend::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This message is 56 bytes long. The padding byte and the 8-byte length make it 65, one more
    // than a 64-byte block, so the padding runs into a second block.
    EXPECT_EQ(Backend::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000 bytes fill 15 blocks of 64 (960 bytes) and leave 40, which covers input that spans many
    // blocks.
    EXPECT_EQ(Backend::Sha256Hex(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST_F(BackendLimitsTest, TheDatabaseHoldsOnlyHashesOfTheTokensAndIsOwnerOnly) {
    TestSupport::TempFolder folder("backend-limits");
    Backend::ServerOptions  options;
    options.DatabasePath = Backend::BackendServer::DatabaseFileIn(folder.Path().string());
    auto              server = std::make_shared<Backend::BackendServer>(options);
    const std::string token = SignIn(*server, "device-1");
    // The inner call signs the device in a second time for a refresh token, and the outer one
    // spends it. The first token must outlive both, as the next check shows.
    const Answer      refreshed =
        Call(*server, Ops::SessionRefresh, Key,
             {{"refresh_token",
               Call(*server, Ops::AuthenticateDevice, Key, {{"id", "device-1"}}).body["refresh_token"]}});
    ASSERT_EQ(refreshed.status, Status::Ok);
    EXPECT_EQ(Call(*server, Ops::AccountGet, token).status, Status::Ok) << "compared by hash";

    // A second connection to the file, read-only by default in SQLiteCpp, while the server still
    // has it open.
    SQLite::Database  raw(options.DatabasePath);
    SQLite::Statement rows(raw, "SELECT token, refresh_token FROM sessions");
    int               count = 0;
    while (rows.executeStep()) {
        ++count;
        for (int column = 0; column < 2; ++column) {
            const std::string stored = rows.getColumn(column).getString();
            // SHA-256 gives 32 bytes, which is 64 hex digits. A token itself contains dots, so a
            // dot in either column would mean it was stored as it is.
            EXPECT_EQ(stored.size(), 64u) << stored;
            EXPECT_EQ(stored.find('.'), std::string::npos) << "a token in the clear: " << stored;
        }
    }
    // Without this the test would pass on an empty table, as the loop would check nothing.
    EXPECT_GE(count, 2);
    struct stat status {};
    ASSERT_EQ(::stat(options.DatabasePath.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode. 0600 is read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(BackendLimitsTest, TokensKeptInTheClearByAnOlderBuildAreHashedAndStillWork) {
    TestSupport::TempFolder folder("backend-old-tokens");
    Backend::ServerOptions  options;
    options.DatabasePath = Backend::BackendServer::DatabaseFileIn(folder.Path().string());
    std::string token;
    {
        // The scope closes this server and the raw connection before the next server starts, so
        // that one meets the altered file when it opens it.
        auto server = std::make_shared<Backend::BackendServer>(options);
        token = SignIn(*server, "device-1");
        // What an earlier build stored: the token itself.
        SQLite::Database raw(options.DatabasePath, SQLite::OPEN_READWRITE);
        // There is no WHERE, but the one sign-in above made the only session. The refresh_token
        // column is left as the server wrote it.
        raw.exec("UPDATE sessions SET token = '" + token + "'");
        ::chmod(options.DatabasePath.c_str(), 0644);
    }
    auto server = std::make_shared<Backend::BackendServer>(options);
    // The client still holds the plain token, so the server must have replaced the stored one with
    // a hash that matches it.
    EXPECT_EQ(Call(*server, Ops::AccountGet, token).status, Status::Ok);
    SQLite::Database raw(options.DatabasePath);
    EXPECT_EQ(raw.execAndGet("SELECT COUNT(*) FROM sessions WHERE instr(token, '.') > 0").getInt(), 0);
    struct stat status {};
    ASSERT_EQ(::stat(options.DatabasePath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "an older file is narrowed to its owner";
}

TEST_F(BackendLimitsTest, LogoutEndsOnlyTheCallersOwnSessions) {
    const std::string mine = SignIn("device-1");
    const std::string theirs = SignIn("device-2");
    // The caller's own session is valid, so the refusal is about whose token is named in the body.
    const Answer      refused = Call(Ops::SessionLogout, mine, {{"token", theirs}});
    EXPECT_EQ(refused.status, Status::Forbidden);
    EXPECT_EQ(Call(Ops::AccountGet, theirs).status, Status::Ok) << "their session lives";
    EXPECT_EQ(Call(Ops::SessionLogout, mine, {{"token", mine}}).status, Status::Ok);
    EXPECT_EQ(Call(Ops::AccountGet, mine).status, Status::Unauthorized);
}

TEST_F(BackendLimitsTest, OversizedOrMalformedStorageAndAccountFieldsAreRefusedAndChangeNothing) {
    const std::string token = SignIn("device-1");
    const std::string user = UserIdOf(token);
    const json        good = {{"collection", "c"}, {"key", "k"}, {"value", "{}"}};
    struct Case {
        const char* name;
        json        object;
    };
    // Each case spoils one field of an otherwise good object. The numbers would look valid if cut
    // to a narrower type: 4294967298 is 2^32 + 2 and would become 2, 18446744073709551615 is 2^64
    // - 1 and would become -1, and -4294967295 would become 1. The key passes its length, 3,
    // because a plain C string would end at the NUL. 32 << 20 is 33,554,432 characters.
    const std::vector<Case> cases = {
        {"read permission past 32 bits",
         {{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permission_read", 4294967298}}},
        {"read permission past 64 bits",
         {{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permission_read", 18446744073709551615u}}},
        {"write permission negative",
         {{"collection", "c"}, {"key", "k"}, {"value", "{}"}, {"permission_write", -4294967295}}},
        {"key with NUL", {{"collection", "c"}, {"key", std::string("k\0x", 3)}, {"value", "{}"}}},
        {"collection with a control character", {{"collection", "c\n"}, {"key", "k"}, {"value", "{}"}}},
        {"value of 32 MB",
         {{"collection", "c"}, {"key", "k"}, {"value", R"({"a":")" + std::string(32 << 20, 'x') + R"("})"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Write(token, c.object).status, Status::BadRequest) << c.name;
    }
    EXPECT_TRUE(_server->Storage().ListOwned(user).empty());
    // The same shape with plain values is accepted, so the refusals above come from the one field
    // that each case changed.
    EXPECT_EQ(Write(token, good).status, Status::Ok);

    // One field per call, each with 1 << 20 = 1,048,576 characters, so that a limit missing on one
    // field is not hidden by another's.
    for (const char* field : {"display_name", "avatar_url", "lang_tag", "location", "timezone"}) {
        EXPECT_EQ(Call(Ops::AccountUpdate, token, {{field, std::string(1 << 20, 'n')}}).status,
                  Status::BadRequest)
            << field;
    }
    EXPECT_EQ(Call(Ops::AccountGet, token).body["user"]["display_name"], "");
    EXPECT_EQ(Call(Ops::AccountUpdate, token, {{"display_name", "Ada"}}).status, Status::Ok);
}

TEST_F(BackendLimitsTest, GameCentreIdentitiesNeedTheServicesSignature) {
    const json forged = {{"bundle_id", "com.quorvella.arcade"},
                         {"player_id", "G:1"},
                         {"public_key_url", "https://example.invalid/key"},
                         {"salt", "00"},
                         {"signature", "forged"},
                         {"timestamp_seconds", 1}};
    // This has to run before a verifier is set below; the same request is sent again afterwards,
    // when the verifier is the one to refuse it.
    EXPECT_EQ(Call(Ops::AuthenticateGameCenter, Key, forged).status, Status::Unauthorized)
        << "a server without a verifier takes none";

    // The service signed exactly one identity.
    std::vector<Backend::GameCenterIdentity> asked;
    // Keeps a copy of each identity it is asked about, then accepts one exact combination of
    // bundle, player, signature and time. The vector is captured by reference, so the checks below
    // can read it.
    _server->SetGameCenterVerifier([&asked](const Backend::GameCenterIdentity& identity) {
        asked.push_back(identity);
        return identity.BundleId == "com.quorvella.arcade" && identity.PlayerId == "G:1" &&
               identity.Signature == "signed-by-the-service" && identity.TimestampSeconds == 1700000000;
    });
    EXPECT_EQ(Call(Ops::AuthenticateGameCenter, Key, forged).status, Status::Unauthorized);
    json signedIn = forged;
    signedIn["signature"] = "signed-by-the-service";
    signedIn["timestamp_seconds"] = 1700000000;
    const Answer owner = Call(Ops::AuthenticateGameCenter, Key, signedIn);
    ASSERT_EQ(owner.status, Status::Ok) << owner.body.dump();
    // The verifier's answer does not depend on the salt or the key URL, so the recorded identity
    // shows that both were passed on to it unchanged.
    EXPECT_EQ(asked.back().Salt, "00");
    EXPECT_EQ(asked.back().PublicKeyUrl, "https://example.invalid/key");

    // Someone with the shipped server key and the linked player's id, but not the signature.
    const std::string intruder = SignIn("device-9");
    // The account for G:1 exists by now, but knowing its player id is still not enough to sign in
    // to it.
    EXPECT_EQ(Call(Ops::AuthenticateGameCenter, Key, forged).status, Status::Unauthorized);
    EXPECT_EQ(Call(Ops::LinkGameCenter, intruder, forged).status, Status::Unauthorized);
    // Unlinking asks for the signature too, so a valid session of another account does not help
    // here.
    EXPECT_EQ(Call(Ops::UnlinkGameCenter, intruder, forged).status, Status::Unauthorized);
    // Read with the owner's token, the identity is still linked after the refused calls.
    EXPECT_EQ(Call(Ops::AccountGet, owner.body["token"].get<std::string>()).body["user"]["game_center_id"],
              "G:1");
}

}  // namespace
}  // namespace BackendTests
