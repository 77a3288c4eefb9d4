#pragma once

#include <cstdint>

namespace QuorVella {

// What the centre did since the run began (its devices, tokens, customers and energy cells), for the run's
// report: the components count as it happens, and a run starts from zero (the headless runner sets the
// counters back when it boots, as the tests' process reset does), so a script reading them waits for its own
// run's figures.
struct CentreRunCounters {
    int32_t devicesBought = 0;
    int32_t devicesUpgraded = 0;
    int32_t machinesBroken = 0;
    int32_t repairs = 0;
    int32_t tokensDropped = 0;
    int32_t catchPlaneMoves = 0;  // tokens the catch plane under the map put back over the player
    int32_t zonesOpened = 0;
    int32_t gachaSpins = 0;
    int32_t customersSpawned = 0;
    int32_t customersServed = 0;
    int32_t customersAngry = 0;
    int64_t tokensCollected = 0;
    int64_t tokensExchanged = 0;
    int64_t helperTokensExchanged = 0;  // of them, those the helper robots carried
    int64_t rainTokens = 0;             // tokens dropped by chip rains
    int64_t cashCollected = 0;
    int32_t lostEarningsOffered = 0;  // the cash the lost-earnings popup offered last
    int64_t cellsCollected = 0;
    int64_t cellsLoaded = 0;
    int64_t vendingCash = 0;          // paid by vending machines straight into the wallet
    int32_t secondSeatPlays = 0;      // plays started on second seats
    int32_t badCustomers = 0;         // bad customers let in
    int32_t badCustomersSlapped = 0;  // ... and stopped by the player
    int32_t richCustomers = 0;        // rich customers created
    int32_t richCustomersServed = 0;  // ... who played a machine

    static CentreRunCounters& Current() {
        static CentreRunCounters counters;
        return counters;
    }
    static void Reset() { Current() = CentreRunCounters(); }
};

}  // namespace QuorVella
