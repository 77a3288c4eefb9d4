#include "app/HeadlessRunner.h"
#include "app/report/Report.h"
#include "tests/support/BootedMap01.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A script reads one field at a time; what it reads is what the whole report would hold at that
// moment, the first read (which learns which section writes what) and every later one alike,
// including the fields one section completes after another wrote them.
TEST(ReportFieldTest, AFieldReadAloneIsWhatTheWholeReportHolds) {
    TestSupport::BootedMap01  world;
    ArcadeCentre::PlayOptions options;
    options.contentDir = ARCADE_CONTENT_DIR;
    const std::vector<std::string>              failures{"one failure"};
    const std::vector<ArcadeCentre::ShownPopup> shown{{"SomePopup", 1.5}};
    ArcadeCentre::ReportContext                 context;
    context.options = &options;
    context.frames = 120;
    context.simulatedSeconds = 2;
    context.failures = &failures;
    context.mapReady = true;
    context.popupsShown = &shown;

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as the fields are learned" : "from the sections that own them");
        const nlohmann::json report = ArcadeCentre::BuildReport(context);
        ASSERT_GT(report.size(), 50u);
        for (const auto& [name, value] : report.items()) {
            EXPECT_EQ(ArcadeCentre::ReportField(context, name), value) << name;
        }
        EXPECT_TRUE(ArcadeCentre::ReportField(context, "no_such_field").is_null());
        TestSupport::BootedMap01::Step(120);
        context.frames += 120;
    }
}

// A dotted path reads a member of an object field, as a step waiting on
// "daily_reward.received_count" does; a path that names no member reads null and is not held.
TEST(ReportFieldTest, ADottedPathReadsAMemberOfAnObjectField) {
    TestSupport::BootedMap01  world;
    ArcadeCentre::PlayOptions options;
    options.contentDir = ARCADE_CONTENT_DIR;
    ArcadeCentre::ReportContext context;
    context.options = &options;
    const nlohmann::json report = ArcadeCentre::BuildReport(context);
    ASSERT_TRUE(report.at("daily_reward").is_object());
    for (const char* member : {"offered", "claimed_tile", "doubled", "received_count"}) {
        const std::string path = std::string("daily_reward.") + member;
        EXPECT_EQ(ArcadeCentre::ReportField(context, path), report["daily_reward"][member]) << path;
        EXPECT_TRUE(ArcadeCentre::ReportHasField(report, path)) << path;
    }
    EXPECT_EQ(ArcadeCentre::ReportField(context, "daily_reward"), report["daily_reward"]);
    for (const char* missing :
         {"daily_reward.nothing", "daily_reward.offered.deeper", "no_such_field.offered", "cash.value"}) {
        EXPECT_TRUE(ArcadeCentre::ReportField(context, missing).is_null()) << missing;
        EXPECT_FALSE(ArcadeCentre::ReportHasField(report, missing)) << missing;
    }
}

}  // namespace
