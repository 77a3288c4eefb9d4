/*
 * Runs a timed area that ends in the saga map. ResetData refills the countdown from the scene's
 * time on waking and on each enable, and completion awaits the token offer before it triggers the
 * map popup. The decoration's animation is replayed from several of these entry points.
 */
#include "progression/saga/NewMapArea.h"

#include "centre/ui/TokenCollectPopup.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/animation/Animator.h"
#include "progression/saga/SagaMapPopup.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(NewMapArea);

void NewMapArea::Reflect(Engine::Fields& fields) {
    Base::Reflect(fields);
    fields.Field("time", time);
    fields.Field("animator", animator);
    fields.Field("_sagaMap", _sagaMap);
    fields.Field("nextMapId", nextMapId);
}

void NewMapArea::Awake() {
    UIUpdate.Reset(this);
    Base::Awake();
    ResetData();
    PlayWorldAnimation();
}

void NewMapArea::OnEnable() {
    Base::OnEnable();
    ResetData();
    if (!_isLocked) {
        PlayWorldAnimation();
    }
}

void NewMapArea::ResetData() {
    // Remaining time and cost restart from the same value: with time = 3, both become 3 and the
    // slider shows 0 of 3.
    _remainingTime = time;
    cost = GetCost();
    UpdateSlider(0, cost);
}

Engine::Task<void> NewMapArea::OnComplete() {
    if (_sagaMap.Get() == nullptr) {
        // The found popup is kept in the field, so later completions skip the search while it
        // still resolves.
        _sagaMap.Reset(Engine::FindObjectOfType<SagaMapPopup>(true));
    }
    if (_sagaMap.Get() == nullptr) {
        Engine::Debug::LogWarning("NewMapArea on " + gameObject()->name() +
                                  ": the scene has no SagaMapPopup to open.");
        co_return;
    }
    // Tokens left on the floor are offered first; the map opens once that offer is answered.
    const General::GameAssets* const assets = General::GameAssets::Instance();
    if (Quorvella::UI::TokenCollectPopup* const offer =
            assets != nullptr ? assets->tokenCollectPopup.Get() : nullptr) {
        co_await Engine::Owned(this, offer->ShouldOpen(Quorvella::UI::TokenCollectPopupType::LeaveBehind));
    }
    // Read the reference again after the wait, since the popup may have gone while the offer was
    // open.
    if (SagaMapPopup* const shown = _sagaMap.Get()) {
        shown->TriggerShow();
    }
}

void NewMapArea::UnlockArea() {
    Base::UnlockArea();
    // OnEnable skips the animation while the area is locked, so unlocking has to start it.
    PlayWorldAnimation();
}

void NewMapArea::PlayWorldAnimation() {
    if (Engine::Animator* const decoration = animator.Get()) {
        decoration->Play(WorldAnimation);
    }
}

}  // namespace QuorVella
