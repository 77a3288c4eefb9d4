/*
 * Runs the payment choice for one device level, from filling in the popup to putting the area's
 * mode back. SetMachinePopUp keeps the device in `_machine`, fills in the icon and name and
 * triggers the show, which resets and replays the pop-in. Both pay buttons close the popup before
 * any payment, so the payment runs on behind a hidden popup: gems through the SpendResource task,
 * a video through two signal hooks that lead to EndVideoWait. Both ways then forget the device,
 * and a payment that got under way leaves one entry in ShopRunFigures.
 */
#include "shop/SpendAreaPopUp.h"

#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/Machines.h"
#include "centre/interaction_systems/InteractableArea.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/TweenWait.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/AdsManager.h"
#include "shop/ShopReport.h"
#include "shop/Store.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(SpendAreaPopUp);

namespace {

using QuorVella::Extensions::WaitForTween;

using Quorvella::InteractionSystems::InteractableArea;
using Quorvella::InteractionSystems::ResourceType;

}  // namespace

// A cost of 3 gives steps of 1 and a cost of 25 steps of 2.5, while 5 or 3.5 is one single step.
float SpendAreaPopUp::StepOf(float cost) {
    float divisor = 1.0f;
    if (cost == 3.0f) {
        divisor = 3.0f;
    } else if (cost >= 10.0f) {
        divisor = 10.0f;
    }
    return cost / divisor;
}

void SpendAreaPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("fadeBackground", fadeBackground);
    fields.Field("background", background);
    fields.Field("buttons", buttons);
    fields.Field("popUpOfferImage", popUpOfferImage);
    fields.Field("offerHeaderText", offerHeaderText);
    fields.Field("store", store);
}

void SpendAreaPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "GemButton") {
        GemButton();
    } else if (method == "AdsButton") {
        AdsButton();
    } else if (method == "Close") {
        ButtonSoundPlay();
        Close();
        // Closing without a choice forgets the device here. The pay buttons also call Close() but
        // still need the device after it, which is why Close() itself leaves `_machine` alone.
        _machine.Reset(nullptr);
    } else {
        Engine::Debug::LogWarning(fmt::format(
            "SpendAreaPopUp has no method '{}' to bind: use GemButton, AdsButton or Close.", method));
    }
}

void SpendAreaPopUp::OnDestroy() {
    // A wait still open is settled as unpaid before the base class cleans up, so the payment is
    // still recorded and an area left in Ads gets its choice back.
    if (AwaitingVideo()) {
        EndVideoWait(false);
    }
    AbstractPopup::OnDestroy();
}

QuorVella::Machines* SpendAreaPopUp::Machine() const {
    return _machine.Get();
}

// Null both when no device is kept (or it is gone) and when the device has no area, so callers
// need a single check.
InteractableArea* SpendAreaPopUp::Area() const {
    const QuorVella::Machines* const machine = _machine.Get();
    return machine != nullptr ? machine->InteractionArea() : nullptr;
}

// Gives -1 without a device. While a video is awaited `_videoLevel` is 0 or more, so a vanished
// device cannot pass for a purchase.
int32_t SpendAreaPopUp::MachineLevel() const {
    const QuorVella::Machines* const machine = _machine.Get();
    return machine != nullptr ? machine->CurrentLevel() : -1;
}

void SpendAreaPopUp::SetMachinePopUp(QuorVella::Machines* machine) {
    if (machine == nullptr) {
        return;
    }
    _machine.Reset(machine);
    // The current level doubles as the index of the level being paid for, because the lists start
    // at 0: a device at level 2 reads entry 2, which the warning below calls level 3. A negative
    // level counts as 0.
    const size_t paidFor = static_cast<size_t>(std::max(machine->CurrentLevel(), 0));
    const std::shared_ptr<QuorVella::DeviceMeshData>& meshes = machine->DeviceMeshes();
    if (meshes != nullptr && paidFor < meshes->DeviceIconsByLevel.size()) {
        SetOfferIcon(meshes->DeviceIconsByLevel[paidFor]);
    } else {
        // Clears the icon, so the one of the device shown before does not stay on the popup.
        SetOfferIcon(nullptr);
    }
    if (const std::string* const name = PaidForDeviceName(*machine)) {
        SetHeader(*name);
    } else {
        Engine::Debug::LogWarning(
            fmt::format("The device {} has no level data for level {}; the spend popup shows "
                        "no name.",
                        machine->GetEntityId(), paidFor + 1));
        SetHeader("");
    }
    // Triggered last, so the icon and name already belong to this device when the popup appears.
    TriggerShow();
}

// The result points into the machine's own level data, so use it at once and do not keep it. It is
// null when the level lies past the end of the list or has no entries; otherwise the level's first
// entry supplies the name.
const std::string* SpendAreaPopUp::PaidForDeviceName(const QuorVella::Machines& machine) {
    const size_t paidFor = static_cast<size_t>(std::max(machine.CurrentLevel(), 0));
    const auto&  levels = machine.MachinesData.levelData;
    return paidFor < levels.size() && !levels[paidFor].empty() ? &levels[paidFor].front().deviceName
                                                               : nullptr;
}

void SpendAreaPopUp::SetOfferIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* const image = popUpOfferImage.Get()) {
        image->set_sprite(std::move(sprite));
        image->SetNativeSize();
    }
}

void SpendAreaPopUp::SetHeader(const std::string& header) {
    if (Engine::TextLabel* const text = offerHeaderText.Get()) {
        text->SetText(header);
    }
}

void SpendAreaPopUp::Close() {
    const General::GameManager* const host = General::GameManager::Instance();
    QuorVella::UIManager* const queue = host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr;
    if (queue != nullptr) {
        queue->TryHidePopup(this);
    } else {
        Hide();  // no queue showed it: close it directly
    }
}

void SpendAreaPopUp::GemButton() {
    ButtonSoundPlay();
    // Closed before the area is checked, so the popup goes away even when there is nothing to pay.
    Close();
    InteractableArea* const area = Area();
    if (area == nullptr) {
        Engine::Debug::LogWarning("The spend popup has no device whose area it could pay.");
        return;
    }
    // Must come before SpendResource() starts: its loop pays only while the area is in Gem mode.
    area->UpdateResourceType(ResourceType::Gem);
    // Reported before the balance is looked at: a player short of gems is sent to the shop after it.
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        const QuorVella::Machines* const machine = _machine.Get();
        const std::string* const         name = machine != nullptr ? PaidForDeviceName(*machine) : nullptr;
        analytics->OfferClaim("Gem", name != nullptr ? *name : std::string(),
                              CustomGameAnalyticsSystem::DayState(), CustomGameAnalyticsSystem::WalletCash(),
                              CustomGameAnalyticsSystem::WalletGems(),
                              CustomGameAnalyticsSystem::CurrentMapId());
    }
    SpendResource().Forget();
}

Engine::Task<void> SpendAreaPopUp::SpendResource() {
    InteractableArea*                 area = Area();
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    if (area == nullptr || wallet == nullptr) {
        // With an area but no wallet this puts the mode back to GemAndAds; without an area it just
        // forgets the device. Neither case is recorded as a payment.
        OnComplete(false);
        co_return;
    }
    // Copied before the first await, so the loop and the recorded entry stay with the device they
    // began with, whatever `_machine` refers to by then.
    const std::string                      entity = area->EntityId();
    const int32_t                          levelBefore = MachineLevel();
    const Engine::Ref<QuorVella::Machines> machine = _machine;
    // Compared with what is still due, not with the full price: an area of 30 with 10 left needs
    // 10 gems, and exactly 10 is enough.
    if (static_cast<float>(wallet->GetGemAmount()) < area->RemainingCost()) {
        Store::ShowSceneShop(GemsCategory, store.Get());
        OnComplete(false);
        ShopRunFigures::Current().spendAreaPayments.push_back({entity, "Gem", false});
        co_return;
    }
    // The steps end once the device is bought: its area may then carry the next level's price.
    const auto level = [&machine] {
        const QuorVella::Machines* const device = machine.Get();
        return device != nullptr ? device->CurrentLevel() : -1;
    };
    // What was due when the payment began is paid once at most, also when the ledger refuses the
    // purchase and the area asks for its whole price again.
    float left = area->RemainingCost();
    // With a cost of 30, nothing paid yet and enough gems, each round pays 3 and `left` falls 30,
    // 27, 24 and so on to 0 after ten rounds. A level change, another mode set on the area or a
    // vanished device ends the loop earlier.
    while (area != nullptr && area->currentResourceType() == ResourceType::Gem && level() == levelBefore &&
           area->RemainingCost() > 0 && left > 0) {
        const float step = std::min(StepOf(area->Cost()), static_cast<float>(wallet->GetGemAmount()));
        // The last step shrinks to what is due: with a cost of 30 and 4 remaining, the rounds pay
        // 3 and then 1.
        const float pay = std::min({step, area->RemainingCost(), left});
        if (pay <= 0) {
            break;  // nothing left to pay with: the loop would never end
        }
        // Subtracted whether or not the area accepts the payment, so `left` shrinks each round and
        // bounds the loop.
        left -= pay;
        co_await Engine::Owned(this, area->SpendResource(pay));
        co_await Engine::Owned(this, Engine::NextFrame(destroyCancellationToken()));
        // Looked up afresh, because the device may have gone or changed its area during the
        // awaits; a null area ends the loop.
        const QuorVella::Machines* const device = machine.Get();
        area = device != nullptr ? device->InteractionArea() : nullptr;
    }
    const QuorVella::Machines* const device = machine.Get();
    // Judged by the level and not by the amount paid, so a fully paid price without a level gained
    // is recorded as not bought.
    const bool                       bought = device != nullptr && device->CurrentLevel() > levelBefore;
    OnComplete(false);
    ShopRunFigures::Current().spendAreaPayments.push_back({entity, "Gem", bought});
}

void SpendAreaPopUp::AdsButton() {
    ButtonSoundPlay();
    InteractableArea* const          area = Area();
    const QuorVella::Machines* const machine = _machine.Get();
    if (area == nullptr || machine == nullptr) {
        Close();
        return;
    }
    // The wait holds until the video ends, paid or not: the popup has hidden by then.
    _videoArea.Reset(area);
    _videoEntity = machine->GetEntityId();
    // Setting the level is what makes AwaitingVideo() true. Started at level 2, the wait counts as
    // paid once the device reaches 3.
    _videoLevel = machine->CurrentLevel();
    // Both hooks are connected before Reward() is called, so an answer that arrives during that
    // call is not missed.
    _adsHook =
        area->AdsInteractionAction.SubscribeScoped([this] { OnAdsInteractionAction(); }, LifetimeToken());
    _unpaidHook = QuorVella::AdsManager::OnRewardedUnpaid.SubscribeScoped(
        [this](const std::string& placement) { OnRewardedUnpaid(placement); }, LifetimeToken());
    Close();
    area->UpdateResourceType(ResourceType::Ads);
    if (QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance()) {
        // The entity id serves as the placement; OnRewardedUnpaid compares against the same id.
        ads->Reward(_videoEntity);
    } else {
        Engine::Debug::LogWarning("The spend popup found no advertisement manager: the video pays nothing.");
        // Nobody will raise either signal without a manager, so the wait is ended here as unpaid.
        EndVideoWait(false);
    }
}

void SpendAreaPopUp::OnAdsInteractionAction() {
    // The hook follows every rewarded video the areas hear; only this device's purchase ends the wait.
    if (AwaitingVideo() && MachineLevel() > _videoLevel) {
        EndVideoWait(true);
    }
}

void SpendAreaPopUp::OnRewardedUnpaid(const std::string& placement) {
    // Other placements can fail while this video is awaited; their ids differ and leave the wait
    // alone.
    if (AwaitingVideo() && placement == _videoEntity) {
        EndVideoWait(false);
    }
}

void SpendAreaPopUp::EndVideoWait(bool paid) {
    // The hooks and the level are cleared first, so a signal raised while the area changes its
    // mode finds no wait to end a second time.
    _adsHook.Disconnect();
    _unpaidHook.Disconnect();
    _videoLevel = -1;
    // Put back only from Ads: after a purchase the area may already hold the mode that goes with
    // its next price.
    if (InteractableArea* const area = _videoArea.Get();
        area != nullptr && area->currentResourceType() == ResourceType::Ads) {
        area->UpdateResourceType(ResourceType::GemAndAds);
    }
    // Uses the id kept when the video was asked for, so the entry is right even if the device is
    // gone.
    ShopRunFigures::Current().spendAreaPayments.push_back({_videoEntity, "Ads", paid});
    _videoArea.Reset(nullptr);
    _machine.Reset(nullptr);
}

void SpendAreaPopUp::OnComplete(bool useDelay) {
    // The area is reached through `_machine`, so this has to happen before the reset below.
    if (InteractableArea* const area = Area()) {
        // A purchase that gave the area the next level's price left it a mode of its own.
        const ResourceType mode = area->currentResourceType();
        if (mode == ResourceType::Gem || mode == ResourceType::Ads) {
            area->UpdateResourceType(ResourceType::GemAndAds);
        }
    }
    if (!useDelay) {
        _machine.Reset(nullptr);
    }
}

void SpendAreaPopUp::Show() {
    // Hidden and shrunk before the base shows the popup, so it does not appear at the full size
    // the last animation left.
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
}

void SpendAreaPopUp::ResetAnimation() {
    // Outdates an animation still waiting for its fade: one started as showing 4 finds 5 here and
    // stops, instead of popping the panels in during the new fade.
    ++_showing;
    if (Engine::Image* const fade = fadeBackground.Get()) {
        Engine::Color color = fade->color();
        color.a = 0.0f;
        fade->set_color(color);
    }
    if (Engine::Transform* const panel = background.Get()) {
        panel->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::Image* const image = popUpOfferImage.Get()) {
        image->transform()->set_localScale(glm::vec3(0.0f));
    }
    for (const Engine::Ref<Engine::Transform>& button : buttons) {
        if (Engine::Transform* const transform = button.Get()) {
            transform->set_localScale(glm::vec3(0.0f));
        }
    }
}

void SpendAreaPopUp::Animate() {
    AnimateAsync(_showing, destroyCancellationToken()).Forget();
}

Engine::Task<void> SpendAreaPopUp::AnimateAsync(uint32_t showing, Engine::CancellationToken token) {
    if (Engine::Image* const fade = fadeBackground.Get()) {
        Engine::Task<void> faded = WaitForTween(Tweening::DOFade(fade, FadeAlpha, FadeSeconds), token);
        co_await Engine::Owned(this, faded);
        // Checked after the await, since the popup may have been destroyed or shown again during
        // the fade.
        if (token.IsCancellationRequested() || showing != _showing) {
            co_return;
        }
    }
    // Counted from the end of the 0.35 s fade, the panel grows from 0 to 0.4 s, the image from 0.2
    // to 0.6 s and the buttons from 0.4 to 0.8 s, so the whole opening takes about 1.15 s. OutBack
    // overshoots the final scale slightly and settles back.
    if (Engine::Transform* const panel = background.Get()) {
        Tweening::DOScale(panel, 1.0f, PopInSeconds).SetEase(Tweening::Ease::OutBack);
    }
    if (Engine::Image* const image = popUpOfferImage.Get()) {
        Tweening::DOScale(image->transform(), ImageScale, PopInSeconds)
            .SetDelay(ImageDelaySeconds)
            .SetEase(Tweening::Ease::OutBack);
    }
    for (const Engine::Ref<Engine::Transform>& button : buttons) {
        if (Engine::Transform* const transform = button.Get()) {
            Tweening::DOScale(transform, 1.0f, PopInSeconds)
                .SetDelay(ButtonsDelaySeconds)
                .SetEase(Tweening::Ease::OutBack);
        }
    }
}

}  // namespace QuorVella::Scripts::Core::UI
