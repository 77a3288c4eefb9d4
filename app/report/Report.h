#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class InputScriptPlayer;
}
namespace QuorVella {
class GameCoordinator;
}

namespace ArcadeCentre {

struct PlayOptions;

// A popup the game's popup queue put on show, and when (simulated seconds).
struct ShownPopup {
    std::string id;
    double      at = 0;
};

// What the runner knows of the run, for the report's sections: the game itself they read from
// the running scene and the coordinator's systems.
struct ReportContext {
    const PlayOptions*               options = nullptr;
    int64_t                          frames = 0;
    double                           simulatedSeconds = 0;   // to the millisecond
    const std::vector<std::string>*  failures = nullptr;     // what failed, in order; none: nothing
    const Engine::InputScriptPlayer* input = nullptr;        // none without --input
    bool                             mapReady = false;       // the loaded map announced itself ready
    size_t                           entities = 0;           // the ready map's entities
    std::string                      popup;                  // the popup on show; empty when none
    const std::vector<ShownPopup>*   popupsShown = nullptr;  // in the order shown; none: no popup
    std::string                      scriptStopped;  // why the script stopped short; empty: it did not
};

// The run's report: every section's fields in one object. The runner builds it at the end of a
// run and whenever an input script reads a field during one.
nlohmann::json BuildReport(const ReportContext& context);

// The game's coordinator, once the boot scene has made it; none before, or in a scene without it.
const QuorVella::GameCoordinator* RunningCoordinator();

// Sets the figures the game counts for the report (purchases, tokens, ended days, ...) back to
// zero: a run's report counts from its own start, even when a process plays several runs.
void StartRunFigures();

// One field of the report as it would be built now; a null value when no section writes it. Only
// the section that writes the field is run (and a section that completes it), once the sections'
// fields are known from a first full build. A dotted path ("daily_reward.received_count") reads a
// member of an object field, and of the objects within it; null where a member is missing.
nlohmann::json ReportField(const ReportContext& context, std::string_view field);

// Whether a report holds the field, or every member a dotted path names.
bool ReportHasField(const nlohmann::json& report, std::string_view field);

}  // namespace ArcadeCentre
