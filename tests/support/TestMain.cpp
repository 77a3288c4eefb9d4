// The main of every test executable. A passing test prints nothing of the engine log: each test's
// log is kept in memory and printed only when the test fails, after its failure messages. Every
// test starts and ends with the process-wide state reset (TestSupport::ResetGlobals).
#include "platform/engine/Log.h"
#include "tests/support/GlobalState.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

std::string_view LevelName(Engine::LogLevel level) {
    switch (level) {
    case Engine::LogLevel::Debug:
        return "debug";
    case Engine::LogLevel::Info:
        return "info";
    case Engine::LogLevel::Warning:
        return "warning";
    case Engine::LogLevel::Error:
        return "error";
    case Engine::LogLevel::Exception:
        return "exception";
    case Engine::LogLevel::Off:
        break;
    }
    return "off";
}

class QuietTestListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        TestSupport::ResetGlobals();
        Engine::Debug::SetConsoleEnabled(false);
        _log = std::make_unique<Engine::LogCapture>();
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        // The world goes before the log does, so what its objects say on the way out is kept too.
        TestSupport::ResetGlobals();
        const std::unique_ptr<Engine::LogCapture> log = std::move(_log);
        const ::testing::TestResult* const        result = test.result();
        if (log == nullptr || result == nullptr || !result->Failed() || log->Entries().empty()) {
            return;
        }
        std::fprintf(stdout, "---- engine log of %s.%s (%zu entries) ----\n", test.test_suite_name(),
                     test.name(), log->Entries().size());
        for (const Engine::LogEntry& entry : log->Entries()) {
            const std::string_view level = LevelName(entry.level);
            std::fprintf(stdout, "[%.*s] %s\n", static_cast<int>(level.size()), level.data(),
                         entry.message.c_str());
        }
        std::fprintf(stdout, "---- end of the engine log ----\n");
        std::fflush(stdout);
    }

private:
    std::unique_ptr<Engine::LogCapture> _log;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Appended after the default printer: its end of a test comes first (gtest ends listeners in
    // reverse order), so the log sits between the failure messages and the "[  FAILED  ]" line.
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuietTestListener);
    return RUN_ALL_TESTS();
}
