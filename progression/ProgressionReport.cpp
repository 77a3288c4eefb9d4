#include "progression/ProgressionReport.h"

#include "centre/wallet/CurrencyManager.h"
#include "progression/DayNightCycle.h"

#include <nlohmann/json.hpp>

namespace QuorVella {

namespace {

std::vector<EndedDay>& EndedDays() {
    static std::vector<EndedDay> days;
    return days;
}

}  // namespace

const std::vector<EndedDay>& EndedDaysThisRun() {
    return EndedDays();
}

void RecordEndedDay(int32_t day) {
    EndedDay entry;
    entry.day = day;
    const CurrencyManager* const wallet = CurrencyManager::Instance();
    entry.cash = wallet != nullptr ? wallet->GetCash() : 0;
    EndedDays().push_back(entry);
}

void ResetEndedDaysForTests() {
    EndedDays().clear();
}

nlohmann::json ProgressionReportFields() {
    nlohmann::json fields = nlohmann::json::object();
    fields["day"] = DayNightCycle::DayCounter;
    fields["day_state"] = DayNightCycle::IsOnDay() ? "Day" : "Night";
    nlohmann::json days = nlohmann::json::array();
    for (const EndedDay& entry : EndedDays()) {
        days.push_back({{"day", entry.day}, {"cash", entry.cash}});
    }
    fields["days"] = std::move(days);
    return fields;
}

}  // namespace QuorVella
