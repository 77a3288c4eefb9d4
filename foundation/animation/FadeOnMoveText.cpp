#include "foundation/animation/FadeOnMoveText.h"

#include "centre/player/PlayerController.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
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
        _basePercentage = text->color().a;
    } else {
        Engine::Debug::LogWarning("FadeOnMoveText on " + gameObject()->name() +
                                  " has no TextLabel on its object: add one, or it fades nothing.");
    }
    FollowPlayerAsync(destroyCancellationToken()).Forget();
}

void FadeOnMoveText::OnDestroy() {
    _onMove.Disconnect();
    _onStop.Disconnect();
}

// The host learns of the player when the player's object is created, which may come after this
// component in the scene; the wait ends with this component.
Engine::Task<void> FadeOnMoveText::FollowPlayerAsync(Engine::CancellationToken token) {
    while (true) {
        const General::GameManager* const host = General::GameManager::Instance();
        if (QuorVella::Scripts::PlayerMovement::PlayerController* const player =
                host != nullptr ? host->PlayerController.Get() : nullptr) {
            const std::weak_ptr<const void> owner = gameObject()->SharedComponent(this);
            _onMove = player->OnMove.SubscribeScoped([this]() { OnPlayerMove(); }, owner);
            _onStop = player->OnStop.SubscribeScoped([this]() { OnPlayerStop(); }, owner);
            co_return;
        }
        Engine::Task<void> wait = Engine::Delay(PlayerPollMs, token);
        co_await wait;
    }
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
