/*
 * Sells one ledger entity's next level on a payment label. Initialize finds the entity's record,
 * hands its cost and a completion callback to the base label, then listens for changes of that
 * entity. Each non-null change sets whether the label shows and what it costs, while payments run
 * through AddResources; both end in the bubble listing what _unpaid still holds. Full payment
 * starts the ledger upgrade as a coroutine, and PaymentComplete follows once that has gone
 * through.
 */
#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"

#include "arcade_components/resources/ResourceBubble.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/ILogger.h"

#include <exception>
#include <string>

#include <fmt/format.h>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(StandaloneEntityUpgradeLabel);

// These names form the first half of the id given to the base label, so renaming one moves labels
// of that type to a different id.
const char* StandaloneEntityUpgradeLabel::LabelTypeName(LabelType type) {
    switch (type) {
    case LabelType::Buy:
        return "Buy";
    case LabelType::Upgrade:
        return "Upgrade";
    case LabelType::Both:
        return "Both";
    }
    // Reached by a value outside the enumerators: a _type of 7 reads as "Both".
    return "Both";
}

void StandaloneEntityUpgradeLabel::Reflect(Engine::Fields& fields) {
    GroundPaymentLabel::Reflect(fields);
    fields.Field("TargetEntityId", TargetEntityId);
    fields.Field("_type", _type);
    fields.Field("_resourceBubble", _resourceBubble);
}

void StandaloneEntityUpgradeLabel::Initialize() {
    const std::shared_ptr<MetaKit::ILogger> logger = Core::PavroManager::CoordinatorLogger();
    // The checks come before LeaveTarget, so a repeated call that fails here keeps the former
    // record and subscription.
    if (TargetEntityId.empty()) {
        logger->Error("StandaloneEntityUpgradeLabel: TargetEntityId is null or empty");
        return;
    }
    const std::shared_ptr<Core::PavroSystem>& ledger = Ledger();
    if (ledger == nullptr) {
        logger->Error(
            "StandaloneEntityUpgradeLabel: no PavroSystem is registered with the kit, so the label of "
            "[{0}] stays idle.",
            TargetEntityId);
        return;
    }
    // Two nulls are possible: no entry under this id, or an entry that holds an empty pointer.
    const std::shared_ptr<Core::PavroEntityData>* const record =
        ledger->PavroEntitiesData().Find(TargetEntityId);
    if (record == nullptr || *record == nullptr) {
        logger->Error("StandaloneEntityUpgradeLabel: the ledger holds no entity [{0}]; the label stays idle.",
                      TargetEntityId);
        return;
    }
    // A second call starts over: one subscription at a time.
    LeaveTarget();
    _pavroEntityData = *record;
    // An Upgrade label for the entity "barn" gets the id "Upgrade.barn".
    GroundPaymentLabel::Initialize(fmt::format("{0}.{1}", LabelTypeName(_type), TargetEntityId),
                                   _pavroEntityData->NextLevelCost, [this] { OnPaymentComplete(); });
    ShowUnpaid();
    // TargetEntityId is public and may change later; the copy keeps the id that LeaveTarget has to
    // unsubscribe.
    _subscribedEntityId = TargetEntityId;
    _entityChangeToken = ledger->SubscribeToEntityChanges(
        _subscribedEntityId,
        [this](const std::shared_ptr<Core::PavroEntityData>& changed, Core::EntityChangeType change) {
            OnEntityChange(changed, change);
        },
        LifetimeToken());
    SetLabelState(*_pavroEntityData);
}

// All three conditions must hold: an upgradable entity whose upgrade is running, or waits to be
// claimed, hides its label. The ledger callback shows it again later, so hiding the object does
// not strand it.
void StandaloneEntityUpgradeLabel::SetLabelState(const Core::PavroEntityData& record) {
    gameObject()->SetActive(record.IsUpgradable && !record.IsBeingUpgraded &&
                            !record.IsTimedUpgradeClaimable);
}

// The bubble is drawn last because it reads _unpaid, which has to reflect the new price and the
// replayed reservation. Without a next-level cost the bubble keeps its lines.
void StandaloneEntityUpgradeLabel::OnEntityChange(const std::shared_ptr<Core::PavroEntityData>& record,
                                                  Core::EntityChangeType /*change*/) {
    if (record == nullptr) {
        return;
    }
    SetLabelState(*record);
    RefreshCost(record->NextLevelCost);
    // What the player paid towards this label is still reserved: the new price counts it, as the
    // enable step does, so a player half-way through never pays twice.
    if (_isInitialized && record->NextLevelCost.has_value()) {
        ReplayReservation();
    }
    if (record->NextLevelCost.has_value()) {
        ShowUnpaid();
    }
}

void StandaloneEntityUpgradeLabel::AddResources(const Resources& payment) {
    GroundPaymentLabel::AddResources(payment);
    ShowUnpaid();
}

void StandaloneEntityUpgradeLabel::ShowUnpaid() {
    ResourceBubble* const bubble = _resourceBubble.Get();
    if (bubble == nullptr) {
        return;
    }
    // The lines are reused, so a resource that has left _unpaid would stay on the bubble without
    // this.
    _bubbleLines.Clear();
    for (const auto& [resourceId, amount] : _unpaid) {
        _bubbleLines.Add(resourceId, std::to_string(amount));
    }
    bubble->SetResources(_bubbleLines, 0);
}

void StandaloneEntityUpgradeLabel::OnPaymentComplete() {
    UpgradeTargetAsync().Forget();
}

// The coroutine works on its own copies: the ledger stays alive across the wait, and a changed
// TargetEntityId does not alter which entity is upgraded.
Engine::Task<void> StandaloneEntityUpgradeLabel::UpgradeTargetAsync() {
    const std::shared_ptr<Core::PavroSystem> ledger = _pavroSystem;
    const std::string                        entityId = TargetEntityId;
    std::string                              failure;
    try {
        // Thrown inside the try so that a missing ledger ends in the same log line as a failed
        // upgrade.
        if (ledger == nullptr) {
            throw Engine::InvalidOperationException("no PavroSystem to upgrade [" + entityId + "] with");
        }
        co_await Engine::Owned(this, ledger->UpgradeEntityAsync(entityId));
    } catch (const Engine::OperationCanceledException&) {
        // The label was destroyed while the upgrade ran: nothing of it is left to tell.
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        Core::PavroManager::CoordinatorLogger()->Error("StandaloneEntityUpgradeLabel: OnPaymentComplete: {0}",
                                                       failure);
        co_return;
    }
    PaymentComplete.Invoke();
}

// Clearing the id makes a second call skip the unsubscribe, so Initialize and OnDestroy can both
// call this freely.
void StandaloneEntityUpgradeLabel::LeaveTarget() {
    if (_pavroSystem != nullptr && !_subscribedEntityId.empty()) {
        _pavroSystem->UnsubscribeFromEntityChanges(_subscribedEntityId, _entityChangeToken);
    }
    _subscribedEntityId.clear();
    _entityChangeToken = {};
}

void StandaloneEntityUpgradeLabel::OnDestroy() {
    LeaveTarget();
    // The interactors inside still hear that they left, as with any area that goes away.
    GroundPaymentLabel::OnDestroy();
}

}  // namespace TembuPavro::Arcade
