/*
 * Shows the offer with its parts popping in one by one and passes its button clicks to the scene's
 * RichCustomerSystem. Payment and timing are decided there, and that system also fills in the
 * duration text. One tween sequence is kept as a member so that reopening or destroying the popup
 * can stop it.
 */
#include "centre/customers/RichCustomerPopUp.h"

#include "centre/customers/RichCustomerSystem.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <fmt/format.h>

namespace Customers::RichCustomerSystem {

ENGINE_REGISTER_COMPONENT(RichCustomerPopUp);

void RichCustomerPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("popUpDurationText", popUpDurationText);
    fields.Field("animationObjects", animationObjects);
}

void RichCustomerPopUp::OnDestroy() {
    // Killed first, so the running sequence does not go on scaling the parts while the popup is
    // torn down.
    _sequence.Kill();
    AbstractPopup::OnDestroy();
}

std::string RichCustomerPopUp::FormatDuration(float seconds) {
    // The cast drops the fraction: 125.7 becomes 125, giving 2 and 5, so "2:05 MIN". The unit
    // follows the uncut value, and 59.9 reads "0:59 SEC".
    const auto whole = static_cast<int64_t>(seconds);
    return fmt::format("{0}:{1:02} {2}", whole / 60, whole % 60, seconds >= 60 ? "MIN" : "SEC");
}

void RichCustomerPopUp::SetDurationText(float seconds) {
    if (Engine::TextLabel* const text = popUpDurationText.Get()) {
        text->set_text(FormatDuration(seconds));
    }
}

void RichCustomerPopUp::Show() {
    // The parts must be at zero scale before the popup appears, or they would be seen at full size
    // for a moment.
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
}

void RichCustomerPopUp::ResetAnimation() {
    // A sequence from an earlier showing would otherwise keep enlarging the parts reset below.
    _sequence.Kill();
    _sequence = nullptr;
    for (const Engine::Ref<Engine::Transform>& part : animationObjects) {
        if (Engine::Transform* const shown = part.Get()) {
            shown->set_localScale(glm::vec3(0));
        }
    }
}

void RichCustomerPopUp::Animate() {
    _sequence = Tweening::Tweens::Sequence();
    for (const Engine::Ref<Engine::Transform>& part : animationObjects) {
        if (Engine::Transform* const shown = part.Get()) {
            _sequence.Append(Tweening::DOScale(shown, 1.0f, PopInSeconds).SetEase(Tweening::Ease::OutBack));
            _sequence.AppendInterval(PopInterval);
        }
    }
}

void RichCustomerPopUp::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    const General::GameManager* const host = General::GameManager::Instance();
    RichCustomerSystem* const offers = host != nullptr ? host->GetSystem<RichCustomerSystem>() : nullptr;
    if (offers == nullptr) {
        Engine::Debug::LogWarning("RichCustomerPopUp: the scene's systems hold no RichCustomerSystem.");
        return;
    }
    if (method == "OnGemClick") {
        offers->OnGemClick();
    } else if (method == "OnAdClick") {
        offers->OnAdClick();
    }
}

}  // namespace Customers::RichCustomerSystem
