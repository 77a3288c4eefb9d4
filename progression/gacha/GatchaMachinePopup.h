#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <any>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

namespace Engine {
class Collider;
class Fields;
class GameObject;
class RectTransform;
class Slider;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

class GatchaMachine;

// The panel on the gacha machine (a world-space interface, not a queued popup): it appears while
// the player stands at the machine, shows how many tokens the machine holds ("4/10", or "FULL"),
// slides in the spin button once a spin is paid and opens the info page. It acts on taps of its
// controls ("RayCastUIClicked" with "GatchaGoButton" or "GatchaInfoButton") and tells the tap
// source whether it is shown ("SetRayCastWork").
class GatchaMachinePopup final : public Engine::Behaviour,
                                 public IEventListener,
                                 public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("GatchaMachinePopup")

public:
    static constexpr const char* GatchaGoButtonTag = "GatchaGoButton";
    static constexpr const char* GatchaInfoButtonTag = "GatchaInfoButton";
    static constexpr const char* RayCastUIClickedEvent = "RayCastUIClicked";
    static constexpr const char* SetRayCastWorkEvent = "SetRayCastWork";
    static constexpr const char* FullText = "FULL";
    static constexpr float       SpinButtonShownX = 120.0f;
    static constexpr float       SpinButtonHiddenX = -100.0f;
    static constexpr float       SlideDelay = 0.35f;

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    void ShowInfoPopup();
    void CloseInfoPopup();
    // Spins when the machine holds a spin's worth of tokens.
    void Spin();
    void UpdateSlider();
    void CheckSpinButton();
    // Shows or hides the info button; nothing when it is already so.
    void SetInfoButtonVisual(bool visible);

    int32_t GetgatchaTokenAmountForSpin() const { return gatchaTokenAmountForSpin; }
    bool    IsShown() const { return _isShown; }

    Engine::Ref<GatchaMachine>         gatchaMachine;
    Engine::Ref<Engine::GameObject>    gatchaInfoButton;
    Engine::Ref<Engine::RectTransform> spinButton;
    Engine::Ref<Engine::GameObject>    infoPopupCanvas;
    Engine::Ref<Engine::GameObject>    gatchaMachinePopupCanvas;
    Engine::Ref<Engine::GameObject>    gatchaMachinePopup;
    Engine::Ref<Engine::Slider>        gatchaTokenSlider;
    Engine::Ref<Engine::TextLabel>     sliderProgressText;
    int32_t                            gatchaTokenAmountForSpin = 10;
    glm::vec3                          endScale{0, 0, 0};
    float                              time = 0.3f;
    float                              delay = 0.0f;
    Tweening::Ease                     ease = Tweening::Ease::InBack;

private:
    void Appear();
    void Disappear();
    void KillTweens();
    void SetGrowIn(bool enabled);

    Tweening::Tween _infoPopupAnimation;
    Tweening::Tween _goButtonAnimation;
    bool            _isListening = false;
    bool            _isShown = false;
};

}  // namespace QuorVella
