#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace TestSupport {

// A folder of its own for the running test under the system's temporary folder, removed with
// everything in it when it goes. The process id keeps parallel test runs apart.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "arcade") {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test != nullptr ? fmt::format("{}-{}-{}-{}", prefix, ::getpid(),
                                                         test->test_suite_name(), test->name())
                                           : fmt::format("{}-{}", prefix, ::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        _path = std::filesystem::temp_directory_path() / name;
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
    std::filesystem::path _path;
};

}  // namespace TestSupport
