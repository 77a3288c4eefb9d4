#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// What a centre's day ended with, recorded by the day clock when the countdown runs out.
struct EndedDay {
    int32_t day = 0;             // the clock's day number (0 for a map's first day)
    int64_t earnings = 0;        // cash exchanged during the day (the exchange's day earnings)
    int64_t cash = 0;            // the wallet's cash of the current map
    int64_t pileBills = 0;       // bills waiting on the map's cash pile
    int32_t tokensOnFloor = 0;   // tokens lying uncollected
    int32_t happyCustomers = 0;  // the like system's counts of the day
    int32_t sadCustomers = 0;
};

// The days ended in this run, in order.
const std::vector<EndedDay>& EndedDaysThisRun();
// Records the day that just ended, with the figures the report gives for it.
void RecordEndedDay(int32_t day);
// Forgets them: a run starts with none.
void ResetEndedDays();

// The progression's part of a run's report: "day" (the clock's day number), "day_state" ("Day" or
// "Night") and "days", one entry per ended day of the run ({"day", "earnings", "cash", "pile_bills",
// "tokens_on_floor", "happy_customers", "sad_customers"}).
nlohmann::json ProgressionReportFields();

}  // namespace QuorVella
