/*
 * Reports what the template sample's leaderboard shows at the moment of the call, with an empty
 * list, null and an empty string when there is no sample instance.
 */
#include "app/report/LeaderboardSection.h"

#include "ui_template/sample/UITemplateSample.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace ArcadeCentre {

void LeaderboardSection(const ReportContext& /*context*/, nlohmann::json& report) {
    const Lirra::UI::Sample::UITemplateSample* const sample = Lirra::UI::Sample::UITemplateSample::Instance();
    report["leaderboard_rows"] =
        sample != nullptr ? nlohmann::json(sample->LeaderboardRows()) : nlohmann::json::array();
    // An empty optional stands for no sample as well as for no pinned row, so both are reported as
    // null.
    const std::optional<std::string> pinned =
        sample != nullptr ? sample->LeaderboardPinned() : std::optional<std::string>();
    report["leaderboard_pinned"] = pinned.has_value() ? nlohmann::json(*pinned) : nlohmann::json(nullptr);
    report["leaderboard_board"] = sample != nullptr ? sample->LeaderboardBoard() : std::string();
}

}  // namespace ArcadeCentre
