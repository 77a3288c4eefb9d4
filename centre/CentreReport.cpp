/*
 * Builds one JSON snapshot of the centre at the moment of the call, pulling every figure rather
 * than being notified of changes. Live state is reached through singletons: the wallet directly,
 * the player, entity list and token registry through the game manager, and the ledger through the
 * coordinator. Totals come from the per-run counters, which the components raise as things happen
 * and which this code only reads. A singleton or system that is absent gives a zero, a null or an
 * empty object, so a report can be taken before a scene is fully set up.
 */
#include "centre/CentreReport.h"

#include "centre/CentreRunCounters.h"
#include "centre/customers/BadCustomer.h"
#include "centre/customers/BaseCustomerAI.h"
#include "centre/customers/CustomerSpawn.h"
#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/Machines.h"
#include "centre/devices/SecondSeatArcadeMachines.h"
#include "centre/devices/VendingMachines.h"
#include "centre/devices/ZoneOpener.h"
#include "centre/helpers/BaseHelperAI.h"
#include "centre/player/PlayerController.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/MoneyTakeArea.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/tokens/TokenManager.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Transform.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace QuorVella {

namespace {

// Millimetres are enough to compare two runs and keep float noise out of the report.
double Rounded(double value) {
    // Scales to thousandths, rounds halves away from zero and scales back: 1.23456 becomes
    // 1234.56, then 1235, then 1.235.
    return std::round(value * 1000.0) / 1000.0;
}

}  // namespace

// Each key is written on every path, whatever is absent from the scene, so a reader can look up a
// field without first testing that it exists. Keep a fallback beside any new source.
nlohmann::json CentreReportFields() {
    nlohmann::json               fields = nlohmann::json::object();
    const CurrencyManager* const wallet = CurrencyManager::Instance();
    fields["cash"] = wallet != nullptr ? wallet->GetCash() : 0;
    fields["gems"] = wallet != nullptr ? wallet->GetGemAmount() : 0;
    fields["player_coins"] = wallet != nullptr ? wallet->GetPlayerCoinAmount() : 0;
    fields["gatcha_tokens"] = wallet != nullptr ? wallet->GetGatchaTokenAmount() : 0;
    fields["energy_cells"] = wallet != nullptr ? wallet->GetEnergyCellAmount() : 0;

    const General::GameManager* const                      host = General::GameManager::Instance();
    // A missing host also yields a null player, so the single test below covers both cases.
    const Scripts::PlayerMovement::PlayerController* const player =
        host != nullptr ? host->PlayerController.Get() : nullptr;
    if (player != nullptr) {
        const glm::vec3 position = player->transform()->position();
        // Three plain numbers in braces become a JSON array in the order x, y, z.
        fields["player_position"] = {Rounded(position.x), Rounded(position.y), Rounded(position.z)};
        fields["distance_walked"] = Rounded(player->DistanceWalked());
    } else {
        // Null rather than zeros, since [0, 0, 0] would read as a player standing at the origin.
        fields["player_position"] = nullptr;
        fields["distance_walked"] = 0.0;
    }

    // The map's devices are its bound arcade machines, second seats and vending machines.
    nlohmann::json                              devices = nlohmann::json::object();
    const TembuPavro::Core::PavroManager* const entities =
        host != nullptr ? host->pavroManager.Get() : nullptr;
    if (entities != nullptr) {
        for (const Engine::Ref<TembuPavro::Core::AbstractPavroEntity>& ref : entities->PavroEntities) {
            const TembuPavro::Core::AbstractPavroEntity* const entity = ref.Get();
            // An entry of the list can resolve to no entity; it is skipped before its id is read.
            if (entity == nullptr) {
                continue;
            }
            const std::string& id = entity->EntityId();
            // rfind with position 0 can match only at the very start, so this is a prefix test:
            // "pc_3" passes, while "old_pc_3" gives npos and counts as a mismatch. The entity is
            // skipped only when neither prefix fits.
            if (id.rfind("pc_", 0) != 0 && id.rfind("vending_", 0) != 0) {
                continue;
            }
            const auto& record = entity->PavroEntityData();
            // An entity that has no ledger record yet is still listed, at level 0. Ids are the
            // keys, so a repeated id would keep the level read last.
            devices[id] = record != nullptr ? record->Level : 0;
        }
    }
    // Created as an object above, so without entities this is {} and not null.
    fields["devices"] = std::move(devices);
    fields["devices_bought"] = Machines::DevicesBoughtThisRun();
    fields["devices_upgraded"] = Machines::DevicesUpgradedThisRun();
    fields["machines_broken"] = ArcadeMachines::MachinesBrokenThisRun();
    fields["repairs"] = ArcadeMachines::RepairsThisRun();
    // The same counter under a second name; both keys have to keep reading one source to stay
    // equal.
    fields["machines_repaired"] = ArcadeMachines::RepairsThisRun();
    fields["tokens_dropped"] = ArcadeMachines::TokensDroppedThisRun();
    fields["zones_opened"] = ZoneOpener::ZonesOpenedThisRun();
    fields["customers_spawned"] = Customers::CustomerSpawn::CustomersSpawnedThisRun();
    fields["customers_served"] = Customers::BaseCustomerAI::CustomersServedThisRun();
    fields["customers_angry"] = Customers::BaseCustomerAI::CustomersAngryThisRun();
    fields["vending_cash"] = VendingMachines::CashPaidThisRun();
    fields["second_seat_plays"] = SecondSeatArcadeMachines::PlaysThisRun();
    const CentreRunCounters& counters = CentreRunCounters::Current();
    fields["bad_customers"] = counters.badCustomers;
    fields["bad_customers_slapped"] = counters.badCustomersSlapped;
    // The bad customers a slap would stop now: those heading for or playing a machine.
    int32_t atMachines = 0;
    for (const Customers::BadCustomer* const bad : Engine::Registered<Customers::BadCustomer>::Instances()) {
        // The conditional takes in the whole && test, so a guest adds 1 only with a machine
        // assigned and no slap so far.
        atMachines += bad->AssignedMachine() != nullptr && !bad->IsSlapped() ? 1 : 0;
    }
    fields["bad_customers_at_machines"] = atMachines;
    fields["rich_customers"] = counters.richCustomers;
    fields["rich_customers_served"] = counters.richCustomersServed;

    nlohmann::json                           payments = nlohmann::json::object();
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    // The shared pointer keeps the ledger alive while its transactions are walked below.
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger =
        coordinator != nullptr ? coordinator->GetSystem<TembuPavro::Core::PavroSystem>() : nullptr;
    if (ledger != nullptr) {
        for (const auto& [transactionId, reserved] : ledger->PartialTransactions()) {
            // Adds up the reserved values across all resources of one transaction, whatever their
            // kind: 30 of one and 5 of another are reported as 35. A transaction with nothing
            // reserved shows 0.
            int64_t amount = 0;
            for (const auto& [resourceId, value] : reserved) {
                amount += value;
            }
            payments[transactionId] = amount;
        }
    }
    fields["open_payments"] = std::move(payments);

    // The road from the floor to the wallet.
    const TokenManager* const registry = host != nullptr ? host->GetSystem<TokenManager>() : nullptr;
    const TokenAndMoneySystem::MoneyBale* const pile = TokenAndMoneySystem::TokenExchange::MoneyBaleOfMap();
    // Zero stands both for an empty floor and for a missing registry; the bills on the pile below
    // work the same way.
    fields["tokens_on_floor"] = registry != nullptr ? registry->GetTokensCount() : 0;
    fields["catch_plane_moves"] = CentreRunCounters::Current().catchPlaneMoves;
    fields["tokens_collected"] = TokenAndMoneySystem::TokenCollector::TokensCollectedThisRun();
    fields["tokens_exchanged"] = TokenAndMoneySystem::TokenExchange::TokensExchangedThisRun();
    fields["pile_bills"] = pile != nullptr ? pile->ItemCount() : 0;
    fields["cash_collected"] = TokenAndMoneySystem::MoneyTakeArea::CashCollectedThisRun();
    fields["today_earning"] = TokenAndMoneySystem::TokenExchange::TodayEarningMoney();

    // The helper robots and the chip rain.
    fields["helpers_working"] = Helpers::BaseHelperAI::WorkingCount();
    fields["helper_tokens_exchanged"] = CentreRunCounters::Current().helperTokensExchanged;
    fields["rain_tokens"] = CentreRunCounters::Current().rainTokens;
    return fields;
}

}  // namespace QuorVella
