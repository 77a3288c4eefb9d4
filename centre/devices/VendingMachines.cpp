/*
 * Runs a paid device that turns a timed serve into cash in the wallet. Binding, day start and
 * night start all lead to the same asynchronous status check, which picks one outcome: offer the
 * purchase, announce the machine as free by day, or offer an upgrade by night. Work waits out the
 * serve time and then starts the payment, which grants the cash first and plays the floating signs
 * afterwards. OnUpgrade separates the first purchase from later upgrades by the level already
 * reached.
 */
#include "centre/devices/VendingMachines.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/NewDevicePopUp.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/DayNightCycle.h"
#include "rewards/achievements/AchievementManager.h"

#include <string>
#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(VendingMachines);

void VendingMachines::Reflect(Engine::Fields& fields) {
    Machines::Reflect(fields);
    fields.Field("moneyObj", moneyObj);
    fields.Field("moneyParent", moneyParent);
}

void VendingMachines::OnEnable() {
    Machines::OnEnable();
    const std::weak_ptr<const void> owner = gameObject()->SharedComponent(this);
    // The lambdas capture a plain this; the weak owner handed over with them does not keep the
    // component alive. The token tests stop a repeated enable from subscribing twice.
    if (!_dayStartToken.IsValid()) {
        _dayStartToken = DayNightCycle::OnDayStart.Subscribe([this]() { OnDayStart(); }, owner);
    }
    if (!_nightStartToken.IsValid()) {
        _nightStartToken = DayNightCycle::OnNightStart.Subscribe([this]() { OnNightStart(); }, owner);
    }
}

void VendingMachines::OnDisable() {
    Machines::OnDisable();
    // The exchange leaves an invalid token behind, which is what lets the next OnEnable subscribe
    // again.
    DayNightCycle::OnDayStart.Unsubscribe(std::exchange(_dayStartToken, Engine::SignalToken{}));
    DayNightCycle::OnNightStart.Unsubscribe(std::exchange(_nightStartToken, Engine::SignalToken{}));
}

void VendingMachines::OnDayStart() {
    CheckMachineStatus();
}

void VendingMachines::OnNightStart() {
    // One upgrade offer per night.
    isUpgraded = false;
    // Must come after the reset, because the night branch of the check makes its offer only while
    // isUpgraded is false.
    CheckMachineStatus();
}

void VendingMachines::Init() {
    Machines::Init();
    MachineMeshRefresh();
    CheckMachineStatus();
}

void VendingMachines::CheckMachineStatus() {
    CheckMachineStatusAsync().Forget();
}

Engine::Task<void> VendingMachines::CheckMachineStatusAsync() {
    // Hidden before the wait, so an earlier offer does not stay open while the entity is still
    // being bound.
    ShowInteractionArea(false);
    const TembuPavro::Core::PavroEntity* const entity =
        co_await Engine::Owned(this, InitializedEntityAsync());
    if (entity == nullptr) {
        co_return;
    }
    // A machine not yet bought ends here, neither announced nor offered an upgrade. At level 0
    // without being upgradable it goes on, and by day IsAvailable decides.
    if (entity->IsUpgradable() && CurrentLevel() == 0) {
        ApplyBuyableRule();
        co_return;
    }
    if (IsOnDay()) {
        if (IsAvailable()) {
            if (EventManager* const bus = EventManager::Instance()) {
                // The cast fixes the payload type: ServiceStatus reads it back as exactly
                // IService*.
                bus->TriggerEvent(OnVendingMachineAvailableEvent, static_cast<IService*>(this));
            }
        }
    } else if (entity->IsUpgradable() && !isUpgraded) {
        UpgradeSituation();
    }
}

Engine::Task<void> VendingMachines::Work(bool /*isRichCustomer*/) {
    // Seconds become milliseconds, widened before the multiplication: a processTime of 25 waits
    // 25000 ms.
    const int64_t serveMs = static_cast<int64_t>(CurrentLevelData().processTime) * 1000;
    // A serve is not cut short by anything but the machine's own end.
    co_await Engine::Owned(this, Engine::Delay(serveMs, destroyCancellationToken()));
    // Not awaited, so the serve ends without waiting for the roughly 600 ms of money signs.
    GiveMoney().Forget();
}

Engine::Task<void> VendingMachines::GiveMoney() {
    if (Engine::MeshFilter* const filter = meshFilter.Get()) {
        Tweening::DOPunchScale(filter->transform(), glm::vec3(0.5f, -0.2f, 0.5f), 0.2f, 10, 2.0f);
    }
    const int32_t amount = CurrentLevelData().outputAmount;
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        // Paid before the first delay, so a machine destroyed while its signs are still appearing
        // has already paid in full.
        wallet->GrantCash(amount);
        CentreRunCounters::Current().vendingCash += amount;
    } else {
        Engine::Debug::LogError("The vending machine " + GetEntityId() + " found no wallet to pay " +
                                std::to_string(amount) + " cash into.");
    }
    for (int32_t sign = 0; sign < MoneySignCount; ++sign) {
        // Not awaited either: signs start at about 0, 200 and 400 ms and overlap, since each stays
        // for a second.
        MoneyAnimation().Forget();
        co_await Engine::Owned(this, Engine::Delay(MoneySignIntervalMs, destroyCancellationToken()));
    }
}

Engine::Task<void> VendingMachines::MoneyAnimation() {
    return MoneyAnimationAsync();
}

Engine::Task<void> VendingMachines::MoneyAnimationAsync() {
    const Engine::Image* const templateSign = moneyObj.Get();
    Engine::Transform* const   parent = moneyParent.Get();
    if (templateSign == nullptr) {
        co_return;
    }
    Engine::Image* const sign = Engine::Instantiate(templateSign, parent, false);
    sign->gameObject()->SetActive(true);
    Engine::Color clear = sign->color();
    clear.a = 0;
    sign->set_color(clear);
    const float top = (parent != nullptr ? parent->position().y : sign->transform()->position().y) + 1.0f;
    Tweening::DOMoveY(sign->transform(), top, 0.75f);
    Tweening::DOFade(sign, 1.0f, 0.25f);
    // The sign may be destroyed during the wait; the Ref then reads null, where the plain pointer
    // would dangle.
    const Engine::Ref<Engine::Image> held(sign);
    co_await Engine::Owned(this, Engine::Delay(1000, destroyCancellationToken()));
    if (Engine::Image* const shown = held.Get()) {
        Tweening::DOFade(shown, 0.0f, 0.2f);
        // The half-second delay leaves room for the 0.2 s fade to finish before the object goes.
        Engine::Destroy(shown->gameObject(), 0.5f);
    }
}

int32_t VendingMachines::TotalOpenedVendingAllMaps() const {
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    SavedData* const                  player = saves != nullptr ? saves->PlayerData() : nullptr;
    return player != nullptr ? player->GetCount(OpenedVendingCountKey, 0, 0, SavedData::CounterLimit) : 0;
}

void VendingMachines::OnUpgrade() {
    Machines::OnUpgrade();
    EventManager* const bus = EventManager::Instance();
    // The level has already been raised here, so 1 means the step from 0, the purchase; a step
    // from 1 to 2 takes the other branch. Without player data the count is skipped, but the
    // achievement is still reported.
    if (CurrentLevel() == 1) {
        const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
        if (SavedData* const player = saves != nullptr ? saves->PlayerData() : nullptr) {
            player->SetData(OpenedVendingCountKey, SaveValue(TotalOpenedVendingAllMaps() + 1));
        }
        if (bus != nullptr) {
            bus->TriggerEvent(OpenNewVendingMachineEvent);
        }
        Managers::AchievementManager::Report(AchievementProgressionType::UnlockVending, 1);
    } else if (bus != nullptr) {
        bus->TriggerEvent(UpgradeMachineEvent, static_cast<Machines*>(this));
    }
}

int32_t VendingMachines::CashPerMinute(int32_t processTime) {
    // Both divisions drop the remainder: 20 gives 2 and then 30, 29 also gives 30, and 9 gives 0,
    // which the test below keeps out of the divisor.
    const int32_t tenths = processTime / 10;
    return tenths != 0 ? 60 / tenths : 0;
}

void VendingMachines::CheckNewDevicePopup() {
    std::shared_ptr<Engine::Sprite>          icon;
    Scripts::Core::UI::NewDevicePopUp* const banner = NewLevelBanner(icon);
    if (banner == nullptr) {
        return;
    }
    const MachineLevelData& data = CurrentLevelData();
    banner->SetUIInfoVending(icon, data.deviceName,
                             std::to_string(CashPerMinute(data.processTime)) + "$/MIN");
}

}  // namespace QuorVella
