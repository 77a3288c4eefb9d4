/*
 * Checks that a logger turns a level, a format string and its arguments into one entry in the
 * engine's log, and that a refused call writes none. Entries are read back through a LogCapture
 * created just for the check. Two smaller tests pin the numbers of the log levels and the optional
 * reason of the not-null attribute.
 */
#include "foundation/utils/studio/EngineLoggerAdapter.h"
#include "foundation/utils/studio/LoggerFactory.h"
#include "foundation/utils/studio/NotNullAttribute.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace StudioLoggerTests {
namespace {

using Engine::LogCapture;
using QuorVella::Scripts::Core::Logger::EngineLoggerAdapter;
using QuorVella::Scripts::Core::Logger::ILogger;
using QuorVella::Scripts::Core::Logger::LoggerFactory;
using QuorVella::Scripts::Core::Logger::LogLevel;
using ::testing::HasSubstr;

// The numbers do not rise with severity: Error is 1, below Info at 2. Ordering levels by number
// would therefore give wrong results.
TEST(StudioLoggerTest, LevelsKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(LogLevel::Debug), 0);
    EXPECT_EQ(static_cast<int>(LogLevel::Error), 1);
    EXPECT_EQ(static_cast<int>(LogLevel::Info), 2);
    EXPECT_EQ(static_cast<int>(LogLevel::Warning), 3);
}

TEST(StudioLoggerTest, TheFactoryMakesAnEngineLogger) {
    const std::shared_ptr<ILogger> logger = LoggerFactory::CreateLogger();
    EXPECT_NE(dynamic_cast<EngineLoggerAdapter*>(logger.get()), nullptr);
    EXPECT_NE(LoggerFactory::CreateLogger(), logger);  // a new one each time
}

TEST(StudioLoggerTest, EachLevelReachesTheEngineLogAtItsLevel) {
    struct Case {
        LogLevel         level;
        Engine::LogLevel engineLevel;
    };
    // Debug and Info both arrive as the engine's Info, so the two cannot be told apart by level in
    // the log.
    const Case cases[] = {
        {LogLevel::Debug, Engine::LogLevel::Info},
        {LogLevel::Info, Engine::LogLevel::Info},
        {LogLevel::Warning, Engine::LogLevel::Warning},
        {LogLevel::Error, Engine::LogLevel::Error},
    };
    const std::shared_ptr<ILogger> logger = LoggerFactory::CreateLogger();
    for (const Case& each : cases) {
        // A fresh capture for each case keeps the count of one entry tied to this call alone.
        LogCapture capture;
        logger->Log(each.level, "{0} coins for {1}, done {2}", 12, std::string("Ada"), true);
        ASSERT_EQ(capture.Entries().size(), 1u) << static_cast<int>(each.level);
        EXPECT_EQ(capture.Entries()[0].level, each.engineLevel);
        // A bool is written as True with a capital, unlike fmt's own lower-case true.
        EXPECT_EQ(capture.Entries()[0].message, "12 coins for Ada, done True");
    }
}

TEST(StudioLoggerTest, AnUnknownLevelIsRefusedAndNothingIsWritten) {
    EngineLoggerAdapter logger;
    LogCapture          capture;
    try {
        // 7 matches none of the four levels, so the cast makes a value the logger has to reject at
        // run time.
        logger.Log(static_cast<LogLevel>(7), "text {0}", 1);
        ADD_FAILURE() << "no error";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_THAT(error.what(), HasSubstr("(Parameter 'level')"));
        EXPECT_THAT(error.what(), HasSubstr("Actual value was 7."));
    }
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(StudioLoggerTest, AFormatThatDoesNotFitItsArgumentsThrows) {
    EngineLoggerAdapter logger;
    LogCapture          capture;
    // The format asks for a second argument that is not given. The empty capture shows that
    // formatting fails before anything is written.
    EXPECT_THROW(logger.Log(LogLevel::Info, "{0} and {1}", 1), fmt::format_error);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(StudioLoggerTest, NotNullKeepsItsOptionalReason) {
    using QuorVella::Scripts::Attributes::NotNullAttribute;
    EXPECT_FALSE(NotNullAttribute().Reason.has_value());
    EXPECT_EQ(NotNullAttribute("set in the prefab").Reason, "set in the prefab");
}

}  // namespace
}  // namespace StudioLoggerTests
