/*
 * Runs the pop-up panel of the cell producer: it shows the stock and the time to the next batch,
 * and hands button presses on to the producer. Start subscribes to the producer's signals and to
 * the trigger zone, then hides the panel; from there the zone's enter and exit open and close it,
 * while the signals refresh the stock text. OnDestroy takes the subscriptions back. Opening and
 * closing share one tween sequence, so the later of the two replaces whatever is still playing.
 */
#include "progression/CellProducerUI.h"

#include "foundation/animation/GeneralExtensions.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Tweening.h"
#include "progression/CellProducer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CellProducerUI);

namespace {

constexpr float BackgroundSeconds = 0.4f;
constexpr float ButtonsSeconds = 0.5f;
constexpr float FlashSeconds = 0.25f;

}  // namespace

void CellProducerUI::Reflect(Engine::Fields& fields) {
    fields.Field("cellAmountText", cellAmountText);
    fields.Field("cellTimer", cellTimer);
    fields.Field("slider", slider);
    fields.Field("cellProducer", cellProducer);
    fields.Field("triggerHandler", triggerHandler);
    fields.Field("background", background);
    fields.Field("buttonsParent", buttonsParent);
}

// The subscriptions last until OnDestroy and not just while the panel is visible, so the stock
// text keeps up with the producer behind a closed panel.
void CellProducerUI::Start() {
    if (const General::GameAssets* const assets = General::GameAssets::Instance()) {
        if (const Engine::Camera* const camera = assets->MainCam.Get()) {
            // Copied once, so that the panel lies parallel to the screen; a later turn of the
            // camera isn't followed.
            transform()->set_rotation(camera->transform()->rotation());
        }
    }
    if (Engine::RectTransform* const buttons = buttonsParent.Get()) {
        // The rest position that both animations are measured from, read before either of them has
        // moved the buttons.
        _buttonsPlace = buttons->anchoredPosition();
        _placeKnown = true;
    }
    CellProducer* const producer = cellProducer.Get();
    if (producer != nullptr) {
        _amountToken = producer->OnProducedAmountChange.Subscribe([this](int32_t) { UpdateText(); });
        _upgradeToken = producer->OnUpgrade.Subscribe([this] { UpdateText(); });
        _emptyToken = producer->OnDoesntHasCell.Subscribe([this] { UpdateTextToRed(); });
    }
    if (Scripts::Areas::TriggerHandler* const zone = triggerHandler.Get()) {
        _enterToken = zone->OnEnter.Subscribe([this](Engine::Collider* other) { OnZoneEnter(other); });
        _exitToken = zone->OnExit.Subscribe([this](Engine::Collider* other) { OnZoneExit(other); });
    }
    _hooked = true;
    gameObject()->SetActive(false);
    // A producer set up before this point may have raised its signals with no listener here, so
    // its state is read directly.
    if (producer != nullptr && producer->IsInitalized()) {
        UpdateText();
        if (producer->IsFull()) {
            SetMax();
        }
    }
}

void CellProducerUI::OnDestroy() {
    // The tweens go first, because the closing sequence ends in a callback that uses this object.
    _lastSeq.Kill();
    _redFlash.Kill();
    // Without a finished Start there are no subscriptions to take back.
    if (!_hooked) {
        return;
    }
    _hooked = false;
    if (CellProducer* const producer = cellProducer.Get()) {
        producer->OnProducedAmountChange.Unsubscribe(_amountToken);
        producer->OnUpgrade.Unsubscribe(_upgradeToken);
        producer->OnDoesntHasCell.Unsubscribe(_emptyToken);
    }
    if (Scripts::Areas::TriggerHandler* const zone = triggerHandler.Get()) {
        zone->OnEnter.Unsubscribe(_enterToken);
        zone->OnExit.Unsubscribe(_exitToken);
    }
}

void CellProducerUI::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    CellProducer* const producer = cellProducer.Get();
    if (producer == nullptr) {
        return;
    }
    if (method == "OnAdClick") {
        producer->OnAdClick();
    } else if (method == "OnGemClick") {
        producer->OnGemClick();
    }
}

void CellProducerUI::UpdateText() {
    const CellProducer* const producer = cellProducer.Get();
    if (Engine::TextLabel* const text = cellAmountText.Get(); text != nullptr && producer != nullptr) {
        text->SetText(std::to_string(producer->ProducedCellAmount()));
    }
}

void CellProducerUI::SetMax() {
    if (Engine::Slider* const bar = slider.Get()) {
        bar->set_value(1.0f);
    }
    if (Engine::TextLabel* const timer = cellTimer.Get()) {
        timer->SetText(MaxText);
    }
}

// The slider shows the elapsed share: with 150.7 of 600 seconds left it stands at 449.3 / 600,
// about 0.75, and the timer is given 150. A period of zero or less leaves the slider alone, which
// avoids the division; a negative remainder is shown as 0.
void CellProducerUI::UpdateTimer(double remainingTime, double refillTime) {
    if (Engine::Slider* const bar = slider.Get(); bar != nullptr && refillTime > 0) {
        bar->set_value(static_cast<float>((refillTime - remainingTime) / refillTime));
    }
    if (Engine::TextLabel* const timer = cellTimer.Get()) {
        const int seconds = static_cast<int>(std::max(0.0, std::floor(remainingTime)));
        timer->SetText(Extensions::GeneralExtensions::FormatTime(seconds));
    }
}

void CellProducerUI::UpdateTextToRed() {
    if (Engine::TextLabel* const text = cellAmountText.Get()) {
        // Finishes a flash still running instead of dropping it halfway. Its two yoyo loops go to
        // red and back, so the new flash starts from the text's own colour and not from a half-red
        // one.
        _redFlash.Kill(true);
        _redFlash = Tweening::DOColor(text, Engine::Color(1, 0, 0, 1), FlashSeconds)
                        .SetLoops(2, Tweening::LoopType::Yoyo)
                        .SetTarget(text);
    }
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>()) {
            haptics->Play(Systems::Haptic::HapticType::Failure);
        }
    }
}

bool CellProducerUI::IsOpen() const {
    return gameObject()->activeSelf();
}

bool CellProducerUI::ProducerOwned() const {
    const CellProducer* const producer = cellProducer.Get();
    // Level 0 means not bought yet; the zone then neither opens nor closes the panel.
    return producer != nullptr && producer->CurrentLevel() >= 1;
}

void CellProducerUI::OnZoneEnter(Engine::Collider* /*other*/) {
    if (ProducerOwned()) {
        ShowTheUI();
    }
}

void CellProducerUI::OnZoneExit(Engine::Collider* /*other*/) {
    if (ProducerOwned()) {
        CloseTheUI();
    }
}

void CellProducerUI::ShowTheUI() {
    using namespace Tweening;
    // Also drops a closing still under way, whose last callback would otherwise deactivate the
    // panel just reopened.
    _lastSeq.Kill();
    Engine::Transform* const     panel = background.Get();
    Engine::RectTransform* const buttons = buttonsParent.Get();
    if (panel != nullptr) {
        // Shrunk before it is activated, so that the panel isn't drawn at full size first.
        panel->set_localScale(glm::vec3(0.0f));
    }
    gameObject()->SetActive(true);
    _lastSeq = Tweens::Sequence().SetTarget(this);
    if (panel != nullptr) {
        _lastSeq.Append(DOScale(panel, 1.0f, BackgroundSeconds).SetEase(Ease::OutBack));
    }
    if (buttons == nullptr) {
        return;
    }
    const CellProducer* const producer = cellProducer.Get();
    // A full producer has no room for a bought cell, so the buttons stay hidden; this is decided
    // at opening only.
    const bool                full = producer != nullptr && producer->IsFull();
    const float               height = buttons->sizeDelta().y;
    // The buttons start one height of their own above their place and drop into it while the panel
    // grows: with a place at y = -20 and a height of 80 they move from 60 to -20.
    buttons->set_anchoredPosition(_buttonsPlace + glm::vec2(0, height));
    buttons->gameObject()->SetActive(!full);
    if (!full) {
        _lastSeq.Join(DOAnchorPosY(buttons, _buttonsPlace.y, ButtonsSeconds).SetEase(Ease::OutBack));
    }
}

// Plays the opening in reverse order, one step after the other: the buttons slide up in 0.5 s,
// then the panel shrinks in 0.4 s. With the buttons hidden only the shrinking is left.
void CellProducerUI::CloseTheUI() {
    using namespace Tweening;
    _lastSeq.Kill();
    Engine::Transform* const     panel = background.Get();
    Engine::RectTransform* const buttons = buttonsParent.Get();
    if (panel != nullptr) {
        // Snaps to the fully open pose, since an opening cut short may have left the panel and the
        // buttons partway.
        panel->set_localScale(glm::vec3(1.0f));
    }
    _lastSeq = Tweens::Sequence();
    if (buttons != nullptr) {
        buttons->set_anchoredPosition(_buttonsPlace);
        if (buttons->gameObject()->activeSelf()) {
            _lastSeq.Append(DOAnchorPosY(buttons, _buttonsPlace.y + buttons->sizeDelta().y, ButtonsSeconds)
                                .SetEase(Ease::InBack));
        }
    }
    if (panel != nullptr) {
        _lastSeq.Append(DOScale(panel, 0.0f, BackgroundSeconds).SetEase(Ease::InBack));
    }
    // Deactivation comes last, after the appended tweens, so the closing stays visible to its end.
    _lastSeq.AppendCallback([this] { gameObject()->SetActive(false); }).SetTarget(this);
}

}  // namespace QuorVella
