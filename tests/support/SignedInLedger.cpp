/*
 * Puts the entity ledger on top of the signed-in world. Signing in brings up the backend and
 * progressions first, then builds the ledger over them; signing out drops the ledger before them.
 * Creating entities needs a built ledger, since the predefined instances are read from it.
 */
#include "tests/support/SignedInLedger.h"

#include "ledger/core/PavroSystem.h"
#include "ledger/timers/TimerSystem.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/systems/ProgressionSystem.h"
#include "tests/support/RunToEnd.h"

#include <vector>

namespace TestSupport {

SignedInLedger::~SignedInLedger() {
    ledger.reset();
}

void SignedInLedger::SignIn(bool initialiseLedger) {
    SignedInWorld::SignIn();
    BuildLedger();
    if (initialiseLedger) {
        RunToEnd(ledger->InitializeAsync());
    }
}

void SignedInLedger::BuildLedger() {
    // `timers` is read here, so a test that wants one sets it before signing in.
    ledger = std::make_shared<TembuPavro::Core::PavroSystem>(backend, progressions, timers, logger);
}

void SignedInLedger::SignOut() {
    ledger.reset();
    SignedInWorld::SignOut();
}

void SignedInLedger::CreateMapEntities(const std::string& mapId) {
    std::vector<TembuPavro::Core::EntityCreationData> creations;
    for (const auto& [id, instance] : ledger->PredefinedEntityInstances()) {
        // Matches anywhere in the id, so an empty `mapId` selects every predefined entity.
        if (id.find(mapId) != std::string::npos) {
            creations.push_back({id, instance.EntityType, static_cast<int32_t>(instance.InitialLevel), {}});
        }
    }
    ledger->CreateEntitiesAsync(std::move(creations)).Forget();
}

}  // namespace TestSupport
