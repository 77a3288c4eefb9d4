/*
 * Ties an image's alpha to the player's movement: Awake stores the resting alpha and hands two
 * callbacks to _player, which then drive the fades until OnDestroy stops it.
 */
#include "foundation/animation/FadeOnMoveImage.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/UiShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(FadeOnMoveImage);

void FadeOnMoveImage::Reflect(Engine::Fields& fields) {
    fields.Field("fadePercentage", fadePercentage);
}

void FadeOnMoveImage::Awake() {
    _image.Reset(GetComponent<Engine::Image>());
    if (Engine::Image* const image = _image.Get()) {
        // Read before following starts, since a fade changes the very alpha that is being
        // remembered.
        _basePercentage = image->color().a;
    } else {
        Engine::Debug::LogWarning("FadeOnMoveImage on " + gameObject()->name() +
                                  " has no Image on its object: add one, or it fades nothing.");
    }
    // Following starts even without an image; the handlers then do nothing. Both callbacks capture
    // this, so OnDestroy has to end the following.
    _player.Start(
        *this, [this]() { OnPlayerMove(); }, [this]() { OnPlayerStop(); });
}

void FadeOnMoveImage::OnDestroy() {
    _player.Stop();
}

void FadeOnMoveImage::OnPlayerMove() {
    if (Engine::Image* const image = _image.Get()) {
        Tweening::DOFade(image, fadePercentage, FadeDuration);
    }
}

void FadeOnMoveImage::OnPlayerStop() {
    if (Engine::Image* const image = _image.Get()) {
        Tweening::DOFade(image, _basePercentage, FadeDuration);
    }
}

}  // namespace QuorVella
