/*
 * Ties a text label's alpha to the player's movement: Awake stores the resting alpha and hands two
 * callbacks to _player, which then drive the fades until OnDestroy stops it.
 */
#include "foundation/animation/FadeOnMoveText.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/UiShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(FadeOnMoveText);

void FadeOnMoveText::Reflect(Engine::Fields& fields) {
    fields.Field("fadePercentage", fadePercentage);
}

void FadeOnMoveText::Awake() {
    _text.Reset(GetComponent<Engine::TextLabel>());
    if (Engine::TextLabel* const text = _text.Get()) {
        // Read before following starts, since a fade changes the very alpha that is being
        // remembered.
        _basePercentage = text->color().a;
    } else {
        Engine::Debug::LogWarning("FadeOnMoveText on " + gameObject()->name() +
                                  " has no TextLabel on its object: add one, or it fades nothing.");
    }
    // Following starts even without a label; the handlers then do nothing. Both callbacks capture
    // this, so OnDestroy has to end the following.
    _player.Start(
        *this, [this]() { OnPlayerMove(); }, [this]() { OnPlayerStop(); });
}

void FadeOnMoveText::OnDestroy() {
    _player.Stop();
}

void FadeOnMoveText::OnPlayerMove() {
    if (Engine::TextLabel* const text = _text.Get()) {
        Tweening::DOFade(text, fadePercentage, FadeDuration);
    }
}

void FadeOnMoveText::OnPlayerStop() {
    if (Engine::TextLabel* const text = _text.Get()) {
        Tweening::DOFade(text, _basePercentage, FadeDuration);
    }
}

}  // namespace QuorVella
