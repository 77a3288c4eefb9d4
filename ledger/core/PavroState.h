#pragma once

#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroProgression.h"
#include "platform/engine/Dictionary.h"
#include "platform/kit/backend/JsonFields.h"

#include <cstdint>
#include <string>

namespace TembuPavro::Core {

// A whole ledger state: the answer of "rpc_pavro_get_state" and "rpc_pavro_basic_sync", and the
// working copy every entity operation changes. Copies are deep (definitions stay shared).
struct PavroState {
    Engine::Dictionary<std::string, PavroEntityData>  Entities;           // by entity id
    Engine::Dictionary<std::string, int64_t>          Resources;          // the amounts the backend holds
    Engine::Dictionary<std::string, PavroProgression> PavroProgressions;  // evaluated progressions

    PavroState Clone() const { return *this; }

    void Reflect(MetaKit::JsonFields& json) {
        json("entities", Entities);
        json("resources", Resources);
        json("pavro_progressions", PavroProgressions);
    }
};

}  // namespace TembuPavro::Core
