#include "app/report/Report.h"

#include "app/report/BoosterSection.h"
#include "app/report/CenterEnergySection.h"
#include "app/report/CentreSection.h"
#include "app/report/FrameworkCharactersSection.h"
#include "app/report/FrameworkCustomersSection.h"
#include "app/report/FrameworkDevicesSection.h"
#include "app/report/FrameworkLevelsSection.h"
#include "app/report/FrameworkPlayerSection.h"
#include "app/report/FrameworkSection.h"
#include "app/report/FrameworkStockSection.h"
#include "app/report/FrameworkWorkersSection.h"
#include "app/report/GatchaSection.h"
#include "app/report/LeaderboardSection.h"
#include "app/report/MapSection.h"
#include "app/report/OffersSection.h"
#include "app/report/ProgressionSection.h"
#include "app/report/RunSection.h"
#include "app/report/ScriptSection.h"
#include "app/report/StartupSection.h"
#include "app/report/TemplateSettingsSection.h"
#include "app/report/TemplateSystemsSection.h"
#include "app/report/UITemplateSection.h"

#include "centre/CentreRunCounters.h"
#include "foundation/startup/GameCoordinator.h"
#include "progression/ProgressionReport.h"
#include "progression/boosters/BoosterReport.h"

#include <string>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {
namespace {

using Section = void (*)(const ReportContext&, nlohmann::json&);

// Each section writes its own fields; a subsystem adds its fields with a section and a line here.
// One section a line, so that each subsystem adds a line of its own.
// clang-format off
constexpr Section kSections[] = {
    RunSection,
    MapSection,
    StartupSection,
    CentreSection,
    ProgressionSection,
    UITemplateSection,
    FrameworkSection,
    CenterEnergySection,
    ScriptSection,
    GatchaSection,
    BoosterSection,
    OffersSection,
    FrameworkDevicesSection,
    LeaderboardSection,
    TemplateSystemsSection,
    FrameworkLevelsSection,
    FrameworkCharactersSection,
    FrameworkStockSection,
    TemplateSettingsSection,
    FrameworkCustomersSection,
    FrameworkWorkersSection,
    FrameworkPlayerSection,
};
// clang-format on

}  // namespace

nlohmann::json BuildReport(const ReportContext& context) {
    nlohmann::json report = nlohmann::json::object();
    for (const Section section : kSections) {
        section(context, report);
    }
    return report;
}

const QuorVella::GameCoordinator* RunningCoordinator() {
    return dynamic_cast<const QuorVella::GameCoordinator*>(MetaKit::MetaKitCoordinator::Instance());
}

void StartRunFigures() {
    QuorVella::CentreRunCounters::Reset();
    QuorVella::ResetEndedDays();
    Managers::BoosterReport::Reset();
}

nlohmann::json ReportField(const ReportContext& context, std::string_view field) {
    nlohmann::json report = BuildReport(context);
    const auto     it = report.find(std::string(field));
    return it != report.end() ? std::move(*it) : nlohmann::json();
}

}  // namespace ArcadeCentre
