#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuorVella {

// The centre's part of a run's report, read from the running scene: the wallet's five balances
// ("cash" of the current map, "gems", "player_coins", "gatcha_tokens", "energy_cells"; 0 without a
// wallet), the player's "player_position" ([x, y, z], null without a player) and the
// "distance_walked" since his object was created (0 without a player); "devices" (entity id ->
// level of the map's bound devices), "devices_bought" and "devices_upgraded" (purchases made
// through devices in this run), "machines_broken", "repairs" (also read as "machines_repaired"),
// "tokens_dropped" (arcade machines that broke, broken machines repaired and tokens the machines
// dropped in this run), "zones_opened" (zones
// opened in this run) and "open_payments" (the ledger's unfinished ground payments:
// transaction id -> amount reserved); the tokens: "tokens_on_floor" (registered on the map's
// floor), "catch_plane_moves" (tokens that fell through the floor and were put back over the
// player by the catch plane in this run), "tokens_collected" and "tokens_exchanged" (by every stack in this
// run), "pile_bills" (bills on the map's cash pile), "cash_collected" (cash taken from the pile in this run)
// and "today_earning" (cash exchanged since the day started); the special guests: "bad_customers" (let in),
// "bad_customers_slapped", "bad_customers_at_machines" (heading for or playing a machine now: a slap would
// stop them), "rich_customers" (created) and "rich_customers_served" (who played); the helpers:
// "helpers_working" (robots at work now), "helper_tokens_exchanged" (tokens the robots' stacks exchanged in
// this run) and "rain_tokens" (tokens the chip rains dropped in this run).
nlohmann::json CentreReportFields();

}  // namespace QuorVella
