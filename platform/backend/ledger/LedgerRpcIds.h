#pragma once

namespace Backend::LedgerRpc {

// The ledger's remote procedures, as the game's ledger (PavroSystem) calls them.
inline constexpr const char* GetConfig = "rpc_pavro_get_config";
inline constexpr const char* GetState = "rpc_pavro_get_state";
inline constexpr const char* BasicSync = "rpc_pavro_basic_sync";

}  // namespace Backend::LedgerRpc
