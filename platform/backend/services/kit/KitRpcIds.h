#pragma once

#include <string_view>

// The remote procedures the kit's server side answers (KitServer registers them), shared with the
// kit's client systems so neither side can misspell one. Payloads are JSON objects; their members
// are listed in content/backend/kit/README.md.
namespace Backend::KitRpc {

inline constexpr std::string_view InventoryList = "kit_inventory_list";
inline constexpr std::string_view InventoryCodex = "kit_inventory_codex";
inline constexpr std::string_view InventoryGrant = "kit_inventory_grant";

inline constexpr std::string_view EnergiesGet = "kit_energies_get";
inline constexpr std::string_view EnergiesGrant = "kit_energies_grant";
inline constexpr std::string_view EnergiesSpend = "kit_energies_spend";
// The game calls this one by its own name (the centre energy's level settings).
inline constexpr std::string_view GrantEnergyModifiers = "rpc_grant_energy_modifiers";

inline constexpr std::string_view StoreList = "kit_store_list";
inline constexpr std::string_view StorePurchase = "kit_store_purchase";

inline constexpr std::string_view AchievementsGet = "kit_achievements_get";
inline constexpr std::string_view AchievementsUpdate = "kit_achievements_update";
inline constexpr std::string_view AchievementsClaim = "kit_achievements_claim";

inline constexpr std::string_view ProgressionsGet = "kit_progressions_get";

}  // namespace Backend::KitRpc
