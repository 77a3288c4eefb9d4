/*
 * Tracks how much of a price is still unpaid and keeps the accepted part reserved in the ledger
 * until the whole is covered. New payments and a replayed reservation take the same path through
 * AddResources, which lowers _unpaid and, once that is empty, calls Complete to close the area,
 * release the reservation and run the completion action. The flag _savePartialTransaction tells
 * the two sources apart, so that replayed amounts are not reserved twice.
 */
#include "arcade_components/labels/GroundPaymentLabel.h"

#include "ledger/core/Constants.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <utility>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(GroundPaymentLabel);

namespace {

int64_t ReservedOf(const Core::PavroSystem& ledger, const std::string& transactionId,
                   const std::string& resourceId) {
    const Core::CostTable* const reservation = ledger.GetPartialConsumption(transactionId);
    return reservation != nullptr ? reservation->GetValueOrDefault(resourceId, 0) : 0;
}

}  // namespace

void GroundPaymentLabel::Awake() {
    _pavroSystem = Core::PavroManager::FindLedger();
}

const std::shared_ptr<Core::PavroSystem>& GroundPaymentLabel::Ledger() {
    if (_pavroSystem == nullptr) {
        _pavroSystem = Core::PavroManager::FindLedger();
    }
    return _pavroSystem;
}

void GroundPaymentLabel::OnEnable() {
    // The base OnEnable is not called from here, so the stamp for the grace period has to be set
    // in this override.
    _enableTime = Engine::Time::time();
    if (_isInitialized && _cost.has_value()) {
        // Starts from the full price because the replay subtracts the whole reservation: a price
        // of 100 with 30 reserved leaves 70, whereas subtracting from a remaining 70 would leave
        // 40.
        _unpaid = *_cost;
        ReplayReservation();
    }
}

void GroundPaymentLabel::Initialize(std::string uniqueId, std::optional<Resources> cost,
                                    std::function<void()> onPaymentComplete) {
    if (Ledger() == nullptr) {
        Core::PavroManager::CoordinatorLogger()->Error("GroundPaymentLabel: no PavroSystem is registered "
                                                       "with the kit, so the label [{0}] cannot keep its "
                                                       "payments and stays closed.",
                                                       uniqueId);
        return;
    }
    _uniqueId = std::move(uniqueId);
    // The ledger finds earlier payments by this id, so it must come out the same on every load.
    _transactionId = std::string(Constants::PREFIX_GROUND_PAYMENT_LABEL) + "." + _uniqueId;
    _cost = std::move(cost);
    if (_cost.has_value()) {
        _unpaid = *_cost;
    }
    // Set before the replay, which may already complete the label and call it.
    _onPaymentComplete = std::move(onPaymentComplete);
    ReplayReservation();
    _isInitialized = true;
    InteractionArea::Initialize(nullptr, Constants::INTERACTION_SPEND_RESOURCES, this);
}

void GroundPaymentLabel::RefreshCost(std::optional<Resources> newCost) {
    if (newCost.has_value()) {
        // Copied before the next line moves the value away.
        _unpaid = *newCost;
        _cost = std::move(newCost);
    } else {
        _cost.reset();
    }
    // Opens the area again without forgetting who stands in it.
    SetInteractability(true);
}

void GroundPaymentLabel::ReplayReservation() {
    if (_pavroSystem == nullptr) {
        return;
    }
    const Core::CostTable* const reservation = _pavroSystem->GetPartialConsumption(_transactionId);
    if (reservation == nullptr) {
        return;
    }
    // A copy: completing drops the ledger's live table while the payment is still being read.
    const Resources paid = *reservation;
    // The ledger already holds these amounts, so AddResources must not reserve them again. The
    // flag is restored on an exception too; otherwise later payments would be counted without
    // being reserved.
    _savePartialTransaction = false;
    try {
        AddResources(paid);
    } catch (...) {
        _savePartialTransaction = true;
        throw;
    }
    _savePartialTransaction = true;
}

// Success is read from the ledger's own figures: with 30 reserved before and 20 added, at least 50
// must be there afterwards. The caller has to make sure that a ledger exists.
bool GroundPaymentLabel::Reserve(const std::string& resourceId, int64_t amount) {
    const int64_t before = ReservedOf(*_pavroSystem, _transactionId, resourceId);
    Resources     part;
    part.Add(resourceId, amount);
    _pavroSystem->PartiallyConsumeResources(_transactionId, part);
    // The ledger refuses (and logs) a reservation that the balance does not cover.
    return ReservedOf(*_pavroSystem, _transactionId, resourceId) >= before + amount;
}

void GroundPaymentLabel::AddResources(const Resources& payment) {
    bool tookSomething = false;
    for (const auto& [resourceId, amount] : payment) {
        const int64_t* const unpaid = _unpaid.Find(resourceId);
        if (unpaid == nullptr || amount <= 0) {
            continue;
        }
        // A cost entry of 0 or less is paid by any payment of its id and reserves nothing.
        const int64_t accepted = std::max<int64_t>(0, std::min(amount, *unpaid));
        // With 50 unpaid and 80 offered, 50 is accepted and only that is reserved. A new payment
        // without a ledger is not accepted.
        if (accepted > 0 && _savePartialTransaction &&
            (_pavroSystem == nullptr || !Reserve(resourceId, accepted))) {
            // A refused amount stays unpaid, and the payment's other ids are still tried.
            continue;
        }
        tookSomething = true;
        // Looked up again: the ledger's notifications ran in between.
        int64_t* const left = _unpaid.Find(resourceId);
        if (left == nullptr) {
            continue;
        }
        *left -= accepted;
        if (*left <= 0) {
            _unpaid.Remove(resourceId);
        }
    }
    if (_onSinkResourcesChange) {
        // Called through a copy, so the callback may replace the stored function while it runs.
        const std::function<void()> callback = _onSinkResourcesChange;
        callback();
    }
    // A label that had nothing left to ask for completes no second time.
    if (tookSomething && _unpaid.IsEmpty()) {
        Complete();
    }
}

void GroundPaymentLabel::Complete() {
    // Closed before the ledger and the completion action run, so the action may reopen the area,
    // for example through RefreshCost, without being overruled afterwards.
    SetInteractability(false);
    // The completion action takes the real price from the restored balance.
    if (_pavroSystem != nullptr && _pavroSystem->GetPartialConsumption(_transactionId) != nullptr) {
        _pavroSystem->SettlePartialConsumption(_transactionId, false);
    }
    if (_onPaymentComplete) {
        // Copied because the action may initialise the label again, which replaces the stored
        // function during the call.
        const std::function<void()> action = _onPaymentComplete;
        action();
    }
}

void GroundPaymentLabel::Interaction(Interactor* /*interactor*/, const std::string& /*interactionType*/) {}

Engine::Transform* GroundPaymentLabel::SinkTransform() const {
    return gameObject()->transform();
}

}  // namespace TembuPavro::Arcade
