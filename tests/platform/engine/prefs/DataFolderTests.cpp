#include "platform/engine/Application.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SqlitePreferencesStore.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::Application;

std::string ReadAll(const fs::path& file) {
    std::ifstream      in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::perms Mode(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kOwnerAll = fs::perms::owner_all;

// A data folder and, beside it, a file outside it that links inside must not reach.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override {
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::CredentialStore::UseStore(nullptr);
        Application::ResetForTests();
    }

    fs::path Data() const { return _root.Path() / "data"; }
    // A file outside the data folder, world-readable, with content to compare.
    fs::path Outside() {
        const fs::path file = _root.Path() / "outside.txt";
        std::ofstream(file) << "someone else's file";
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
        return file;
    }

    TestSupport::TempFolder _root{"arcade-data"};
};

TEST_F(DataFolderTest, ANewFolderIsOwnerOnlyAndKeepsTheDeviceIdItDrew) {
    Application::OpenPersistentDataFolder(Data().string());

    EXPECT_EQ(Mode(Data()), kOwnerAll);
    EXPECT_EQ(Application::persistentDataPath(), Data().string());
    const std::string id = Application::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_NE(id, "5f0c3e2a9b7d4e81a6c2f49d0b1e7a53") << "not the stand-in";
    const fs::path file = Data() / Application::DeviceIdFileName;
    EXPECT_EQ(Mode(file), kOwnerReadWrite);

    // The next start of the same folder is the same device; another folder is another device.
    Application::ResetForTests();
    Application::OpenPersistentDataFolder(Data().string());
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
    Application::OpenPersistentDataFolder((_root.Path() / "second").string() + "/");
    EXPECT_NE(Application::deviceUniqueIdentifier(), id);
    EXPECT_EQ(Mode(_root.Path() / "second"), kOwnerAll);
    EXPECT_EQ(Application::deviceUniqueIdentifier().size(), 32u);
}

TEST_F(DataFolderTest, ADeviceIdFileThatHoldsNoIdIsRefusedNamingIt) {
    fs::create_directories(Data());
    const fs::path file = Data() / Application::DeviceIdFileName;
    for (const std::string& content :
         {std::string(""), std::string("short"), std::string(32, 'G'), std::string(33, 'a')}) {
        std::ofstream(file, std::ios::trunc) << content;
        try {
            Application::OpenPersistentDataFolder(Data().string());
            ADD_FAILURE() << "accepted '" << content << "'";
        } catch (const Engine::IOException& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadAll(file), content) << "left as it was";
    }
}

// Each file the data folder keeps, planted as a link to a file outside it: the link is refused
// with an error naming it, and the file outside keeps its content and its mode.
TEST_F(DataFolderTest, ALinkedDataFileIsRefusedAndItsTargetLeftAlone) {
    const char* names[] = {"device_id",          "preferences.db", "preferences.db-wal",
                           "preferences.db-shm", "credentials",    "credentials.key"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        fs::remove_all(Data());
        fs::create_directories(Data());
        const fs::path  outside = Outside();
        const fs::perms before = Mode(outside);
        const fs::path  link = Data() / name;
        fs::create_symlink(outside, link);

        try {
            Application::OpenPersistentDataFolder(Data().string());
            Engine::SqlitePreferencesStore preferences((Data() / "preferences.db").string());
            Engine::CredentialStore        credentials(Data() / "credentials", Data() / "credentials.key");
            ADD_FAILURE() << "followed the link";
        } catch (const Engine::IOException& error) {
            EXPECT_NE(std::string(error.what()).find(link.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadAll(outside), "someone else's file");
        EXPECT_EQ(Mode(outside), before);
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

TEST_F(DataFolderTest, ThePreferencesFileIsMadeOwnerOnlyEvenWhenItWasNot) {
    fs::create_directories(Data());
    const fs::path file = Data() / "preferences.db";
    std::ofstream(file).close();
    fs::permissions(file, fs::perms::all);

    Engine::SqlitePreferencesStore store(file.string());
    store.Set("key", int32_t{1});

    EXPECT_EQ(Mode(file), kOwnerReadWrite);
    EXPECT_EQ(Mode(file.string() + "-wal"), kOwnerReadWrite);
}

}  // namespace
