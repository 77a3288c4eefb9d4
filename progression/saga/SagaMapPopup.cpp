/*
 * Draws the city buttons from the saved map documents and runs the popup's opening. Awake gives
 * each city its pictures and a click callback, which leads to OpenCardAsync, where the card is
 * filled before it is shown. CheckMapStatus walks the cities in order, awaiting one document at a
 * time, and decides each through GainedStarOf and IsMapOpen; both are static, so the run's report
 * can count by the same rules. Show resets the view and rechecks, then Animate chains the fade to
 * the scroll.
 */
#include "progression/saga/SagaMapPopup.h"

#include "centre/ui/TokenCollectPopup.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/Ease.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/CenterLevelManager.h"
#include "progression/prestige/PrestigePopup.h"
#include "progression/saga/SagaMapCity.h"
#include "progression/saga/SagaMapObjectData.h"

#include <optional>
#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SagaMapPopup);

// An empty document means the centre has no save of its own, which callers must keep apart from a
// saved count of 0 stars: 0 stars still opens the centre, none does not. A count is looked up
// within 0 to CounterLimit.
std::optional<int32_t> SagaMapPopup::GainedStarOf(const SaveDictionary& document) {
    if (document.Count() == 0) {
        return std::nullopt;
    }
    SavedData saved;
    saved.LoadData(document);
    return saved.FindCount(CenterLevelManager::GainedStarKey, 0, SavedData::CounterLimit);
}

bool SagaMapPopup::IsMapOpen(size_t index, std::optional<int32_t> stars,
                             std::optional<int32_t> previousStars) {
    // The order matters: the level lookup is reached only for a later centre without stars of its
    // own whose predecessor has some. For index 2 with no stars, a predecessor at level index 6
    // (displayed 7) opens it and one at index 5 does not.
    return stars.has_value() || index == 0 ||
           (previousStars.has_value() &&
            CenterLevelManager::FindLevelFromGainedStar(*previousStars) >= OpensNextLevel);
}

void SagaMapPopup::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("sagaMapDatas", sagaMapDatas);
    fields.Field("sagaMapCities", sagaMapCities);
    fields.Field("newMapPopUp", newMapPopUp);
    fields.Field("scrollRect", scrollRect);
    fields.Field("canvasGroup", canvasGroup);
    fields.Field("hereIcon", hereIcon);
    fields.Field("upgradeIcon", upgradeIcon);
    fields.Field("completeIcon", completeIcon);
}

void SagaMapPopup::Awake() {
    // The card is initialised here, before a city click can ask OpenCardAsync to fill it.
    if (PrestigePopup* const card = newMapPopUp.Get()) {
        card->Init();
    }
    if (sagaMapCities.size() != sagaMapDatas.size()) {
        Engine::Debug::LogWarning("SagaMapPopup on " + gameObject()->name() +
                                  ": sagaMapCities and sagaMapDatas differ in length; the entries "
                                  "past the shorter list are left out.");
    }
    const size_t                    count = std::min(sagaMapCities.size(), sagaMapDatas.size());
    const Engine::Ref<SagaMapPopup> self(this);
    for (size_t i = 0; i < count; ++i) {
        SagaMapCity* const             city = sagaMapCities[i].Get();
        const SagaMapObjectData* const data = sagaMapDatas[i].get();
        // An empty entry on either side is skipped without shifting the rest, since city i belongs
        // to data i.
        if (city == nullptr || data == nullptr) {
            continue;
        }
        const std::string mapId = data->mapId;
        // The callback holds a Ref and its own copy of the id, not the raw popup or the loop's
        // data, so a click after the popup has gone finds an empty Ref and does nothing.
        city->Init(mapId, data->unlockedImage, data->lockedImage, [self, mapId] {
            if (SagaMapPopup* const popup = self.Get()) {
                popup->OpenCardAsync(mapId).Forget();
            }
        });
    }
    _isCreated = true;
    CheckMapStatus().Forget();
    SetScrollToTop();
}

Engine::Task<void> SagaMapPopup::SagaMapButton() {
    // Tokens left on the floor are offered first; the map opens once that offer is answered.
    const General::GameAssets* const assets = General::GameAssets::Instance();
    // Without the assets or an offer popup there is nothing to wait for, and the map is queued at
    // once.
    if (Quorvella::UI::TokenCollectPopup* const offer =
            assets != nullptr ? assets->tokenCollectPopup.Get() : nullptr) {
        co_await Engine::Owned(this, offer->ShouldOpen(Quorvella::UI::TokenCollectPopupType::LeaveBehind));
    }
    TriggerShow();
}

void SagaMapPopup::Show() {
    // The scroll position and the alpha are reset before the base class shows the popup, so it
    // does not appear at its old position or fully opaque before the fade starts.
    SetScrollToTop();
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_alpha(0.0f);
    }
    // A popup that starts inactive is created by its first showing, and its creation checks.
    if (_isCreated) {
        CheckMapStatus().Forget();
    }
    AbstractPopup::Show();
    Animate();
}

// Both tweens are stopped before the values are reset; a tween still running would overwrite the
// top position or the zero alpha on its next step.
void SagaMapPopup::ResetAnimation() {
    _fade.Kill();
    _scroll.Kill();
    SetScrollToTop();
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_alpha(0.0f);
    }
}

void SagaMapPopup::Animate() {
    _fade.Kill();
    _scroll.Kill();
    Engine::CanvasGroup* const group = canvasGroup.Get();
    // With no group to fade there is no completion callback to start the scroll, so it is started
    // directly.
    if (group == nullptr) {
        ScrollToCurrentMapAsync().Forget();
        return;
    }
    const Engine::Ref<SagaMapPopup> self(this);
    _fade = Tweening::DOFade(group, 1.0f, FadeSeconds).SetEase(Tweening::Ease::OutCubic).OnComplete([self] {
        // The fade can complete after the popup is destroyed, hence the check through the Ref.
        if (SagaMapPopup* const popup = self.Get()) {
            popup->ScrollToCurrentMapAsync().Forget();
        }
    });
}

Engine::Task<void> SagaMapPopup::ScrollToCurrentMapAsync() {
    Engine::ScrollRect* const scroll = scrollRect.Get();
    if (scroll == nullptr) {
        co_return;
    }
    _scroll.Kill();
    // The normalized position runs from 1 at the top to 0 at the bottom, so this scrolls the whole
    // list whichever centre is loaded.
    _scroll = Tweening::DOVerticalNormalizedPos(scroll, 0.0f, ScrollSeconds).SetEase(Tweening::Ease::OutQuad);
    co_await Engine::Owned(this, _scroll.AsyncWaitForCompletion());
}

void SagaMapPopup::SetScrollToTop() {
    if (Engine::ScrollRect* const scroll = scrollRect.Get()) {
        scroll->set_verticalNormalizedPosition(1.0f);
    }
}

// The documents are read in sequence because a centre without its own save depends on the stars of
// the one before it. Those are carried in lastMapStars, which has to be set or cleared on each
// path that goes on to the next city; a stale value could open a centre on the strength of one
// further back.
Engine::Task<void> SagaMapPopup::CheckMapStatus() {
    const std::shared_ptr<SaveSystem> saves = _saveSystem.Get();
    if (saves == nullptr) {
        Engine::Debug::LogWarning("SagaMapPopup: no SaveSystem is running; the centres are not checked.");
        co_return;
    }
    const std::shared_ptr<SceneSystem> scenes = _sceneSystem.Get();
    const std::string loadedMap = scenes != nullptr ? scenes->CurrentSceneId() : std::string();

    // The previous centre's stars while it was open through its own document.
    std::optional<int32_t> lastMapStars;
    std::string            lastMapName;
    // The count is taken once, before the waits, which is why the city list's size is tested again
    // after each read.
    const size_t           count = std::min(sagaMapCities.size(), sagaMapDatas.size());
    for (size_t i = 0; i < count; ++i) {
        const SagaMapObjectData* const data = sagaMapDatas[i].get();
        if (data == nullptr) {
            lastMapStars.reset();
            continue;
        }
        const std::string mapId = data->mapId;
        const std::string mapName =
            SceneSystem::GetSceneNameFromMapsEnum(SceneSystem::GetMapEnumFromMapId(mapId));
        // The wait ends with the popup, which may go with its scene meanwhile.
        const SaveDictionary document =
            co_await Engine::Owned(this, saves->GetLoadData(SaveSystem::MapCollection, mapId));
        // The list may have changed or gone while the document was read.
        if (i >= sagaMapCities.size()) {
            co_return;
        }
        SagaMapCity* const city = sagaMapCities[i].Get();
        if (city == nullptr) {
            lastMapStars.reset();
            lastMapName = mapName;
            continue;
        }
        // The first centre has no predecessor to name. For the others the requirement is set even
        // if they turn out open.
        if (i > 0) {
            city->SetRequirementText(lastMapName);
        }
        const bool                   isHere = mapId == loadedMap;
        const std::optional<int32_t> stars = GainedStarOf(document);
        if (stars) {
            const int32_t                         level = CenterLevelManager::FindLevelFromGainedStar(*stars);
            // Being here takes precedence over completion: a finished centre the player stands in
            // shows the here icon, not the complete one.
            const std::shared_ptr<Engine::Sprite> icon =
                isHere ? hereIcon
                       : (CenterLevelManager::IsReachedMaxLevel(*stars) ? completeIcon : upgradeIcon);
            city->SetDescription(isHere ? std::string(HereDescription) : mapName)
                .SetStatusIconOnBar(icon)
                .SetLevel(level + 1)
                .SetStatus(true)
                .SetButtonInteractability(true);
            lastMapStars = stars;
        } else if (IsMapOpen(i, stars, lastMapStars)) {
            city->SetDescription(isHere ? std::string(HereDescription) : mapName)
                .SetStatusIconOnBar(upgradeIcon)
                .SetLevel(1)
                .SetStatus(true)
                .SetButtonInteractability(true);
            lastMapStars.reset();
        } else {
            city->SetStatus(false).SetButtonInteractability(false);
            lastMapStars.reset();
        }
        lastMapName = mapName;
    }
}

// The id is taken by value because the coroutine outlives the call that started it; a reference
// could dangle once the fill is awaited.
Engine::Task<void> SagaMapPopup::OpenCardAsync(std::string mapId) {
    PrestigePopup* card = newMapPopUp.Get();
    if (card == nullptr) {
        Engine::Debug::LogWarning("SagaMapPopup on " + gameObject()->name() +
                                  " has no newMapPopUp: set it to the centre's card.");
        co_return;
    }
    // The card may be destroyed during the fill, so it is reached again through this Ref and not
    // through the raw pointer.
    const Engine::Ref<PrestigePopup> shown(card);
    co_await Engine::Owned(this, card->SetPopupData(std::move(mapId)));
    // The card opens after its fill either way: offline it keeps the contents of its last fill,
    // beside the no-connection popup that the network check showed.
    if (PrestigePopup* const opened = shown.Get()) {
        opened->Show();
    }
}

// Names other than these three are ignored. The button's task is not awaited, so the handler
// returns while the token offer may still be open.
void SagaMapPopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "SagaMapButton") {
        SagaMapButton().Forget();
    } else if (method == "TriggerHide") {
        TriggerHide();
    } else if (method == "Hide") {
        Hide();
    }
}

}  // namespace QuorVella
