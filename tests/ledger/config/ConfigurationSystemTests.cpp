/*
 * Drives ConfigurationSystem from its JSON data asset to the texts it ends up holding, with the
 * live-ops service played by an in-process handler. A test sets the served flags and any cached
 * values and writes the asset before it runs the initialisation, which reads them. The handler
 * answers from the served flags and records the names asked for, so a test can check the resulting
 * texts and also how requests were grouped. Failures come back as a message and are kept as an
 * exception, for checks on wording and type. Cached versions live in PlayerPrefs, which the
 * system's static helpers use as well.
 */
#include "foundation/startup/ResourcesSystem.h"
#include "ledger/config/ConfigurationEntry.h"
#include "ledger/config/ConfigurationSystem.h"
#include "ledger/config/ConfigurationSystemDataAsset.h"
#include "platform/backend/HandlerTransport.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/kit/backend/BackendException.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/liveops/ILiveOpsAuthorizer.h"
#include "platform/kit/liveops/LiveOpsClient.h"
#include "platform/kit/liveops/LiveOpsSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using MetaKit::LogSeverity;
using TembuPavro::Core::ConfigurationEntry;
using TembuPavro::Core::ConfigurationSystem;
using Json = nlohmann::ordered_json;
using Texts = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// One entry of the data asset as its JSON fields.
Json Entry(const std::string& id, bool fetch, bool fallback, bool versioned, const std::string& text,
           const std::string& file = "") {
    return Json{{"Id", id},
                {"FetchFromServer", fetch},
                {"FallbackToLocal", fallback},
                {"Versioned", versioned},
                {"File", file},
                {"Text", text}};
}

// With all three flags false the entry is settled from its own text, so it adds nothing to a flag
// request.
Json Local(const std::string& id, const std::string& text) {
    return Entry(id, false, false, false, text);
}

// A configuration system over a scripted live-ops service: the tests set the flags it serves and
// read back the names each flag request asked for.
class ConfigurationSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // Data assets are shared by name across loads; drop the previous test's copy.
        Engine::Resources::UnloadUnusedAssets();
        // The order follows the dependencies: the transport feeds the client, the client and
        // authorizer feed the live-ops system, and the configuration system takes the finished
        // live-ops system last.
        _resources = std::make_shared<QuorVella::ResourcesSystem>(_logger);
        // The handler captures this fixture, so requests end in Answer within the process and see
        // whatever _served holds at that moment. A test may therefore fill _served after SetUp.
        _transport = std::make_shared<Backend::HandlerTransport>(
            [this](const Backend::TransportRequest& request) { return Answer(request); });
        auto client = std::make_shared<MetaKit::LiveOpsClient>(_transport, "api-key");
        auto authorizer = std::make_shared<MetaKit::FunctionLiveOpsAuthorizer>(
            [](std::shared_ptr<MetaKit::LiveOpsClient> liveOps) -> Engine::Task<MetaKit::LiveOpsSession> {
                Engine::Task<MetaKit::LiveOpsSession> signIn = liveOps->AuthenticateAsync("player", {}, {});
                MetaKit::LiveOpsSession               session = co_await signIn;
                co_return session;
            });
        _liveOps = std::make_shared<MetaKit::LiveOpsSystem>(_logger, client, authorizer, false);
        // Sign-in happens here, before a test body runs. It passes through Answer too, but under
        // its own operation name, so it leaves _requests empty.
        TestSupport::Await(_liveOps->InitializeAsync());
        _system = std::make_shared<ConfigurationSystem>(_logger, _resources, _liveOps);
    }

    void TearDown() override {
        // The system goes first, so that an asset it still holds no longer counts as in use when
        // the unused ones are unloaded.
        _system.reset();
        Engine::Resources::UnloadUnusedAssets();
        TestSupport::EngineFixture::TearDown();
    }

    // Answers the flags asked for that the service has, in the order asked. The request numbered
    // _refusedRequest (0 for the first flag request) is refused instead.
    Backend::TransportResponse Answer(const Backend::TransportRequest& request) {
        if (request.Operation == "liveops_authenticate") {
            return {Backend::Status::Ok, R"({"token": "session-token", "user_id": "player"})"};
        }
        if (request.Operation != "liveops_flags_get") {
            return {Backend::Status::NotFound, R"({"message": "not here"})"};
        }
        // The names are recorded before the refusal check, so a refused request still counts in
        // _requests.
        const Names names = Json::parse(request.Body)["names"].get<Names>();
        _requests.push_back(names);
        // The current request is already in the list, so its zero-based number is the size minus
        // one. With _refusedRequest at 0 the first request matches, as 0 + 1 equals a size of 1.
        if (_refusedRequest && *_refusedRequest + 1 == _requests.size()) {
            return {Backend::Status::InternalError, R"({"message": "flags are down"})"};
        }
        Json flags = Json::array();
        for (const std::string& name : names) {
            // A name the service lacks is left out of a reply that is still Ok; that is how a test
            // plays a missing flag. A flag served as an empty string is found in the map and sent
            // like the others.
            if (const auto served = _served.find(name); served != _served.end()) {
                flags.push_back(Json{{"name", name}, {"value", served->second}});
            }
        }
        return {Backend::Status::Ok, Json{{"flags", flags}}.dump()};
    }

    // Replaces the whole asset, so a test may call it again to see whether the system reads it a
    // second time.
    void WriteEntries(const Json& entries) {
        WriteContent(
            "resources/ConfigurationSystemDataSO.json",
            Json{{"type", "ConfigurationSystemDataAsset"}, {"fields", {{"ConfigurationEntries", entries}}}}
                .dump());
    }

    // Runs the initialisation to its end; yields its failure, which `_failure` keeps as well.
    std::optional<std::string> Initialize() {
        Engine::Task<void> initialize = _system->InitializeAsync();
        // Steps the task to its end instead of only looking at it, since the flag requests are
        // asynchronous.
        TestSupport::StepUntilDone(initialize);
        EXPECT_TRUE(initialize.IsCompleted());
        try {
            // Result raises the error the task ended with; for a task that succeeded it returns
            // and the method yields nullopt.
            initialize.Result();
        } catch (const std::exception& error) {
            // The exception pointer keeps the concrete type, which the returned message loses.
            // Tests rethrow it to check the class. A later success does not clear it, so read it
            // only after a call that failed.
            _failure = std::current_exception();
            return std::string(error.what());
        }
        return std::nullopt;
    }

    // Copies the table into a vector in iteration order, so comparing with a Texts literal checks
    // the order of placement as well as the contents.
    Texts Configurations() const {
        Texts texts;
        for (const auto& [id, text] : _system->Configurations()) {
            texts.emplace_back(id, text);
        }
        return texts;
    }

    // Compares the whole message, not a part of it, so the expected text has to carry the prefix
    // and the entry's id exactly.
    bool Logged(LogSeverity severity, const std::string& message) const {
        for (const MetaKit::MemoryLogger::Entry& entry : _logger->Entries()) {
            if (entry.severity == severity && entry.message == message) {
                return true;
            }
        }
        return false;
    }

    // Spells the keys out instead of asking VersionKey and ValueKey for them, so a changed key
    // format shows up as failing tests. Both keys are written, as a cached entry has a version and
    // a text.
    static void Cache(const std::string& id, int32_t version, const std::string& text) {
        Engine::PlayerPrefs::SetInt("config_system_entry_" + id + "_version", version);
        Engine::PlayerPrefs::SetString("config_system_entry_" + id + "_value", text);
    }

    std::shared_ptr<MetaKit::MemoryLogger>      _logger = std::make_shared<MetaKit::MemoryLogger>();
    std::shared_ptr<QuorVella::ResourcesSystem> _resources;
    std::shared_ptr<Backend::HandlerTransport>  _transport;
    std::shared_ptr<MetaKit::LiveOpsSystem>     _liveOps;
    std::shared_ptr<ConfigurationSystem>        _system;
    std::map<std::string, std::string>          _served;  // the service's flags
    // One element for each flag request, in the order they arrived, refused ones included.
    std::vector<Names>                          _requests;
    std::optional<size_t>                       _refusedRequest;
    std::exception_ptr                          _failure;
};

TEST_F(ConfigurationSystemTest, LocalEntriesTakeTheirFileOrTextWithoutAskingTheService) {
    WriteContent("resources/Configs/welcome.txt", "Welcome to the arcade!");
    // Three shapes of local entry: text alone, a file that beats the text beside it, and an empty
    // text, which still yields an entry instead of being skipped.
    WriteEntries(
        Json::array({Local("motd", "Open from nine"),
                     Entry("welcome", false, false, false, "unused: the file wins", "Configs/welcome"),
                     Local("empty", "")}));
    EXPECT_EQ(_system->Name(), "ConfigurationSystem");
    EXPECT_FALSE(_system->IsInitialized());

    EXPECT_EQ(Initialize(), std::nullopt);
    EXPECT_TRUE(_system->IsInitialized());
    EXPECT_EQ(Configurations(),
              (Texts{{"motd", "Open from nine"}, {"welcome", "Welcome to the arcade!"}, {"empty", ""}}));
    EXPECT_TRUE(_requests.empty());

    // Initialised once: a second call reads nothing again.
    WriteEntries(Json::array());
    EXPECT_EQ(Initialize(), std::nullopt);
    // The asset now lists no entries, so a second read would have left the count at something
    // other than 3.
    EXPECT_EQ(_system->Configurations().Count(), 3);
}

TEST_F(ConfigurationSystemTest, FetchedEntriesTakeTheirFlagAndFallBackWhereAllowed) {
    // The service has prices and an empty banner but not hours, so a single reply covers a plain
    // hit, a flag that falls back and an empty value.
    _served = {{"prices", R"({"claw": 3})"}, {"banner", ""}};
    WriteEntries(Json::array({Entry("prices", true, false, false, "local prices"),
                              Entry("hours", true, true, false, "9-21"), Local("motd", "hi"),
                              Entry("banner", true, true, false, "local banner")}));

    EXPECT_EQ(Initialize(), std::nullopt);
    EXPECT_TRUE(_system->IsInitialized());
    ASSERT_EQ(_requests, (std::vector<Names>{{"prices", "hours", "banner"}}));
    // Local texts are placed first; fetched ones then follow in list order. An empty flag counts.
    EXPECT_EQ(Configurations(),
              (Texts{{"motd", "hi"}, {"prices", R"({"claw": 3})"}, {"hours", "9-21"}, {"banner", ""}}));
    EXPECT_TRUE(
        Logged(LogSeverity::Warning,
               "[ConfigurationSystem] Failed to load remote config flag from LiveOps, falling back to "
               "local: hours"));
    // The one warning belongs to hours. The empty banner was served, so it counts as found and its
    // local text stays unused.
    EXPECT_EQ(_logger->Count(LogSeverity::Warning), 1u);
}

TEST_F(ConfigurationSystemTest, AFetchedFlagWithoutFallBackThatIsMissingStopsTheInitialisation) {
    _served = {{"prices", "p"}};
    // The entries are worked through in list order: prices is placed, hours is missing and may not
    // fall back, so the run ends there. The last entry never gets its local "x", although it
    // allows the fallback.
    WriteEntries(
        Json::array({Local("motd", "hi"), Entry("prices", true, false, false, "local"),
                     Entry("hours", true, false, false, "9-21"), Entry("later", true, true, false, "x")}));

    EXPECT_EQ(Initialize(), "[ConfigurationSystem] Failed to load remote config flag from LiveOps: hours");
    EXPECT_TRUE(Logged(LogSeverity::Error,
                       "[ConfigurationSystem] Failed to load remote config flag from LiveOps: hours"));
    EXPECT_FALSE(_system->IsInitialized());
    // What was placed before the failure stays.
    EXPECT_EQ(Configurations(), (Texts{{"motd", "hi"}, {"prices", "p"}}));
}

TEST_F(ConfigurationSystemTest, AFailedFetchIsLoggedAndPassedOnUnchanged) {
    _refusedRequest = 0;
    // The first entry allows a fallback, to show that this covers a flag absent from a good reply
    // and not a request that failed. The second is versioned and would cause another request if
    // the run went on.
    WriteEntries(
        Json::array({Entry("prices", true, true, false, "local"), Entry("news", true, false, true, "")}));

    const std::optional<std::string> failure = Initialize();
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("flags are down"), std::string::npos) << *failure;
    EXPECT_THROW(std::rethrow_exception(_failure), MetaKit::BackendException);
    // The logged line is a fixed prefix followed by the error's own text, while the error passed
    // on keeps that text without the prefix.
    EXPECT_TRUE(Logged(LogSeverity::Error, "Failed to load remote config flags from LiveOps: " + *failure));
    EXPECT_FALSE(_system->IsInitialized());
    EXPECT_EQ(_requests.size(), 1u) << "no versioned fetch after the failure";
    EXPECT_TRUE(_system->Configurations().IsEmpty()) << "a failed fetch does not fall back";
}

// ---- versioned entries ----

struct VersionCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char*            name;
    std::optional<int32_t> cachedVersion;  // none: nothing cached
    // Kept as text because the service sends it so; the system has to parse it, blanks included.
    std::string            announced;      // the "_version" flag's text
    bool                   fetched;        // the text is fetched again
    std::string            text;           // what Configurations holds
    // The value -1 works as "absent" because the test reads the key with -1 as the default.
    int32_t                storedVersion;  // the version key afterwards (-1: absent)
};

class ConfigurationVersionTest : public ConfigurationSystemTest,
                                 public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ConfigurationVersionTest, TheCachedTextIsUsedUntilTheServiceAnnouncesANewerVersion) {
    const VersionCase& c = GetParam();
    if (c.cachedVersion) {
        Cache("news", *c.cachedVersion, "cached news");
    }
    _served = {{"news_version", c.announced}, {"news", "fresh news"}};
    // FallbackToLocal is ignored for a versioned entry: its local text never shows.
    WriteEntries(Json::array({Entry("news", true, true, true, "local news")}));

    EXPECT_EQ(Initialize(), std::nullopt);
    EXPECT_TRUE(_system->IsInitialized());
    // The version is asked for in every case; the request for the text follows only when the
    // cached version is behind.
    std::vector<Names> expected{{"news_version"}};
    if (c.fetched) {
        expected.push_back({"news"});
    }
    EXPECT_EQ(_requests, expected);
    EXPECT_EQ(Configurations(), (Texts{{"news", c.text}}));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("config_system_entry_news_version", -1), c.storedVersion);
    // Without a stored version no text is stored either, even though Configurations then holds an
    // entry with an empty text.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("config_system_entry_news_value", ""),
              c.storedVersion == -1 ? "" : c.text);
    EXPECT_EQ(Logged(LogSeverity::Info, "[ConfigurationSystem] Config needs refresh: news"), c.fetched);
}

// A refresh needs an announced version above the cached one, and an entry never cached counts as
// -1. So 0 against nothing cached fetches (0 > -1) and 4 against 3 fetches, while 4 against 4, 4
// against 5 and -1 against nothing cached do not. The last of these has no cached text to use,
// hence the empty one.
INSTANTIATE_TEST_SUITE_P(
    Versions, ConfigurationVersionTest,
    ::testing::Values(VersionCase{"NeverCachedIsFetchedAtVersion0", std::nullopt, "0", true, "fresh news", 0},
                      VersionCase{"OlderCacheIsRefreshed", 3, "4", true, "fresh news", 4},
                      VersionCase{"SameVersionUsesTheCache", 4, "4", false, "cached news", 4},
                      VersionCase{"NewerCacheIsKept", 5, "4", false, "cached news", 5},
                      VersionCase{"AnnouncedMinusOneNeverCachedGivesEmptyText", std::nullopt, "-1", false, "",
                                  -1},
                      VersionCase{"VersionWithBlanks", 1, " 2 ", true, "fresh news", 2}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigurationSystemTest, VersionedEntriesAreAskedTogetherAfterTheUnversionedOnes) {
    // Only b is up to date: its cached 2 equals the announced 2. The entries a and c have no
    // cache, so their 1 and 7 are above -1 and both texts are fetched.
    Cache("b", 2, "cached b");
    _served = {{"a_version", "1"}, {"b_version", "2"}, {"c_version", "7"},
               {"a", "fresh a"},   {"c", "fresh c"},   {"plain", "p"}};
    WriteEntries(Json::array({Entry("a", true, false, true, ""), Entry("plain", true, false, false, ""),
                              Entry("b", true, false, true, ""), Entry("c", true, false, true, "")}));

    EXPECT_EQ(Initialize(), std::nullopt);
    EXPECT_EQ(_requests,
              (std::vector<Names>{{"plain"}, {"a_version", "b_version", "c_version"}, {"a", "c"}}));
    // The order is that of settling, not that of the asset: plain from the first request, b from
    // the cache once the versions are known, then a and c when their texts arrive. That is why b
    // precedes a.
    EXPECT_EQ(Configurations(),
              (Texts{{"plain", "p"}, {"b", "cached b"}, {"a", "fresh a"}, {"c", "fresh c"}}));
    EXPECT_EQ(ConfigurationSystem::GetVersionedConfigValue("c"), "fresh c");
    // The initialisation stored c at 7, so an announced 7 needs nothing and 8 does.
    EXPECT_FALSE(ConfigurationSystem::ConfigNeedsRefresh("c", 7));
    EXPECT_TRUE(ConfigurationSystem::ConfigNeedsRefresh("c", 8));
}

TEST_F(ConfigurationSystemTest, AMissingVersionFlagStopsTheInitialisationWithoutFallingBack) {
    // There is no news_version here. The flag news is served, so the run fails for want of the
    // version and not of the text.
    _served = {{"a_version", "1"}, {"a", "fresh a"}, {"news", "fresh news"}};
    WriteEntries(
        Json::array({Entry("a", true, false, true, ""), Entry("news", true, true, true, "local news")}));

    EXPECT_EQ(Initialize(), "[ConfigurationSystem] Could not find version flag of a versioned field : news");
    EXPECT_TRUE(Logged(LogSeverity::Error,
                       "[ConfigurationSystem] Could not find version flag of a versioned field : news"));
    EXPECT_FALSE(_system->IsInitialized());
    // The one request is that for both versions. The check fails before any text is asked for, so
    // a is not refreshed although its own version arrived.
    EXPECT_EQ(_requests.size(), 1u);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("config_system_entry_a_version")) << "nothing refreshed";
}

TEST_F(ConfigurationSystemTest, AVersionThatIsNoWholeNumberFailsWithTheParsersError) {
    // A cached version makes the last check meaningful: it has to be 1 still, so the failed parse
    // wrote nothing.
    Cache("news", 1, "cached news");
    _served = {{"news_version", "v2"}, {"news", "fresh news"}};
    WriteEntries(Json::array({Entry("news", true, false, true, "")}));

    EXPECT_TRUE(Initialize().has_value());
    EXPECT_THROW(std::rethrow_exception(_failure), Engine::FormatException);
    EXPECT_FALSE(_system->IsInitialized());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("config_system_entry_news_version", -1), 1);
}

TEST_F(ConfigurationSystemTest, ARefreshedTextTheServiceDoesNotSendFailsAndCachesNothing) {
    Cache("news", 1, "cached news");
    // Version 2 beats the cached 1, so the text is asked for, but the service has no news flag to
    // send.
    _served = {{"news_version", "2"}};
    WriteEntries(Json::array({Entry("news", true, true, true, "local news")}));

    EXPECT_EQ(Initialize(), "[ConfigurationSystem] Failed to load remote config flag from LiveOps: news");
    EXPECT_TRUE(Logged(LogSeverity::Error,
                       "[ConfigurationSystem] Failed to load remote config flag from LiveOps: news"));
    EXPECT_EQ(_requests, (std::vector<Names>{{"news_version"}, {"news"}}));
    // Version and text both keep their old values. Had the version been stored ahead of the text,
    // a later comparison would take 2 for current and go on using the old text.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("config_system_entry_news_version", -1), 1);
    EXPECT_EQ(ConfigurationSystem::GetVersionedConfigValue("news"), "cached news");
    EXPECT_FALSE(_system->IsInitialized());
}

TEST_F(ConfigurationSystemTest, SavingWritesTheVersionAndTheValueUnderTheEntrysKeys) {
    EXPECT_EQ(ConfigurationSystem::VersionKey("news"), "config_system_entry_news_version");
    EXPECT_EQ(ConfigurationSystem::ValueKey("news"), "config_system_entry_news_value");
    // Nothing is stored yet, which counts as -1: 0 is newer, -1 is not.
    EXPECT_TRUE(ConfigurationSystem::ConfigNeedsRefresh("news", 0));
    EXPECT_FALSE(ConfigurationSystem::ConfigNeedsRefresh("news", -1));
    ConfigurationSystem::SaveVersionedConfig("news", 3, "text");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("config_system_entry_news_version", -1), 3);
    EXPECT_EQ(ConfigurationSystem::GetVersionedConfigValue("news"), "text");
    // An id that was never saved reads as an empty text, not as an error.
    EXPECT_EQ(ConfigurationSystem::GetVersionedConfigValue("other"), "");
}

// ---- the data asset and the failure hook ----

TEST_F(ConfigurationSystemTest, AMissingOrPlainTextAssetFailsTheInitialisation) {
    // One message serves both an absent asset and a file that is there but holds plain text, so
    // the test expects the same string twice.
    const std::string message = "Failed to load ConfigurationSystemDataSO from the Resources folder.";
    EXPECT_EQ(Initialize(), message);
    EXPECT_THROW(std::rethrow_exception(_failure), Engine::ContentException);
    EXPECT_FALSE(_system->IsInitialized());

    WriteContent("resources/ConfigurationSystemDataSO.json", "just some text");
    EXPECT_EQ(Initialize(), message);
    EXPECT_TRUE(_requests.empty());
}

TEST_F(ConfigurationSystemTest, AnEntryNamingAMissingFileIsAContentFault) {
    // The file does not exist and the run stops. A set file name is not treated as optional, and
    // the entry's text does not step in for it.
    WriteEntries(Json::array({Entry("welcome", false, false, false, "", "Configs/nowhere")}));
    EXPECT_EQ(Initialize(), "The configuration entry \"welcome\" names the text resource "
                            "\"Configs/nowhere\", which does not exist.");
    EXPECT_THROW(std::rethrow_exception(_failure), Engine::ContentException);
    EXPECT_FALSE(_system->IsInitialized());
}

TEST_F(ConfigurationSystemTest, InitializeFailedRaisesTheGivenErrorAgain) {
    const std::exception_ptr error =
        std::make_exception_ptr(Engine::InvalidOperationException("the service said no"));
    Engine::Task<void> hook = _system->InitializeFailedAsync(*_logger, error);
    // Completed without stepping a frame; the hook has nothing to wait for.
    ASSERT_TRUE(hook.IsCompleted());
    // EXPECT_THROW checks the type alone. The inner catch compares the message and then throws
    // again, so that the outer check still sees the exception.
    EXPECT_THROW(
        {
            try {
                hook.Result();
            } catch (const Engine::InvalidOperationException& raised) {
                EXPECT_STREQ(raised.what(), "the service said no");
                throw;
            }
        },
        Engine::InvalidOperationException);
}

TEST_F(ConfigurationSystemTest, TheShippedAssetLoadsAndInitialises) {
    std::ifstream      in(std::filesystem::path(ARCADE_CONTENT_DIR) / "resources" /
                          "ConfigurationSystemDataSO.json");
    std::ostringstream text;
    text << in.rdbuf();
    // An unopened stream leaves the text empty, so a wrong content path stops the test here and
    // not in a confusing load error later.
    ASSERT_FALSE(text.str().empty());
    WriteContent("resources/ConfigurationSystemDataSO.json", text.str());

    // The service has no flags in this test. The shipped asset therefore passes only while each
    // fetched entry allows the fallback and none is versioned, since a missing version flag stops
    // the initialisation.
    EXPECT_EQ(Initialize(), std::nullopt);
    EXPECT_TRUE(_system->IsInitialized());
}

TEST(ConfigurationEntry, LocalContentIsTheFileTextWhenAFileIsSet) {
    ConfigurationEntry entry;
    entry.Text = "inline";
    EXPECT_EQ(ConfigurationSystem::GetConfigEntryContent(entry), "inline");
    // The file is set but its text is empty. Whether a file is present decides, not whether it
    // holds anything, so the inline text is not used.
    entry.File = Engine::TextAsset{"Configs/welcome", ""};
    EXPECT_EQ(ConfigurationSystem::GetConfigEntryContent(entry), "") << "an empty file still wins";
}

}  // namespace
