/*
 * Runs the second seat of an arcade machine, a device that serves its own customers but takes its
 * energy, durability, level data and, when it has none of its own, meshes from a main machine.
 * Binding finds that machine first and links the two, then the base class binds the seat. From
 * then on a status check announces the seat by day whenever it can serve. A play started through
 * the base class reaches Work, which drops tokens one by one from a pool until the count is
 * reached or the play is cancelled.
 */
#include "centre/devices/SecondSeatArcadeMachines.h"

#include "centre/devices/ArcadeMachines.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/services/PoolManager.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "progression/DayNightCycle.h"

#include <string>
#include <string_view>
#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SecondSeatArcadeMachines);

using Quorvella::Systems::Pool::PoolType;

namespace {

// Searches the entities of the seat's own manager first, then the whole scene when there is no
// manager or it holds no match. The first entity with the id settles the search, and a null result
// is turned into an error by ResolveMainMachine.
ArcadeMachines* MachineOfEntity(const TembuPavro::Core::PavroEntity& seat, const std::string& entityId) {
    if (const TembuPavro::Core::PavroManager* const manager = seat.PavroManager()) {
        for (const Engine::Ref<TembuPavro::Core::AbstractPavroEntity>& ref : manager->PavroEntities) {
            auto* const entity = dynamic_cast<TembuPavro::Core::PavroEntity*>(ref.Get());
            if (entity != nullptr && entity->EntityId() == entityId) {
                return entity->GetComponent<ArcadeMachines>();
            }
        }
    }
    // A seat bound outside a scene entity manager looks through the scene once.
    for (TembuPavro::Core::PavroEntity* const entity :
         Engine::FindObjectsOfType<TembuPavro::Core::PavroEntity>(true)) {
        if (entity->EntityId() == entityId) {
            return entity->GetComponent<ArcadeMachines>();
        }
    }
    return nullptr;
}

}  // namespace

void SecondSeatArcadeMachines::Reflect(Engine::Fields& fields) {
    Machines::Reflect(fields);
    fields.Field("mainMachine", mainMachine);
}

void SecondSeatArcadeMachines::OnEnable() {
    Machines::OnEnable();
    // A valid token means the seat is already subscribed, so a repeated enable does not add a
    // second handler. OnDisable swaps in an empty token, which lets the next enable subscribe
    // again.
    if (!_dayStartToken.IsValid()) {
        _dayStartToken = DayNightCycle::OnDayStart.Subscribe([this]() { OnDayStart(); },
                                                             gameObject()->SharedComponent(this));
    }
}

void SecondSeatArcadeMachines::OnDisable() {
    Machines::OnDisable();
    // The seat does not hear the night: a play running when it starts is not cut short.
    DayNightCycle::OnDayStart.Unsubscribe(std::exchange(_dayStartToken, Engine::SignalToken{}));
}

void SecondSeatArcadeMachines::OnDayStart() {
    CheckMachineStatus();
    cts.reset();
    cts.emplace();
}

// Looks for the main machine in a fixed order: the scene reference, the entity record's property,
// then the ledger's predefined instance. It throws when no id is found or the id leads to no
// machine, and in both cases neither the link nor the meshes are set.
void SecondSeatArcadeMachines::ResolveMainMachine(TembuPavro::Core::PavroEntity& entity) {
    if (mainMachine.Get() == nullptr) {
        const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record = entity.PavroEntityData();
        std::string                                               follows;
        if (record == nullptr || !record->AdditionalProperties.TryGetValue(FollowsProperty, follows)) {
            // A record the scene created carries no properties: the ledger's configuration names
            // the machine a predefined seat follows.
            const std::shared_ptr<TembuPavro::Core::PavroSystem>     ledger = entity.PavroSystem();
            const TembuPavro::Core::PavroEntityConfigInstance* const instance =
                ledger != nullptr ? ledger->PredefinedEntityInstances().Find(entity.EntityId()) : nullptr;
            if (instance != nullptr) {
                instance->ExtraProperties.TryGetValue(FollowsProperty, follows);
            }
        }
        if (follows.empty()) {
            throw Engine::InvalidOperationException("The second seat " + entity.EntityId() +
                                                    " names no main machine: set mainMachine in the scene or "
                                                    "give its entity a \"follows\" property.");
        }
        ArcadeMachines* const machine = MachineOfEntity(entity, follows);
        if (machine == nullptr) {
            throw Engine::InvalidOperationException("The second seat " + entity.EntityId() +
                                                    " found no arcade machine of the entity " + follows +
                                                    " in the scene.");
        }
        mainMachine.Reset(machine);
    }
    ArcadeMachines* const machine = mainMachine.Get();
    machine->SetSecondSeat(this);
    // Meshes assigned to the seat itself win; the machine's are shared only when there are none.
    if (deviceMeshes == nullptr) {
        deviceMeshes = machine->DeviceMeshes();
    }
}

void SecondSeatArcadeMachines::Init(TembuPavro::Core::PavroEntity& entity) {
    try {
        // Must run before the base binding, whose set-up depends on the mesh data being assigned.
        // A failure is only logged and the seat is still bound, but without a main machine
        // IsAvailable stays false and no customer is announced.
        ResolveMainMachine(entity);
    } catch (const Engine::InvalidOperationException& error) {
        Engine::Debug::LogError(error.what());
    }
    Machines::Init(entity);
}

bool SecondSeatArcadeMachines::IsAvailable() const {
    const ArcadeMachines* const machine = mainMachine.Get();
    return Machines::IsAvailable() && machine != nullptr && machine->CanUseEnergy() &&
           machine->CurrentEnergyAmount() > 0;
}

void SecondSeatArcadeMachines::CheckMachineStatus() {
    const ArcadeMachines* const machine = mainMachine.Get();
    // Durability is read from the main machine, so a worn-out machine silences its second seat
    // too.
    if (machine == nullptr || machine->CurrentDurability() <= 0 || !_isInitialized || !IsOnDay() ||
        !IsAvailable()) {
        return;
    }
    if (EventManager* const bus = EventManager::Instance()) {
        // The device queue reads the seat as the service it hands out, like a machine.
        bus->TriggerEvent(ArcadeMachines::OnArcadeMachineAvailableEvent, static_cast<IService*>(this));
    }
}

Engine::Task<void> SecondSeatArcadeMachines::Work(bool isRichCustomer) {
    if (!cts.has_value()) {
        cts.emplace();
    }
    // Counted before the first token drops, so a cancelled or failed play counts as well.
    ++CentreRunCounters::Current().secondSeatPlays;
    try {
        co_await Engine::Owned(this, DropToken(isRichCustomer));
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed on only when the component is being destroyed. A play that was
        // merely cancelled ends here normally, so the caller can go on with its closing steps.
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError("The second seat " + GetEntityId() +
                                " failed to drop its tokens: " + error.what());
    }
}

Engine::Task<void> SecondSeatArcadeMachines::DropToken(bool isRichCustomer) {
    const ArcadeMachines* const machine = mainMachine.Get();
    if (machine == nullptr) {
        throw Engine::InvalidOperationException("The second seat " + GetEntityId() + " has no main machine.");
    }
    // Copied: the main machine may change level while the seat plays.
    const MachineLevelData data = machine->CurrentLevelData();
    const bool             airHockey = std::string_view(machine->GetEntityId()).starts_with("airhockey");
    const PoolType         pool = ArcadeMachines::PoolForToken(data.output.id, isRichCustomer);
    const int32_t count = isRichCustomer ? ArcadeMachines::TokensPerRichPlay : ArcadeMachines::TokensPerPlay;
    // Multiplying before dividing keeps the precision: a processTime of 10 and an outputAmount of
    // 4 give 10000 / 4 = 2500 ms per token. An outputAmount of 0 gives no wait instead of a
    // division by zero.
    const int64_t waitMs =
        data.outputAmount != 0 ? static_cast<int64_t>(data.processTime) * 1000 / data.outputAmount : 0;
    // Taken once before the loop, because OnDayStart can replace cts while the play is suspended;
    // the loop keeps to the token it began with.
    const Engine::CancellationToken play = cts.has_value() ? cts->Token() : Engine::CancellationToken{};
    for (int32_t i = 0; i < count; ++i) {
        // A normal play waits before each token, the first included, and a cancel during the wait
        // throws before the drop. A rich play drops its first token at once and spaces the others
        // by a fixed interval.
        if (!isRichCustomer) {
            if (waitMs > 0) {
                co_await Engine::Owned(this, Engine::Delay(waitMs, play));
            }
        } else if (i > 0) {
            co_await Engine::Owned(
                this, Engine::Delay(ArcadeMachines::RichTokenIntervalMs, destroyCancellationToken()));
        }
        DropOneToken(pool, airHockey);
        // The rich wait listens only to destruction, so a play cancelled during it still drops one
        // more token and stops here. This also stops a normal play that has no wait.
        if (play.IsCancellationRequested()) {
            break;
        }
    }
}

void SecondSeatArcadeMachines::DropOneToken(PoolType pool, bool airHockey) {
    const Engine::Transform* const seat = SeatPosition();
    const Engine::Transform&       own = *transform();
    // By default the token starts one unit above the seat's origin and lands behind it, against
    // its forward direction. An air hockey seat without a seat position keeps these values.
    glm::vec3                      start = own.position() + glm::vec3(0, 1, 0);
    glm::vec3                      target = own.position() - ArcadeMachines::DropDistance * own.forward();
    if (airHockey && seat != nullptr) {
        // The mirror of the main seat's side.
        start = seat->position() + glm::vec3(0, 1, 0);
        target = seat->position() + ArcadeMachines::DropDistance * seat->right();
    }
    ArcadeMachines::DropTokenFromPool(pool, "The second seat", GetEntityId(), start, target);
}

}  // namespace QuorVella
