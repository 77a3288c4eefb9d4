#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class Collider;
class Fields;
class RectTransform;
class Slider;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Areas {
class TriggerHandler;
}  // namespace QuorVella::Scripts::Areas

namespace QuorVella {

class CellProducer;

// The panel above the cell producer: the stock, the countdown to the next batch and the two
// buttons that give one cell at once. It opens while the player stands in the zone around an
// owned producer.
class CellProducerUI final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("CellProducerUI")

public:
    static constexpr const char* MaxText = "MAX";

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void OnDestroy() override;
    // The panel's buttons: one cell for a rewarded video ("OnAdClick") or for 3 gems ("OnGemClick").
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    void UpdateText();
    // A full stock: the slider full and "MAX" for the timer.
    void SetMax();
    // The time to the next batch: the slider fills over the period, the timer counts down.
    void UpdateTimer(double remainingTime, double refillTime);
    // The stock text flashes red: collecting found nothing.
    void UpdateTextToRed();
    void ShowTheUI();
    void CloseTheUI();

    bool IsOpen() const;

    Engine::Ref<Engine::TextLabel>                         cellAmountText;
    Engine::Ref<Engine::TextLabel>                         cellTimer;
    Engine::Ref<Engine::Slider>                            slider;
    Engine::Ref<CellProducer>                              cellProducer;
    Engine::Ref<QuorVella::Scripts::Areas::TriggerHandler> triggerHandler;
    Engine::Ref<Engine::Transform>                         background;
    Engine::Ref<Engine::RectTransform>                     buttonsParent;

private:
    bool ProducerOwned() const;
    void OnZoneEnter(Engine::Collider* other);
    void OnZoneExit(Engine::Collider* other);

    Tweening::Sequence  _lastSeq;
    Tweening::Tweener   _redFlash;
    glm::vec2           _buttonsPlace{0.0f};
    bool                _placeKnown = false;
    bool                _hooked = false;
    Engine::SignalToken _amountToken;
    Engine::SignalToken _upgradeToken;
    Engine::SignalToken _emptyToken;
    Engine::SignalToken _enterToken;
    Engine::SignalToken _exitToken;
};

}  // namespace QuorVella
