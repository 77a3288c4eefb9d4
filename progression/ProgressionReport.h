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
    bool    record = false;  // the day's earnings were the best yet
    int64_t bonus = 0;       // the cash bonus claimed on the day's results
};

// The days ended in this run, in order.
const std::vector<EndedDay>& EndedDaysThisRun();
// Records the day that just ended, with the figures the report gives for it.
void RecordEndedDay(int32_t day);
// Forgets them: a run starts with none.
void ResetEndedDays();
// The end-of-day results of the last day recorded; nothing before the first.
void MarkLastEndedDay(bool record, int64_t bonus);

// The progression's part of a run's report: "day" (the clock's day number), "day_state" ("Day" or
// "Night"), "days", one entry per ended day of the run ({"day", "earnings", "cash", "pile_bills",
// "tokens_on_floor", "happy_customers", "sad_customers", "bonus", "record"}), and the energy
// cells' road: "cells_collected", "cells_loaded" and "cell_stock"; and the saga map's fields
// (SagaMapReportFields).
nlohmann::json ProgressionReportFields();

}  // namespace QuorVella
