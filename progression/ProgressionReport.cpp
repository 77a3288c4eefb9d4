/*
 * Collects a snapshot of each ended day in memory and builds the progression part of a JSON report
 * from it. RecordEndedDay adds an entry from the live systems, and MarkLastEndedDay later
 * completes that entry with the record flag and the bonus, so it has to run before the next day is
 * recorded. ProgressionReportFields joins the list with the current day, cell and saga figures.
 */
#include "progression/ProgressionReport.h"

#include "centre/customers/LikeSystem.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/tokens/TokenManager.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "progression/CellProducer.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergyBattery.h"
#include "progression/saga/SagaMapReport.h"

#include <nlohmann/json.hpp>

namespace QuorVella {

namespace {

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation.
std::vector<EndedDay>& EndedDays() {
    static std::vector<EndedDay> days;
    return days;
}

}  // namespace

// This is the live list, not a copy: recording or resetting days can invalidate references to its
// entries.
const std::vector<EndedDay>& EndedDaysThisRun() {
    return EndedDays();
}

void RecordEndedDay(int32_t day) {
    EndedDay entry;
    entry.day = day;
    // A system that is absent leaves its figures at 0, so a zero can also mean there was nothing
    // to read.
    const CurrencyManager* const wallet = CurrencyManager::Instance();
    entry.cash = wallet != nullptr ? wallet->GetCash() : 0;
    entry.earnings = TokenAndMoneySystem::TokenExchange::TodayEarningMoney();
    const TokenAndMoneySystem::MoneyBale* const pile = TokenAndMoneySystem::TokenExchange::MoneyBaleOfMap();
    entry.pileBills = pile != nullptr ? pile->ItemCount() : 0;
    const General::GameManager* const host = General::GameManager::Instance();
    const TokenManager* const         tokens = host != nullptr ? host->GetSystem<TokenManager>() : nullptr;
    entry.tokensOnFloor = tokens != nullptr ? tokens->GetTokensCount() : 0;
    if (const Customers::LikeSystem* const likes = Customers::LikeSystem::Instance()) {
        entry.happyCustomers = likes->DailyHappyCustomerAmount();
        entry.sadCustomers = likes->DailySadCustomerAmount();
    }
    EndedDays().push_back(entry);
}

void MarkLastEndedDay(bool record, int64_t bonus) {
    // With no day recorded the call does nothing, and back() would be undefined on an empty
    // vector. A second call for the same day overwrites the first.
    if (!EndedDays().empty()) {
        EndedDays().back().record = record;
        EndedDays().back().bonus = bonus;
    }
}

void ResetEndedDays() {
    EndedDays().clear();
}

nlohmann::json ProgressionReportFields() {
    nlohmann::json fields = nlohmann::json::object();
    fields["day"] = DayNightCycle::DayCounter;
    fields["day_state"] = DayNightCycle::IsOnDay() ? "Day" : "Night";
    nlohmann::json days = nlohmann::json::array();
    for (const EndedDay& entry : EndedDays()) {
        // nlohmann::json reads a list of string-keyed pairs as an object, so each day becomes one
        // object in the array.
        days.push_back({{"day", entry.day},
                        {"earnings", entry.earnings},
                        {"cash", entry.cash},
                        {"pile_bills", entry.pileBills},
                        {"tokens_on_floor", entry.tokensOnFloor},
                        {"happy_customers", entry.happyCustomers},
                        {"sad_customers", entry.sadCustomers},
                        {"bonus", entry.bonus},
                        {"record", entry.record}});
    }
    fields["days"] = std::move(days);
    fields["cells_collected"] = CellProducer::CellsCollectedThisRun();
    fields["cells_loaded"] = EnergyBattery::CellsLoadedThisRun();
    fields["cell_stock"] = CellProducer::CellStock();
    // update overwrites keys that already exist, so a saga field with the same name as one above
    // would replace it.
    fields.update(SagaMapReportFields());
    return fields;
}

}  // namespace QuorVella
