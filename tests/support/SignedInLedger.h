#pragma once

#include "tests/support/SignedInWorld.h"

#include <memory>
#include <string>

namespace TembuPavro::Core {
class PavroSystem;
}  // namespace TembuPavro::Core
namespace TembuPavro::Systems {
class TimerSystem;
}  // namespace TembuPavro::Systems

namespace TestSupport {

// The signed-in world with the entity ledger on the device, over the ledger's server side.
//
//     SignedInLedger world;
//     world.InstallLedger(LedgerSeed::Parse(json));
//     world.SignIn();          // backend system, progressions and ledger, initialised
class SignedInLedger : public SignedInWorld {
public:
    using SignedInWorld::SignedInWorld;
    ~SignedInLedger() override;

    // SignedInWorld::SignIn, then builds the ledger (with `timers`, none by default) and, when
    // asked, initialises it.
    void SignIn(bool initialiseLedger = true);
    void BuildLedger();
    void SignOut() override;
    // Asks the ledger to create the seed's entities whose id holds `mapId`, as a map's grid
    // document would have it create them; the creation runs on as frames are stepped.
    void CreateMapEntities(const std::string& mapId);

    std::shared_ptr<TembuPavro::Systems::TimerSystem> timers;  // none unless a test makes one
    std::shared_ptr<TembuPavro::Core::PavroSystem>    ledger;
};

}  // namespace TestSupport
