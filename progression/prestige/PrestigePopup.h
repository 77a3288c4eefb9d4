#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/IPopupAnimation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Fields;
class Slider;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {

class CheckNetworkSystem;
class PrestigeConfirmPopup;
class SaveSystem;
class SceneSystem;
class TextUpdate;

// A centre's card on the saga map: its name and displayed level, a bar over 30 levels with three
// stars, a Go button that travels there (off on the loaded centre) and a prestige button that asks
// for confirmation. The first prestige needs displayed level 10, the second 20; after the second
// the card says so.
//
// The card is filled from the centre's saved map document, after a network check. A fill that
// found no connection changes nothing and yields none, so the card keeps the centre it showed
// before and the saga map does not show it.
class PrestigePopup final : public Scripts::Core::UI::AbstractPopup,
                            public IPopupAnimation,
                            public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("PrestigePopup")

public:
    static constexpr const char* Id = "PrestigePopup";
    static constexpr const char* PrestigeButtonSuffix = "PrestigeButton";
    static constexpr const char* GoButtonSuffix = "GoButton";
    static constexpr const char* ReachLevelText = "REACH LEVEL {0} TO UNLOCK";
    static constexpr const char* MaxPrestigeText = "YOU REACHED MAX PRESTIGE";
    static constexpr int32_t     MaxPrestigeLevel = 2;
    static constexpr float       BarLevels = 30.0f;  // the levels the bar spans
    static constexpr float       FadeSeconds = 0.4f;
    static constexpr float       GrowSeconds = 0.4f;
    static constexpr float       SliderDelay = 0.3f;
    static constexpr float       SliderSeconds = 1.0f;
    static constexpr float       StarSeconds = 0.4f;
    static constexpr float       StarScale = 1.25f;

    void Reflect(Engine::Fields& fields) override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }

    // Once: takes the scene and save systems.
    void Init();
    // Fills the card for `mapId`; yields the card, or none when the network check failed (then
    // nothing but the buttons' names changed).
    Engine::Task<PrestigePopup*> SetPopupData(std::string mapId);

    // Shows the card at once (not through the popup queue) and plays its opening.
    void Show() override;
    void ResetAnimation() override;
    void Animate() override;

    // The prestige button: opens the confirmation for the next prestige level.
    void Prestige();
    // The Go button: travels to the centre when online.
    Engine::Task<void> MapLoadAsync();

    // Scene bindings: "Prestige", "MapLoadAsync", "Hide".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    const std::string& SelectedMapId() const { return _selectedMapId; }
    int32_t            PrestigeLevel() const { return _prestigeLevel; }
    float              CurrentSliderTarget() const { return _currentSliderTarget; }
    // The stars the running (or last) bar animation popped, in order.
    const std::vector<Engine::Ref<Engine::Transform>>& TriggeredStars() const { return _triggeredStars; }

    Engine::Ref<Engine::Transform>              background;
    Engine::Ref<Engine::CanvasGroup>            canvasGroup;
    Engine::Ref<Engine::Slider>                 _levelSlider;  // its maximum comes from the scene
    std::vector<Engine::Ref<Engine::Transform>> stars;         // along the bar, in order
    Engine::Ref<Engine::TextLabel>              _mapName;
    Engine::Ref<Engine::TextLabel>              _requirementText;
    // One per prestige level (index = prestige level); only the current one shows.
    std::vector<Engine::Ref<TextUpdate>> _levelText;
    Engine::Ref<PrestigeConfirmPopup>    _prestigeConfirmPopup;
    Engine::Ref<Engine::Button>          _prestigeButton;
    Engine::Ref<Engine::Button>          _goButton;

private:
    Engine::Task<PrestigePopup*> FillAsync(std::string mapId);
    Engine::Task<void>           AnimateAsync();
    // The bar's step: pops every star whose threshold the value has reached.
    void OnSliderMoved();

    MetaKit::CachedSystem<SceneSystem>          _sceneSystem;
    MetaKit::CachedSystem<SaveSystem>           _saveSystem;
    MetaKit::CachedSystem<CheckNetworkSystem>   _network;
    bool                                        _isInitialized = false;
    std::string                                 _selectedMapId;
    int32_t                                     _prestigeLevel = 0;
    float                                       _currentSliderTarget = 0;
    std::vector<Engine::Ref<Engine::Transform>> _triggeredStars;
    size_t                                      _starIndex = 0;      // the star the bar reaches next
    float                                       _starThreshold = 0;  // the bar value that pops it
    uint64_t                                    _animation = 0;      // counts openings
    Tweening::Tweener                           _fade;
    Tweening::Tweener                           _grow;
    Tweening::Tweener                           _bar;
};

}  // namespace QuorVella
