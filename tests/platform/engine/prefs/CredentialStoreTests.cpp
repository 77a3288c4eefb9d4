#include "platform/engine/CredentialStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/PreferencesBatch.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::CredentialStore;
using namespace std::string_literals;

std::string ReadAll(const fs::path& file) {
    std::ifstream      in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr const char* kToken = "auth-token-0123456789abcdef";

class CredentialStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        CredentialStore::UseStore(nullptr);
        Engine::PlayerPrefs::UseStore(nullptr);
    }

    fs::path                         File() const { return _folder.Path() / "credentials"; }
    fs::path                         KeyFile() const { return _folder.Path() / "keys" / "credentials.key"; }
    std::unique_ptr<CredentialStore> Open() const {
        return std::make_unique<CredentialStore>(File(), KeyFile());
    }

    TestSupport::TempFolder _folder{"arcade-credentials"};
    Engine::LogCapture      _log;
};

TEST_F(CredentialStoreTest, EntriesAreSealedAtRestAndReadBackAfterARestart) {
    fs::create_directories(KeyFile().parent_path());
    {
        const auto store = Open();
        store->Set("backend.AuthToken", kToken);
        store->Set("binary", "nul\0inside\xff"s);
        store->Set("gone", "x");
        store->DeleteKey("gone");
    }
    const std::string sealed = ReadAll(File());
    EXPECT_EQ(sealed.find(kToken), std::string::npos) << "not in the clear";
    EXPECT_EQ(sealed.find("backend.AuthToken"), std::string::npos) << "the keys are sealed too";
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::mask, ownerOnly);
    EXPECT_EQ(fs::status(KeyFile()).permissions() & fs::perms::mask, ownerOnly);

    const auto reopened = Open();
    EXPECT_EQ(reopened->Get("backend.AuthToken"), std::optional<std::string>(kToken));
    EXPECT_EQ(reopened->Get("binary"), std::optional<std::string>("nul\0inside\xff"s));
    EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"backend.AuthToken", "binary"}));
}

TEST_F(CredentialStoreTest, DeleteAllLeavesNothingToReadBack) {
    fs::create_directories(KeyFile().parent_path());
    {
        const auto store = Open();
        store->Set("backend.AuthToken", kToken);
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
    }
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(Open()->Keys().empty());
}

TEST_F(CredentialStoreTest, ClearingAllPreferencesClearsTheActiveCredentials) {
    CredentialStore::UseStore(std::make_shared<CredentialStore>());
    CredentialStore::Active()->Set("backend.AuthToken", kToken);
    Engine::PlayerPrefs::SetString("backend.DeviceId", "device");

    Engine::PlayerPrefs::DeleteAll();

    EXPECT_FALSE(CredentialStore::Active()->HasKey("backend.AuthToken"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("backend.DeviceId"));
}

struct Tampering {
    const char*                                           name;
    std::function<void(const fs::path&, const fs::path&)> apply;  // (sealed file, key file)
};

class RefusedFileTest : public CredentialStoreTest, public ::testing::WithParamInterface<Tampering> {};

// However the sealed file was spoiled, opening it is no failure: the store starts empty with a
// warning, so the player signs in again, and the next write makes a good file.
TEST_P(RefusedFileTest, StartsEmptyWithAWarningAndWritesAGoodFileNext) {
    fs::create_directories(KeyFile().parent_path());
    Open()->Set("backend.AuthToken", kToken);
    GetParam().apply(File(), KeyFile());

    const auto store = Open();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(_log.Contains(Engine::LogLevel::Warning, File().string()));
    for (const Engine::LogEntry& entry : _log.Entries()) {
        EXPECT_EQ(entry.message.find(kToken), std::string::npos);
    }

    store->Set("backend.AuthToken", "fresh");
    EXPECT_EQ(Open()->Get("backend.AuthToken"), std::optional<std::string>("fresh"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFileTest,
    ::testing::Values(
        Tampering{"OneByteChanged",
                  [](const fs::path& file, const fs::path&) {
                      std::string bytes = ReadAll(file);
                      bytes[bytes.size() / 2 + 20] ^= 0x20;
                      WriteAll(file, bytes);
                  }},
        Tampering{"CutShort",
                  [](const fs::path& file, const fs::path&) { WriteAll(file, ReadAll(file).substr(0, 30)); }},
        Tampering{"Empty", [](const fs::path& file, const fs::path&) { WriteAll(file, ""); }},
        Tampering{"NotSealed",
                  [](const fs::path& file, const fs::path&) { WriteAll(file, "backend.AuthToken=x"); }},
        Tampering{"KeyLost", [](const fs::path&, const fs::path& key) { fs::remove(key); }},
        Tampering{"AnotherKey",
                  [](const fs::path&, const fs::path& key) { WriteAll(key, std::string(32, 'k')); }},
        Tampering{"KeyOfAnotherLength",
                  [](const fs::path&, const fs::path& key) { WriteAll(key, "short"); }}),
    [](const ::testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

TEST_F(CredentialStoreTest, ABatchSealsItsWritesOnceWhenItEnds) {
    fs::create_directories(KeyFile().parent_path());
    CredentialStore::UseStore(Open());
    {
        Engine::PreferencesBatch batch;
        CredentialStore::Active()->Set("backend.AuthToken", kToken);
        CredentialStore::Active()->Set("backend.RefreshToken", "refresh");
        EXPECT_EQ(CredentialStore::Active()->Get("backend.AuthToken"), std::optional<std::string>(kToken));
        EXPECT_FALSE(fs::exists(File())) << "nothing written before the batch ends";
        batch.Commit();
    }
    EXPECT_EQ(Open()->Keys(), (std::vector<std::string>{"backend.AuthToken", "backend.RefreshToken"}));
}

}  // namespace
