/*
 * Copies each achievement field to the top level of the report, replacing a value already there.
 */
#include "app/report/AchievementSection.h"

#include "rewards/achievements/AchievementReport.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void AchievementSection(const ReportContext& /*context*/, nlohmann::json& report) {
    nlohmann::json fields = Managers::AchievementReport::Fields();
    for (auto& [name, value] : fields.items()) {
        // fields is a local object, so its values can be moved out.
        report[name] = std::move(value);
    }
}

}  // namespace ArcadeCentre
