#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lirra::Analytics {

// What this run's analytics reached, for the run's report: the events each service took (a live-ops
// event when the service answered it, a cloud or attribution event when it was handed over) and the
// distinct live-ops event names in the order they first arrived. A run starts from zero (the headless
// runner resets it as it boots, as the tests' process reset does).
struct AnalyticsRunFigures {
    int64_t                  liveOpsEvents = 0;
    int64_t                  cloudEvents = 0;
    int64_t                  attributionEvents = 0;  // events and ad-revenue reports
    std::vector<std::string> liveOpsNames;           // a few dozen at most: searched in place

    void LiveOpsEventArrived(std::string_view name) {
        ++liveOpsEvents;
        for (const std::string& seen : liveOpsNames) {
            if (seen == name) {
                return;
            }
        }
        liveOpsNames.emplace_back(name);
    }

    static AnalyticsRunFigures& Current() {
        static AnalyticsRunFigures figures;
        return figures;
    }
    static void Reset() { Current() = AnalyticsRunFigures{}; }
};

}  // namespace Lirra::Analytics
