#include "app/report/Report.h"

#include "app/report/AbilitySection.h"
#include "app/report/AchievementSection.h"
#include "app/report/AdsSection.h"
#include "app/report/AnalyticsSection.h"
#include "app/report/BoosterSection.h"
#include "app/report/CenterEnergySection.h"
#include "app/report/CentreSection.h"
#include "app/report/CloudServicesSection.h"
#include "app/report/DailyRewardSection.h"
#include "app/report/DailyTaskSection.h"
#include "app/report/FirstDayShopSection.h"
#include "app/report/FrameworkCharactersSection.h"
#include "app/report/FrameworkCustomersSection.h"
#include "app/report/FrameworkDevicesSection.h"
#include "app/report/FrameworkLevelsSection.h"
#include "app/report/FrameworkPlayerSection.h"
#include "app/report/FrameworkSection.h"
#include "app/report/FrameworkStockSection.h"
#include "app/report/FrameworkWorkersSection.h"
#include "app/report/GamerRoadSection.h"
#include "app/report/GatchaSection.h"
#include "app/report/HudSection.h"
#include "app/report/LeaderboardSection.h"
#include "app/report/MapSection.h"
#include "app/report/MilestoneSection.h"
#include "app/report/NavigationAndGiftSection.h"
#include "app/report/OffersSection.h"
#include "app/report/PlatformServicesSection.h"
#include "app/report/PredictionAndReviewSection.h"
#include "app/report/ProgressionSection.h"
#include "app/report/RunSection.h"
#include "app/report/ScriptSection.h"
#include "app/report/ShopSection.h"
#include "app/report/SkinSection.h"
#include "app/report/StartupSection.h"
#include "app/report/TemplateSettingsSection.h"
#include "app/report/TemplateSystemsSection.h"
#include "app/report/TimedOffersSection.h"
#include "app/report/TutorialSection.h"
#include "app/report/UITemplateSection.h"

#include "centre/CentreRunCounters.h"
#include "foundation/startup/GameCoordinator.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "platform/sdk/notifications/NotificationsPlatform.h"
#include "platform/sdk/prediction/PredictionService.h"
#include "platform/sdk/sessionrecording/SessionRecordingPlatform.h"
#include "platform/sdk/social/SocialPlatform.h"
#include "progression/ProgressionReport.h"
#include "progression/boosters/BoosterReport.h"
#include "rewards/abilities/AbilityReport.h"
#include "rewards/achievements/AchievementReport.h"
#include "rewards/daily_reward/DailyRewardReport.h"
#include "services/CorvintSystem.h"
#include "services/analytics/AnalyticsRunFigures.h"
#include "shop/ShopReport.h"
#include "shop/ShopRunCounters.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>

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
    HudSection,
    AdsSection,
    AnalyticsSection,
    DailyRewardSection,
    AchievementSection,
    ShopSection,
    NavigationAndGiftSection,
    DailyTaskSection,
    GamerRoadSection,
    FirstDayShopSection,
    CloudServicesSection,
    TimedOffersSection,
    SkinSection,
    AbilitySection,
    PlatformServicesSection,
    PredictionAndReviewSection,
    TutorialSection,
    MilestoneSection,
};
// clang-format on

// A section that adds to a field an earlier section wrote (it reads the report built so far):
// reading that field alone runs both, in report order.
struct Completion {
    std::string_view field;
    Section          section;
};
constexpr Completion kCompletions[] = {
    {"days", CenterEnergySection},
};

// Which section writes each field: learned from what the sections write the first time a field is
// read, so a section owns exactly the fields it writes and a new field needs no list of its own.
std::map<std::string, size_t, std::less<>>& Owners() {
    static std::map<std::string, size_t, std::less<>> owners;
    return owners;
}

// The field as its owner writes it now, with the sections that complete it; nothing when the
// owner is not known yet or did not write it this time.
bool ReadFromOwner(const ReportContext& context, std::string_view field, nlohmann::json& value) {
    const auto& owners = Owners();
    const auto  owner = owners.find(field);
    if (owner == owners.end()) {
        return false;
    }
    nlohmann::json part = nlohmann::json::object();
    kSections[owner->second](context, part);
    for (const Completion& completion : kCompletions) {
        if (completion.field == field) {
            completion.section(context, part);
        }
    }
    const auto it = part.find(field);
    if (it == part.end()) {
        return false;
    }
    value = std::move(*it);
    return true;
}

// Builds the whole report as BuildReport does, one section at a time, and notes the section that
// wrote each field (the last, should two write one: the report keeps its value). A section that
// completes a field finds it as the sections before it left it.
nlohmann::json BuildLearningOwners(const ReportContext& context) {
    auto&          owners = Owners();
    nlohmann::json report = nlohmann::json::object();
    for (size_t index = 0; index < std::size(kSections); ++index) {
        nlohmann::json part = nlohmann::json::object();
        for (const Completion& completion : kCompletions) {
            const auto written = report.find(completion.field);
            if (completion.section == kSections[index] && written != report.end()) {
                part[std::string(completion.field)] = *written;
            }
        }
        kSections[index](context, part);
        for (auto& [name, value] : part.items()) {
            bool completed = false;
            for (const Completion& completion : kCompletions) {
                completed = completed || (completion.section == kSections[index] && completion.field == name);
            }
            if (!completed) {
                owners.insert_or_assign(name, index);
            }
            report[name] = std::move(value);
        }
    }
    return report;
}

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
    Lirra::Analytics::AnalyticsRunFigures::Reset();
    QuorVella::ResetEndedDays();
    Managers::BoosterReport::Reset();
    Quorvella::DailyReward::DailyRewardRunRecord::Reset();
    Managers::AchievementReport::Reset();
    PlayerAbilitySystem::AbilityRunRecord::Reset();
    QuorVella::Scripts::Core::UI::ShopRunFigures::Reset();
    QuorVella::ShopRunCounters::Reset();
    Sdk::CloudAnalyticsPlatform::Reset();
    Sdk::AttributionPlatform::Reset();
    // A run is a start of the game on its own device: the data folder holds what the device kept.
    Sdk::SocialPlatform::Reset();
    Sdk::Notifications::NotificationsPlatform::Reset();
    Sdk::SessionRecordingPlatform::Reset();
    Sdk::PredictionService::Reset();
    Corvint::CorvintSystem::ResetRunFigures();
}

namespace {

// The member a dotted path names within `value`, starting at the path's first step; none where a
// step names no member of an object.
const nlohmann::json* Find(const nlohmann::json& value, std::string_view path) {
    const nlohmann::json* at = &value;
    while (true) {
        const size_t dot = path.find('.');
        if (!at->is_object()) {
            return nullptr;
        }
        const auto it = at->find(path.substr(0, dot));
        if (it == at->end()) {
            return nullptr;
        }
        at = &*it;
        if (dot == std::string_view::npos) {
            return at;
        }
        path.remove_prefix(dot + 1);
    }
}

}  // namespace

nlohmann::json ReportField(const ReportContext& context, std::string_view field) {
    // A dotted path is read from the field before its first dot.
    const std::string_view top = field.substr(0, field.find('.'));
    nlohmann::json         value = nlohmann::json::object();
    if (!ReadFromOwner(context, top, value[std::string(top)])) {
        nlohmann::json report = BuildLearningOwners(context);
        const auto     it = report.find(top);
        if (it == report.end()) {
            return nlohmann::json();
        }
        value[std::string(top)] = std::move(*it);
    }
    const nlohmann::json* const found = Find(value, field);
    return found != nullptr ? *found : nlohmann::json();
}

bool ReportHasField(const nlohmann::json& report, std::string_view field) {
    return Find(report, field) != nullptr;
}

}  // namespace ArcadeCentre
