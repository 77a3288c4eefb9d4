/*
 * Checks the rules of per-player object storage: who may read, write or delete an object, how
 * versions guard against lost updates, and that a batch takes effect as a whole or not at all. Two
 * players are signed in before each test, and the helpers build objects, send them and read them
 * back under a given owner. A write lands under the id of the caller, while reads and deletes can
 * name another owner, which is where the permission checks show. Refusals are followed by a read
 * that confirms the stored value did not change.
 */
#include "platform/backend/StorageService.h"
#include "tests/platform/backend/ServerTestSupport.h"

namespace BackendTests {
namespace {

using Backend::Status;

class BackendStorageTest : public ServerFixture {
protected:
    // Builds one entry of a write batch. The value is JSON held as text, and version and
    // permission_read are left out entirely unless given, so the server's defaults apply.
    static json Object(const std::string& collection, const std::string& key, const std::string& value,
                       std::optional<std::string> version = {}, std::optional<int> read = {}) {
        json object = {{"collection", collection}, {"key", key}, {"value", value}};
        if (version) {
            object["version"] = *version;
        }
        if (read) {
            object["permission_read"] = *read;
        }
        return object;
    }

    Answer Write(const std::string& token, const json& objects) {
        return Call(Ops::StorageWrite, token, {{"objects", objects}});
    }

    // Returns the list of objects found. An object that is missing or hidden from the caller gives
    // an empty list with an Ok status, so tests check for emptiness, not for an error.
    json Read(const std::string& token, const std::string& collection, const std::string& key,
              const std::string& userId) {
        const Answer answer =
            Call(Ops::StorageRead, token,
                 {{"object_ids", {{{"collection", collection}, {"key", key}, {"user_id", userId}}}}});
        EXPECT_EQ(answer.status, Status::Ok) << answer.body.dump();
        return answer.body["objects"];
    }

    // The base setup runs first, and the ids are looked up last because UserIdOf needs a live
    // token.
    void SetUp() override {
        ServerFixture::SetUp();
        _alice = SignIn("device-alice");
        _bob = SignIn("device-bob");
        _aliceId = UserIdOf(_alice);
        _bobId = UserIdOf(_bob);
    }

    std::string _alice, _bob, _aliceId, _bobId;
};

TEST_F(BackendStorageTest, WrittenObjectsReadBackWithTheirVersionAndOwnerPermissions) {
    // json::array states the list outright, since braces around a single json value can be read as
    // a copy of that value instead.
    const Answer written =
        Write(_alice, json::array({Object("Player_Data", "player", R"({"GamerRoadLevel":4})")}));

    ASSERT_EQ(written.status, Status::Ok);
    const json objects = Read(_alice, "Player_Data", "player", _aliceId);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["value"], R"({"GamerRoadLevel":4})");
    EXPECT_EQ(objects[0]["user_id"], _aliceId);
    // The version in the write's acknowledgement is the one a later read reports, so a client can
    // use it for its next versioned write without reading first.
    EXPECT_EQ(objects[0]["version"], written.body["acks"][0]["version"]);
    // The write named no permissions, so 1 for both is the default: the owner alone may read and
    // write.
    EXPECT_EQ(objects[0]["permission_read"], 1);
    EXPECT_EQ(objects[0]["permission_write"], 1);
    EXPECT_TRUE(Read(_alice, "Player_Data", "missing", _aliceId).empty());
}

TEST_F(BackendStorageTest, AnotherPlayersObjectIsHiddenUnlessPublicAndNeverOverwritten) {
    // The first object keeps the default permissions. The second skips the version and sets
    // permission_read to 2, which makes it readable by other players.
    ASSERT_EQ(Write(_alice, json::array({Object("Player_Data", "player", R"({"secret":1})"),
                                         Object("Profile", "card", R"({"shown":1})", {}, 2)}))
                  .status,
              Status::Ok);

    EXPECT_TRUE(Read(_bob, "Player_Data", "player", _aliceId).empty());
    EXPECT_EQ(Read(_bob, "Profile", "card", _aliceId).size(), 1u);

    // Bob's write of the same collection and key lands under his own id.
    ASSERT_EQ(Write(_bob, json::array({Object("Player_Data", "player", R"({"secret":2})")})).status,
              Status::Ok);
    EXPECT_EQ(Read(_alice, "Player_Data", "player", _aliceId)[0]["value"], R"({"secret":1})");
    // Unlike a write, a delete names the owner, so Bob can aim at Alice's object and has to be
    // refused by permission.
    const Answer deleted =
        Call(Ops::StorageDelete, _bob,
             {{"object_ids", {{{"collection", "Player_Data"}, {"key", "player"}, {"user_id", _aliceId}}}}});
    EXPECT_EQ(deleted.status, Status::Forbidden);
    EXPECT_EQ(Read(_alice, "Player_Data", "player", _aliceId).size(), 1u);
}

TEST_F(BackendStorageTest, VersionedWritesSucceedOnlyOverTheVersionNamed) {
    const std::string first =
        Write(_alice, json::array({Object("c", "k", R"({"v":1})")})).body["acks"][0]["version"];
    // Passing the first version makes this an update that succeeds only while that version is
    // still the stored one.
    const std::string second =
        Write(_alice, json::array({Object("c", "k", R"({"v":2})", first)})).body["acks"][0]["version"];

    EXPECT_NE(first, second);
    // The stored version has moved on to the second, so naming the first is a conflict.
    EXPECT_EQ(Write(_alice, json::array({Object("c", "k", R"({"v":3})", first)})).status, Status::Conflict);
    // The star means "only if the object does not exist yet": a conflict for k, which exists, and
    // accepted for the new key on the next line.
    EXPECT_EQ(Write(_alice, json::array({Object("c", "k", R"({"v":3})", "*")})).status, Status::Conflict);
    EXPECT_EQ(Write(_alice, json::array({Object("c", "new", R"({"v":1})", "*")})).status, Status::Ok);
    EXPECT_EQ(Read(_alice, "c", "k", _aliceId)[0]["value"], R"({"v":2})");
}

TEST_F(BackendStorageTest, ABatchWithOneRefusedObjectWritesNothing) {
    // The valid object comes first, so writing entries one by one as they are checked would leave
    // "a" behind.
    const Answer answer =
        Write(_alice, json::array({Object("c", "a", R"({"v":1})"), Object("c", "b", "not json")}));

    EXPECT_EQ(answer.status, Status::BadRequest);
    EXPECT_TRUE(Read(_alice, "c", "a", _aliceId).empty());
}

TEST_F(BackendStorageTest, ServerOnlyObjectsAreReadOnlyForTheirOwner) {
    // Put is called on the service, as server code would do, to create an object that its owner
    // can read but no client can write.
    _server->Storage().Put(_aliceId, "grants", "daily", R"({"claimed":true})", Backend::OwnerRead,
                           Backend::NoWrite);

    EXPECT_EQ(Write(_alice, json::array({Object("grants", "daily", R"({"claimed":false})")})).status,
              Status::Forbidden);
    EXPECT_EQ(Read(_alice, "grants", "daily", _aliceId)[0]["value"], R"({"claimed":true})");
}

TEST_F(BackendStorageTest, NamesAreDataNeverSql) {
    // The name closes a quoted literal and adds a statement. Pasted into query text it would
    // damage the table, so reading the object back shows that it was treated as plain data.
    const std::string collection = "x'); DROP TABLE storage; --";
    const std::string key = "\" OR 1=1 --";

    ASSERT_EQ(Write(_alice, json::array({Object(collection, key, R"({"ok":true})")})).status, Status::Ok);

    EXPECT_EQ(Read(_alice, collection, key, _aliceId)[0]["value"], R"({"ok":true})");
    // If the key's OR condition had become part of a query, a lookup could match rows it should
    // not; an unused key must still find nothing.
    EXPECT_TRUE(Read(_alice, collection, "other", _aliceId).empty());
}

TEST_F(BackendStorageTest, DeletingSkipsMissingObjectsAndChecksVersions) {
    const std::string version =
        Write(_alice, json::array({Object("c", "k", R"({"v":1})")})).body["acks"][0]["version"];

    // Wraps one id in the list the operation expects and returns just the status.
    const auto remove = [this](const json& id) {
        return Call(Ops::StorageDelete, _alice, {{"object_ids", {id}}}).status;
    };
    // No owner is named, yet the conflict shows that Alice's own object was found: the caller is
    // the default owner. The refused delete must leave the object in place for the last one.
    EXPECT_EQ(remove({{"collection", "c"}, {"key", "k"}, {"version", "0000000000000000"}}), Status::Conflict);
    // Deleting something that is not there counts as success, so a repeated delete does no harm.
    EXPECT_EQ(remove({{"collection", "c"}, {"key", "missing"}}), Status::Ok);
    EXPECT_EQ(remove({{"collection", "c"}, {"key", "k"}, {"user_id", _aliceId}, {"version", version}}),
              Status::Ok);
    EXPECT_TRUE(Read(_alice, "c", "k", _aliceId).empty());
}

}  // namespace
}  // namespace BackendTests
