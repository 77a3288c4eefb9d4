#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace TestSupport {

// A folder of its own for the running test, removed with everything in it when it goes. The process
// id keeps parallel test runs apart.
//
// By default it lives in the machine's memory file system (/dev/shm) where there is one, else under
// the system's temporary folder: the tests' databases commit every write with an fsync, which costs
// a disk dearly and a memory file system nothing. A test of what survives a crash asks for the disk.
class TempFolder {
public:
    enum class Storage {
        Memory,  // /dev/shm when present, else the temporary folder
        Disk,    // the system's temporary folder (TMPDIR): real files, for durability tests
    };

    explicit TempFolder(std::string_view prefix = "arcade", Storage storage = Storage::Memory) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test != nullptr ? fmt::format("{}-{}-{}-{}", prefix, ::getpid(),
                                                         test->test_suite_name(), test->name())
                                           : fmt::format("{}-{}", prefix, ::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        _path = Base(storage) / name;
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    static std::filesystem::path Base(Storage storage) {
        if (storage == Storage::Memory && ::access("/dev/shm", W_OK | X_OK) == 0) {
            return "/dev/shm";
        }
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path _path;
};

}  // namespace TestSupport
