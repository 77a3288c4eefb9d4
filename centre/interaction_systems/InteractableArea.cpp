/*
 * Carries a payment spot from pricing to purchase. An owner calls one of the two AssignInteraction
 * overloads, which store price and resource type and end in ResetData; that picks the label and
 * transaction id, then reads from the ledger what is already paid. During payment SpendResource
 * notes the exact step and SetRemainingData turns it into a whole-number reservation under that
 * id. OnComplete settles the reservation before performing the interaction, except on Ads areas,
 * where the interaction waits for the reward event in OnEvent. The transaction id ties these steps
 * together, so it must be current before the ledger is read.
 */
#include "centre/interaction_systems/InteractableArea.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/IconData.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "ledger/core/Constants.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/TransformShortcuts.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/AdsManager.h"
#include "shop/SpendAreaPopUp.h"

#include <cmath>

#include <fmt/format.h>

namespace Quorvella::InteractionSystems {

ENGINE_REGISTER_COMPONENT(InteractableArea);

// The icon tint is the same white in all four sets, so only corners and slider tell the kinds of
// area apart. ZoneOpen has no set of its own and borrows the Buy colours.
const Engine::Color InteractableArea::BuyAreaIconColor{1, 1, 1, 0.8f};
const Engine::Color InteractableArea::BuyAreaCornerColor{0.63f, 1, 0.53f, 0.8f};
const Engine::Color InteractableArea::BuyAreaSliderColor{0.35f, 0.77f, 0.25f, 0.8f};
const Engine::Color InteractableArea::UpgradeAreaIconColor{1, 1, 1, 0.8f};
const Engine::Color InteractableArea::UpgradeAreaCornerColor{0.33f, 0.79f, 1, 0.8f};
const Engine::Color InteractableArea::UpgradeAreaSliderColor{0, 0.57f, 0.84f, 0.8f};
const Engine::Color InteractableArea::RepairAreaIconColor{1, 1, 1, 0.8f};
const Engine::Color InteractableArea::RepairAreaCornerColor{1, 0.21f, 0.4f, 0.8f};
const Engine::Color InteractableArea::RepairAreaSliderColor{1, 0, 0.24f, 0.8f};
const Engine::Color InteractableArea::AdsAreaIconColor{1, 1, 1, 0.8f};
const Engine::Color InteractableArea::AdsAreaCornerColor{1, 0.87f, 0.45f, 0.8f};
const Engine::Color InteractableArea::AdsAreaSliderColor{1, 0.74f, 0, 0.8f};

Engine::Ref<Engine::Camera> InteractableArea::s_cam;

namespace {
// ReservedResourceId returns this by reference, so it has to be an object that lives as long as
// the program.
const std::string GemId = QuorVella::CurrencyManager::GemId;
}  // namespace

// These words become part of the transaction id. Changing one would leave payments already
// reserved under the old id out of reach of GetPartialConsumption.
const char* InteractableArea::LabelName(LabelType label) {
    switch (label) {
    case LabelType::Buy:
        return "Buy";
    case LabelType::Upgrade:
        return "Upgrade";
    case LabelType::Repair:
        return "Repair";
    }
    // Reached only by a value outside the enum, which is then treated as Buy.
    return "Buy";
}

// The label is part of the key, so a repair and an upgrade of the same entity keep separate
// reservations. Static, so that a caller can look up a payment before the area itself has switched
// to that label.
std::string InteractableArea::TransactionId(LabelType label, const std::string& entityId) {
    return fmt::format("{0}.{1}.{2}", TembuPavro::Constants::PREFIX_GROUND_PAYMENT_LABEL, LabelName(label),
                       entityId);
}

void InteractableArea::Reflect(Engine::Fields& fields) {
    Base::Reflect(fields);
    fields.Field("_interactionIcon", _interactionIcon);
    fields.Field("_interactionCorners", _interactionCorners);
    fields.Field("_resourceIcon", _resourceIcon);
    fields.Field("_canvas", _canvas);
    fields.Field("isZoneOpener", isZoneOpener);
}

void InteractableArea::Awake() {
    // These two calls discard their results; the second fills _cashId when the scene system can
    // already be reached.
    Ledger();
    ReservedResourceId();
    Base::Awake();
    UIUpdate.Reset(this);
    // An owner may have assigned an interaction before this runs; its resource object is then kept
    // instead of being replaced by a Money one.
    if (_gameResource == nullptr) {
        _gameResource = std::make_shared<QuorVella::GameResource>(ResourceType::Money);
        Resource = _gameResource;
    }
    triggerHandler = _triggerHandler;
    // The first area to wake looks up the main camera and later ones reuse it. The lookup is
    // repeated once the shared reference no longer yields a camera.
    if (s_cam.Get() == nullptr) {
        s_cam.Reset(Engine::Camera::main());
    }
    if (Engine::Canvas* const canvas = _canvas.Get()) {
        canvas->set_worldCamera(s_cam.Get());
    }
    RefreshTransaction();
}

void InteractableArea::OnEnable() {
    EnableStep();
}

void InteractableArea::EnableStep() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
        bus != nullptr && !_listening) {
        // The _listening flag keeps a second enable without a disable in between from registering
        // the area twice, which would run the reward handling twice for one video.
        bus->AddListener(RewardAdsEvent, this);
        _listening = true;
    }
    Engine::Transform* const own = transform();
    own->set_rotation(glm::quat(1, 0, 0, 0));
    if (QuorVella::Scripts::Areas::TriggerHandler* const relay = triggerHandler.Get()) {
        // The collider stays off while the area grows, so the player cannot trigger it before it
        // has its full size.
        relay->SetCollider(false);
    }
    const Engine::Ref<QuorVella::Scripts::Areas::TriggerHandler> relay = triggerHandler;
    // The callback captures a copy of the reference, not the area, and resolves it again when the
    // tween ends, because the handler may be gone half a second later.
    Tweening::DOScale(own, 1.0f, 0.5f).SetEase(Tweening::Ease::OutBack).OnComplete([relay]() {
        if (QuorVella::Scripts::Areas::TriggerHandler* const handler = relay.Get()) {
            handler->SetCollider(true);
        }
    });
}

void InteractableArea::OnDisable() {
    Base::OnDisable();
    // Scale zero is the starting point of the growth in EnableStep when the area is enabled again.
    transform()->set_localScale(glm::vec3(0));
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (_listening && bus != nullptr && bus->HasEvent(RewardAdsEvent)) {
        bus->RemoveListener(RewardAdsEvent, this);
    }
    // Cleared even when the bus is already gone, so the next enable registers again.
    _listening = false;
}

std::shared_ptr<TembuPavro::Core::PavroSystem> InteractableArea::Ledger() const {
    return _pavroSystem.Get();
}

void InteractableArea::RefreshTransaction() {
    _transactionId = TransactionId(_labelType, _entityId);
}

// Names the resource under which the reservation is counted: gems for Gem and GemAndAds, the
// current map's cash otherwise. An empty cash id is not treated as final; the lookup is tried
// again on the next call until the scene system supplies a name.
const std::string& InteractableArea::ReservedResourceId() const {
    if (resourceType == ResourceType::Gem || resourceType == ResourceType::GemAndAds) {
        return GemId;
    }
    // An area assigned before it was first shown has not run its creation step yet.
    if (_cashId.empty()) {
        if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
            if (const std::shared_ptr<QuorVella::SceneSystem> scenes =
                    coordinator->GetSystem<QuorVella::SceneSystem>()) {
                _cashId = scenes->SceneCashName().value_or(std::string());
            }
        }
    }
    return _cashId;
}

// Zero covers three cases alike: no ledger, no reservation under the current id, and a reservation
// without this resource.
int64_t InteractableArea::Reserved() const {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    const TembuPavro::Core::CostTable* const             reservation =
        ledger != nullptr ? ledger->GetPartialConsumption(_transactionId) : nullptr;
    return reservation != nullptr ? reservation->GetValueOrDefault(ReservedResourceId(), 0) : 0;
}

// Returns -1 when the ledger or the entity's record is absent. OnComplete relies on this to tell
// an unknown level from one that did not change.
int32_t InteractableArea::EntityLevel() const {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    if (ledger == nullptr) {
        return -1;
    }
    std::shared_ptr<TembuPavro::Core::PavroEntityData> record;
    if (!ledger->PavroEntitiesData().TryGetValue(_entityId, record) || record == nullptr) {
        return -1;
    }
    return record->Level;
}

void InteractableArea::AssignInteraction(IInteraction*                      newInteraction,
                                         const TembuPavro::Core::CostTable& costs,
                                         const std::string& entityId, QuorVella::Machines* machine) {
    // Assignment can come before Awake, so the resource object is created here on demand.
    if (_gameResource == nullptr) {
        _gameResource = std::make_shared<QuorVella::GameResource>(ResourceType::Money);
    }
    _entityId = entityId;
    // The pointer is kept without ownership, so the interaction must stay alive until another is
    // assigned. With nullptr the type falls back to Buy and OnComplete performs nothing.
    interaction = newInteraction;
    _interactionType = newInteraction != nullptr ? newInteraction->interactionType() : InteractionType::Buy;
    _machine = machine;
    // Each entry overwrites the previous one, so the last decides type and price. An empty table
    // leaves the earlier type and price in place.
    for (const auto& [resourceId, amount] : costs) {
        resourceType = resourceId == GemId ? ResourceType::GemAndAds : ResourceType::Money;
        _gameResource->ChangeResourceType(resourceType);
        Resource = _gameResource;
        _totalCost = static_cast<float>(amount);
    }
    ResetData();
}

void InteractableArea::AssignInteraction(IInteraction* newInteraction, InteractionType interactionType,
                                         const ResourceData& resourceCostData, const std::string& entityId) {
    if (_gameResource == nullptr) {
        _gameResource = std::make_shared<QuorVella::GameResource>(ResourceType::Money);
    }
    _entityId = entityId;
    interaction = newInteraction;
    _interactionType = interactionType;
    if (resourceCostData.id != GemId) {
        resourceType = ResourceType::Money;
        _totalCost = static_cast<float>(resourceCostData.value);
    } else {
        // The id is built here for the Repair label because _transactionId may still belong to the
        // previous assignment; it is only brought up to date by ResetData below.
        const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
        const bool                                           earlierPayment =
            ledger != nullptr &&
            ledger->GetPartialConsumption(TransactionId(LabelType::Repair, entityId)) != nullptr;
        QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
        const bool enoughGems = wallet != nullptr && wallet->HasEnoughGem(resourceCostData.value, false);
        // With a price of 5 gems, a wallet of 3 and nothing reserved, the area turns into an Ads
        // area of 40 points. If part of the 5 was reserved earlier, it stays a Gem area so that
        // the payment can be finished.
        if (!earlierPayment && !enoughGems) {
            resourceType = ResourceType::Ads;
            _totalCost = AdsAreaCost;
        } else {
            resourceType = ResourceType::Gem;
            _totalCost = static_cast<float>(resourceCostData.value);
        }
    }
    _gameResource->ChangeResourceType(resourceType);
    Resource = _gameResource;
    ResetData();
}

// Changes the type and the icons only. Price, remaining cost and text stay as they are until the
// next ResetData.
void InteractableArea::UpdateResourceType(ResourceType newType) {
    const int32_t raw = static_cast<int32_t>(newType);
    if (raw >= 0 && raw <= 3) {
        resourceType = newType;
    }
    if (_gameResource == nullptr) {
        _gameResource = std::make_shared<QuorVella::GameResource>(newType);
    }
    _gameResource->ChangeResourceType(newType);
    Resource = _gameResource;
    UpdateIcon();
}

void InteractableArea::ResetData() {
    // Prices below 10 use a count of 1, except 3, which uses 3; from 10 upwards the count is 10. A
    // price of 25 thus goes with ten steps of 2.5.
    if (_totalCost == 3.0f) {
        interactCount = 3;
    } else if (_totalCost < 10.0f) {
        interactCount = 1;
    } else {
        interactCount = 10;
    }
    // Has to run before GetRemainingData: it refreshes the transaction id, and with the old id the
    // area would read another payment's reservation.
    UpdateIcon();
    _remainingCost = GetRemainingData();
    cost = GetCost();
    // The slider shows the paid part: with 10 of 25 reserved, the remaining cost is 15 and the
    // slider stands at 10 of 25.
    UpdateSlider(cost - _remainingCost, cost);
    UpdateText(_remainingCost > 0
                   ? QuorVella::Scripts::Areas::Interfaces::IUITextUpdate::ShortTheMoneyText(_remainingCost)
                   : "FREE");
}

// An Ads area subtracts points held only in memory; the other types subtract the ledger's
// reservation, which is why their progress is still there after the area is rebuilt. Without a
// ledger or reservation the whole price remains.
float InteractableArea::GetRemainingData() {
    if (resourceType == ResourceType::Ads) {
        return _totalCost - _adsCost;
    }
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    const TembuPavro::Core::CostTable* const             reservation =
        ledger != nullptr ? ledger->GetPartialConsumption(_transactionId) : nullptr;
    if (reservation == nullptr) {
        return _totalCost;
    }
    return _totalCost - static_cast<float>(reservation->GetValueOrDefault(ReservedResourceId(), 0));
}

Engine::Task<void> InteractableArea::SpendResource(float amount) {
    // Stored before the base runs, because SetRemainingData receives only an int and would
    // otherwise lose the fraction of a step such as 2.5.
    _pendingStep = amount;
    co_await Engine::Owned(this, Base::SpendResource(amount));
}

// Outside Ads areas the argument is ignored and the amount comes from _pendingStep. _remainingCost
// must still hold the value from before this step, since the step is subtracted from it here.
void InteractableArea::SetRemainingData(int addedValue) {
    if (resourceType == ResourceType::Ads) {
        _adsCost += static_cast<float>(addedValue);
        return;
    }
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger();
    if (ledger == nullptr) {
        throw Engine::InvalidOperationException("The pay area on " + gameObject()->name() +
                                                " found no ledger to keep its payment in.");
    }
    // The reservation follows the whole part of everything paid, not the sum of truncated steps,
    // so that it equals the price once nothing remains (ten steps of 2.5 reserve 25, not 20).
    const float   remainingAfter = _remainingCost - _pendingStep;
    const int64_t price = static_cast<int64_t>(std::floor(_totalCost));
    // For a price of 25, the first step of 2.5 leaves 22.5 and gives a target of 2; the second
    // leaves 20 and gives 5, so 3 are added. The 1e-3 keeps a float result such as 4.9999 from
    // being floored to 4.
    int64_t       target =
        remainingAfter <= 0 ? price : static_cast<int64_t>(std::floor(_totalCost - remainingAfter + 1e-3f));
    target = std::min(target, price);
    const int64_t add = target - Reserved();
    _pendingStep = 0;
    // A step that does not reach the next whole unit reserves nothing now; its fraction counts in
    // a later target.
    if (add > 0) {
        ledger->PartiallyConsumeResources(_transactionId, {{ReservedResourceId(), add}});
    }
}

void InteractableArea::SetSpendAreaPopUp() {
    // The choice needs the device; an area that does not know it waits.
    const General::GameAssets* const                    assets = General::GameAssets::Instance();
    QuorVella::Scripts::Core::UI::SpendAreaPopUp* const popup =
        assets != nullptr ? assets->SpendAreaPopUp.Get() : nullptr;
    if (popup != nullptr && _machine != nullptr) {
        popup->SetMachinePopUp(_machine);
    }
}

void InteractableArea::UpdateText(std::string text) {
    Engine::TextLabel* const label = costText.Get();
    if (label == nullptr) {
        return;
    }
    // A GemAndAds area shows "FREE" although _totalCost still holds its gem price.
    if (resourceType == ResourceType::Ads || resourceType == ResourceType::GemAndAds) {
        label->set_text("FREE");
    } else {
        label->set_text(std::move(text));
    }
}

void InteractableArea::SetIcon(Engine::Image* image, const char* id) const {
    if (image == nullptr) {
        return;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    // Without icon data the image keeps the sprite it has.
    if (host != nullptr && host->IconDatas != nullptr) {
        image->set_sprite(host->IconDatas->GetIcon(id));
    }
}

void InteractableArea::ApplyColors(const Engine::Color& icon, const Engine::Color& corner,
                                   const Engine::Color& slider) {
    for (const Engine::Ref<Engine::Image>& entry : _interactionCorners) {
        if (Engine::Image* const image = entry.Get()) {
            image->set_color(corner);
        }
    }
    if (Engine::Image* const image = _interactionIcon.Get()) {
        image->set_color(icon);
    }
    if (Engine::Image* const image = fillImage.Get()) {
        image->set_color(slider);
    }
}

void InteractableArea::UpdateIcon() {
    // The old label is remembered so that a change of label alone, with the same entity, also
    // rebuilds the transaction id.
    const LabelType previous = _labelType;
    switch (_interactionType) {
    case InteractionType::Buy:
        _labelType = LabelType::Buy;
        SetIcon(_interactionIcon.Get(), "Buy");
        ApplyColors(BuyAreaIconColor, BuyAreaCornerColor, BuyAreaSliderColor);
        break;
    case InteractionType::Upgrade:
        _labelType = LabelType::Upgrade;
        SetIcon(_interactionIcon.Get(), "Upgrade");
        ApplyColors(UpgradeAreaIconColor, UpgradeAreaCornerColor, UpgradeAreaSliderColor);
        break;
    case InteractionType::Repair:
        _labelType = LabelType::Repair;
        SetIcon(_interactionIcon.Get(), "Repair");
        ApplyColors(RepairAreaIconColor, RepairAreaCornerColor, RepairAreaSliderColor);
        break;
    case InteractionType::ZoneOpen:
        // Zone openings share the Buy label, so their payments are reserved under a Buy id.
        _labelType = LabelType::Buy;
        SetIcon(_interactionIcon.Get(), "ZoneOpen");
        ApplyColors(BuyAreaIconColor, BuyAreaCornerColor, BuyAreaSliderColor);
        break;
    }
    switch (resourceType) {
    case ResourceType::Money:
        SetIcon(_resourceIcon.Get(), "Money");
        break;
    case ResourceType::Gem:
        SetIcon(_resourceIcon.Get(), "Gem");
        break;
    case ResourceType::Ads:
    case ResourceType::GemAndAds:
        SetIcon(_resourceIcon.Get(), "Ads");
        // Must follow the first switch, since it replaces the colours chosen there; the
        // interaction icon and label stay those of the interaction.
        ApplyColors(AdsAreaIconColor, AdsAreaCornerColor, AdsAreaSliderColor);
        break;
    }
    // The id names the label and the entity; it is rebuilt only when one of them changed.
    if (previous != _labelType || _transactionId.empty() || _transactionId.size() < _entityId.size() ||
        _transactionId.compare(_transactionId.size() - _entityId.size(), _entityId.size(), _entityId) != 0) {
        RefreshTransaction();
    }
}

Engine::Task<void> InteractableArea::OnComplete() {
    if (interaction == nullptr) {
        // An area no owner has priced yet has nothing to perform.
        co_return;
    }
    if (resourceType == ResourceType::Ads) {
        // The rewarded video is asked for with the entity id as placement; its reward performs.
        if (QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance()) {
            ads->Reward(_entityId);
        }
        // The area is done for now; OnEvent performs the interaction if the reward arrives with
        // this entity id.
        co_return;
    }
    _lastPurchaseRefused = false;
    // Taken before Perform, so that an assignment made from inside it cannot change how this
    // purchase is judged.
    const bool levelled = _interactionType != InteractionType::Repair;
    if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger()) {
        // A repair charges nothing of its own, so its reservation is the payment; a buy, upgrade
        // or opening releases it and the ledger's upgrade charges the price.
        ledger->SettlePartialConsumption(_transactionId, !levelled);
    }
    // Must be read before Perform, which runs synchronously. If the level was 2 and is still 2
    // afterwards, the purchase counts as refused; at 3 it went through. Repairs skip the test, as
    // they are not expected to raise a level.
    const int32_t before = levelled ? EntityLevel() : -1;
    interaction->Perform();
    if (levelled && before >= 0 && EntityLevel() == before) {
        // The ledger refused the purchase (its error is in the log): nothing was charged and the
        // reservation is released, so the area offers the whole price again and waits for the
        // player to step on it anew instead of looking paid.
        _lastPurchaseRefused = true;
        Engine::Debug::LogWarning("The purchase on " + _entityId +
                                  " was refused; its pay area offers the same price again.");
        // The reservation was settled above, so the remaining cost is computed afresh rather than
        // left at its paid value.
        ResetData();
        InInteract = false;
    }
    co_await Engine::Owned(this, Engine::NextFrame(destroyCancellationToken()));
}

void InteractableArea::OnExit(Engine::Collider* other) {
    Base::OnExit(other);
    // Advertisement points do not outlast the visit: leaving at 30 of 40 starts the next visit at
    // zero. Money and gems already reserved stay in the ledger.
    _adsCost = 0;
    // Comes before the test below, so that the event reports the remaining cost according to the
    // ledger.
    ResetData();
    if (isZoneOpener || resourceType != ResourceType::Money) {
        return;
    }
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    // Raised only when the player leaves a Money area unfinished with less than 1 cash. For a
    // price of 25 with 7 reserved, the event carries 18.
    if (wallet != nullptr && !wallet->HasEnoughCash(1, true) && _remainingCost > 0) {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->TriggerEvent(InteractableAreaRemainingEvent, static_cast<int32_t>(_remainingCost));
        }
    }
}

void InteractableArea::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != RewardAdsEvent) {
        return;
    }
    if (resourceType == ResourceType::Ads) {
        const std::string* const placement = std::any_cast<std::string>(&eventData);
        // The bus delivers the event to each listening area, so the placement picks the one that
        // asked for the video. The pointer form of any_cast yields null for a payload of another
        // type instead of throwing.
        if (placement != nullptr && *placement == _entityId) {
            if (const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = Ledger()) {
                // The gems are granted before the interaction runs, so the ledger already holds
                // them during Perform.
                ledger->GrantResources({{GemId, RewardedGems}});
            }
            if (interaction != nullptr) {
                interaction->Perform();
            }
            if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics =
                    CustomGameAnalyticsSystem::Find()) {
                analytics->OfferClaim("RewardedVideo", _entityId, CustomGameAnalyticsSystem::DayState(),
                                      CustomGameAnalyticsSystem::WalletCash(),
                                      CustomGameAnalyticsSystem::WalletGems(),
                                      CustomGameAnalyticsSystem::CurrentMapId());
            }
        }
    }
    AdsInteractionAction.Invoke();
}

}  // namespace Quorvella::InteractionSystems
