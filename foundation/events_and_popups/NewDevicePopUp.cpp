/*
 * Fills a world-space banner with a device's icon, name and profit and plays one timed open, hold
 * and close run on it. Both public fill calls end in the same private step, which sets the texts
 * and images, puts the moving parts back to their closed state and then starts the coroutine. The
 * arcade call first turns a token id into an index into the sprite list. Unset scene references
 * are skipped one by one, so a partly wired banner still plays with the parts it has. Placement
 * and facing are worked out once, when the component starts.
 */
#include "foundation/events_and_popups/NewDevicePopUp.h"

#include "foundation/animation/TweenWait.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

#include <array>
#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(NewDevicePopUp);

namespace {

using QuorVella::Extensions::WaitForTween;

// Both ends are included, so the accepted suffixes run from 01 to 07. The id is built with a
// literal 0 before the number, which gives two digits only while the last number stays below 10.
constexpr int FirstTokenNumber = 1;
constexpr int LastTokenNumber = 7;

}  // namespace

void NewDevicePopUp::Reflect(Engine::Fields& fields) {
    fields.Field("deviceIcon", deviceIcon);
    fields.Field("tokenIcon", tokenIcon);
    fields.Field("deviceName", deviceName);
    fields.Field("deviceProfit", deviceProfit);
    // The list is read by position, so its order in the scene matters: default at 0, green at 1,
    // blue at 2, orange at 3.
    fields.Field("tokenSpriteList", tokenSpriteList);
    fields.Field("iconBackground", iconBackground);
    fields.Field("descBackground", descBackground);
    fields.Field("descStartAnchoredPos", descStartAnchoredPos);
    fields.Field("descEndAnchoredPos", descEndAnchoredPos);
    fields.Field("targetTra", targetTra);
}

void NewDevicePopUp::Start() {
    Engine::Transform* const own = transform();
    if (const Engine::Transform* const target = targetTra.Get()) {
        // Only the height changes: a target at (2, 1, 3) puts the banner at (2, 6, 3). The
        // position is read once here, so a target that moves later does not take the banner along.
        own->set_position(target->position() + HeightAboveTarget * glm::vec3(0.0f, 1.0f, 0.0f));
    } else {
        Engine::Debug::LogWarning("NewDevicePopUp on " + gameObject()->name() +
                                  " has no targetTra: set it to the device's transform, or the banner "
                                  "stays where it was placed.");
    }
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Camera* const      camera = assets != nullptr ? assets->MainCam.Get() : nullptr;
    if (camera == nullptr) {
        Engine::Debug::LogWarning("NewDevicePopUp on " + gameObject()->name() +
                                  " found no main camera (GameAssets.MainCam), so it cannot face it.");
        // The position set above is kept; only the rotation is left as placed.
        return;
    }
    // Copying the camera's rotation, rather than looking at its position, keeps the banner
    // parallel to the view plane, so it is not skewed near the screen's edge.
    own->set_rotation(camera->transform()->rotation());
}

// Tries up to 21 built ids, three colours by seven numbers, and stops at the first equal one.
// "blue_token_03" fails all green ids and matches blue at number 3, giving 2; "blue_token_08" and
// "blue_token_3" match nothing and give 0.
size_t NewDevicePopUp::TokenIndex(std::string_view tokenType) {
    static constexpr std::array<std::pair<const char*, size_t>, 3> Colours = {
        {{"green", GreenToken}, {"blue", BlueToken}, {"orange", OrangeToken}}};
    for (const auto& [colour, index] : Colours) {
        for (int number = FirstTokenNumber; number <= LastTokenNumber; ++number) {
            if (tokenType == std::string(colour) + "_token_0" + std::to_string(number)) {
                return index;
            }
        }
    }
    return DefaultToken;
}

std::shared_ptr<Engine::Sprite> NewDevicePopUp::CheckTokenType(std::string_view tokenType) const {
    const size_t index = TokenIndex(tokenType);
    // The list is filled in the scene, so its length is not known here. With only two images, a
    // blue id gives index 2, which is not below size 2, and the lookup is refused instead of
    // reading past the end.
    if (index >= tokenSpriteList.size()) {
        Engine::Debug::LogWarning("NewDevicePopUp on " + gameObject()->name() + " has no token image " +
                                  std::to_string(index) + " for \"" + std::string(tokenType) +
                                  "\": tokenSpriteList needs the default, green, blue and orange images.");
        return nullptr;
    }
    return tokenSpriteList[index];
}

void NewDevicePopUp::SetUIInfoArcade(std::shared_ptr<Engine::Sprite> icon, std::string_view tokenType,
                                     std::string deviceNameText, std::string deviceProfitText) {
    std::shared_ptr<Engine::Sprite> token = CheckTokenType(tokenType);
    if (Engine::Image* const image = tokenIcon.Get()) {
        // A null token is assigned too, so an id without an image does not leave the previous
        // device's token on the banner.
        image->set_sprite(std::move(token));
    }
    Fill(std::move(icon), std::move(deviceNameText), std::move(deviceProfitText));
}

void NewDevicePopUp::SetUIInfoVending(std::shared_ptr<Engine::Sprite> icon, std::string deviceNameText,
                                      std::string deviceProfitText) {
    Fill(std::move(icon), std::move(deviceNameText), std::move(deviceProfitText));
}

// Common end of both fill calls. The arguments are taken by value and moved on, and each is used
// at most once, so nothing may read them after their block.
void NewDevicePopUp::Fill(std::shared_ptr<Engine::Sprite> icon, std::string deviceNameText,
                          std::string deviceProfitText) {
    if (Engine::Image* const image = deviceIcon.Get()) {
        image->set_sprite(std::move(icon));
    }
    if (Engine::TextLabel* const text = deviceName.Get()) {
        text->set_text(std::move(deviceNameText));
    }
    if (Engine::TextLabel* const text = deviceProfit.Get()) {
        text->set_text(std::move(deviceProfitText));
    }
    // The reset must come before the run: the opening tweens start from the parts' current scale
    // and position, and after an earlier run was cut into these could be anywhere between closed
    // and open.
    ResetAnimationValues();
    PopupAnimation();
}

void NewDevicePopUp::ResetAnimationValues() {
    if (Engine::Transform* const part = iconBackground.Get()) {
        part->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::RectTransform* const strip = descBackground.Get()) {
        // This also sets the strip's y to 0, while the tweens below move x alone. A strip laid out
        // at another height would therefore jump to 0 on the first fill.
        strip->set_anchoredPosition(glm::vec2(descStartAnchoredPos, 0.0f));
    }
}

void NewDevicePopUp::PopupAnimation() {
    // The run is detached, so callers do not wait for it; the component's own destroy token is
    // what ends it early.
    RunAsync(destroyCancellationToken()).Forget();
}

Engine::Task<void> NewDevicePopUp::RunAsync(Engine::CancellationToken token) {
    // A destroyed banner cancels the token before it goes away: every wait below then ends inside
    // that cancellation and the run stops there, touching nothing more.
    gameObject()->SetActive(true);

    // Appended tweens play one after the other, so the strip starts to slide once the icon has
    // grown. With one part unset the opening lasts 0.5 s instead of 1 s.
    Tweening::Sequence open = Tweening::Tweens::Sequence();
    if (Engine::Transform* const part = iconBackground.Get()) {
        open.Append(Tweening::DOScale(part, 1.0f, StepTime).SetEase(Tweening::Ease::OutBack));
    }
    if (Engine::RectTransform* const strip = descBackground.Get()) {
        open.Append(
            Tweening::DOAnchorPosX(strip, descEndAnchoredPos, StepTime).SetEase(Tweening::Ease::OutBack));
    }
    Engine::Task<void> opened = WaitForTween(open, token);
    co_await Engine::Owned(this, opened);
    // Resuming does not prove that the tween finished: the wait also ends on cancellation. The
    // check has to come before any further use of the banner's members.
    if (token.IsCancellationRequested()) {
        co_return;
    }

    Engine::Task<void> held = Engine::Delay(HoldMs, token);
    co_await Engine::Owned(this, held);

    // The close is appended in the opposite order, strip first and icon second, so that the strip
    // is gone before the icon beside it shrinks. InBack mirrors the OutBack overshoot of the
    // opening.
    Tweening::Sequence close = Tweening::Tweens::Sequence();
    if (Engine::RectTransform* const strip = descBackground.Get()) {
        close.Append(
            Tweening::DOAnchorPosX(strip, descStartAnchoredPos, StepTime).SetEase(Tweening::Ease::InBack));
    }
    if (Engine::Transform* const part = iconBackground.Get()) {
        close.Append(Tweening::DOScale(part, 0.0f, StepTime).SetEase(Tweening::Ease::InBack));
    }
    Engine::Task<void> closed = WaitForTween(close, token);
    co_await Engine::Owned(this, closed);
    if (token.IsCancellationRequested()) {
        co_return;
    }
    // Reached only when the closing wait ends without cancellation, so a destroyed banner is not
    // switched off here.
    gameObject()->SetActive(false);
}

}  // namespace QuorVella::Scripts::Core::UI
