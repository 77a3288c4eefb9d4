#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "foundation/save_and_scenes/SaveValue.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class Fields;
class ScrollRect;
class Sprite;
}  // namespace Engine

namespace QuorVella {

class PrestigePopup;
class SagaMapCity;
class SaveSystem;
class SceneSystem;
class SagaMapObjectData;

// The saga map: one city button per centre, in map order, each showing whether the centre is
// open, its displayed level and a status (here, upgrade, complete). An open city opens the
// centre's card (PrestigePopup), from which the player travels there or prestiges it.
//
// A centre is open when it is the first, when its own saved map document holds stars, or when
// the centre before it has reached displayed level 7. Every centre's state is read from its saved
// map document, so a centre never visited has none; the check runs when the popup is created and
// again at every showing.
//
// Reached from the HUD's saga-map button (SagaMapButton) and from the new-map area; both go
// through the popup queue (TriggerShow).
class SagaMapPopup final : public Scripts::Core::UI::AbstractPopup,
                           public IPopupAnimation,
                           public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("SagaMapPopup")

public:
    static constexpr const char* Id = "SagaMapPopup";
    static constexpr const char* HereDescription = "You Are Here!";
    // The displayed level of a centre that opens the next one, as a level index.
    static constexpr int32_t OpensNextLevel = 6;
    static constexpr float   FadeSeconds = 0.4f;
    static constexpr float   ScrollSeconds = 1.5f;

    void Reflect(Engine::Fields& fields) override;
    // The creation: builds the city list, runs the status check and scrolls to the top.
    void Awake() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }

    // The HUD button's handler: offers the tokens left on the floor (the lost-earnings popup's
    // LeaveBehind offer, awaited), then queues the saga map.
    Engine::Task<void> SagaMapButton();

    // Reached through the popup queue: scrolls to the top, clears the fade, checks the centres
    // again (not awaited), activates the popup and plays the opening.
    void Show() override;
    void ResetAnimation() override;
    // Fades in, then scrolls down to the bottom.
    void Animate() override;

    // Whether the centre at `index` is open, given the stars its own document holds (none when it
    // holds none) and the stars of the centre before it when that one holds its own (else none).
    static bool IsMapOpen(size_t index, std::optional<int32_t> stars, std::optional<int32_t> previousStars);
    // The stars a saved map document holds, or none.
    static std::optional<int32_t> GainedStarOf(const SaveDictionary& document);

    // Reads the centres one after another and shows each as open or closed.
    Engine::Task<void> CheckMapStatus();
    void               SetScrollToTop();
    Engine::Task<void> ScrollToCurrentMapAsync();

    // Scene bindings: "SagaMapButton" (the HUD button), "Hide" and "TriggerHide" (close controls).
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    std::vector<std::shared_ptr<SagaMapObjectData>> sagaMapDatas;
    std::vector<Engine::Ref<SagaMapCity>>           sagaMapCities;  // entry i shows sagaMapDatas[i]
    Engine::Ref<PrestigePopup>                      newMapPopUp;    // the centre's card
    Engine::Ref<Engine::ScrollRect>                 scrollRect;
    Engine::Ref<Engine::CanvasGroup>                canvasGroup;
    std::shared_ptr<Engine::Sprite>                 hereIcon;
    std::shared_ptr<Engine::Sprite>                 upgradeIcon;
    std::shared_ptr<Engine::Sprite>                 completeIcon;

private:
    // The click of an open city: fills the centre's card and shows it, with its last contents when
    // the fill found no connection.
    Engine::Task<void> OpenCardAsync(std::string mapId);

    MetaKit::CachedSystem<SaveSystem>  _saveSystem;
    MetaKit::CachedSystem<SceneSystem> _sceneSystem;
    Tweening::Tweener                  _fade;
    Tweening::Tweener                  _scroll;
    bool                               _isCreated = false;  // Awake has built the city list
};

}  // namespace QuorVella
