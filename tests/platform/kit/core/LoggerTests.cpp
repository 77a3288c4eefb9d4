/*
 * Checks that both loggers fill numbered placeholders and keep the severity: the engine-backed one
 * is read through a capture of the engine log, the in-memory one through its own entries. A bool
 * is expected as True or False.
 */
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/MemoryLogger.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineLoggerTest, EachSeverityReachesTheEngineLogAtItsLevel) {
    struct Case {
        void (*write)(MetaKit::ILogger&);
        Engine::LogLevel level;
    };
    const Case cases[] = {
        {[](MetaKit::ILogger& logger) { logger.Debug("Network is online: {0}", true); },
         Engine::LogLevel::Debug},
        {[](MetaKit::ILogger& logger) { logger.Info("Network is online: {0}", true); },
         Engine::LogLevel::Info},
        {[](MetaKit::ILogger& logger) { logger.Warning("Network is online: {0}", true); },
         Engine::LogLevel::Warning},
        {[](MetaKit::ILogger& logger) { logger.Error("Network is online: {0}", true); },
         Engine::LogLevel::Error},
    };
    MetaKit::EngineLogger logger;
    for (const Case& c : cases) {
        // The capture lives for one pass of the loop, so the single entry it must hold is the one
        // this case wrote.
        Engine::LogCapture capture;
        c.write(logger);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].level, c.level);
        EXPECT_EQ(capture.Entries()[0].message, "Network is online: True");
    }
}

TEST(MemoryLoggerTest, FormatsPositionalArgumentsAndKeepsEntriesInOrder) {
    MetaKit::MemoryLogger logger;

    // Placeholders go by argument number, not by position: {1} takes the int 1 and {0} the string.
    logger.Info("{1} before {0}", "second", 1);
    logger.Error("{0}: {1}", "PavroSystem", false);

    ASSERT_EQ(logger.Entries().size(), 2u);
    EXPECT_EQ(logger.Entries()[0].message, "1 before second");
    EXPECT_EQ(logger.Entries()[1].message, "PavroSystem: False");
    // A part of the message is enough for a match, but the severity must agree as well.
    EXPECT_TRUE(logger.Contains(MetaKit::LogSeverity::Error, "PavroSystem"));
    EXPECT_FALSE(logger.Contains(MetaKit::LogSeverity::Info, "PavroSystem"));
    EXPECT_EQ(logger.Count(MetaKit::LogSeverity::Info), 1u);
}

}  // namespace
