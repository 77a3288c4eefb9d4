#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace QuorVella {
class Countdown;
}  // namespace QuorVella

namespace QuorVella::Scripts::Core::UI {

// The HUD button of the first-day shop. It shows only on the account's first day (24 hours from
// its creation) and only once the offer manager has offered the first day ("FirstDayOffered" 1 on
// the device, which it sets when pc_map01_03 first reaches level 1); then its countdown runs to
// the end of the first day, which hides it. With the record "FirstDayShopCategories" off it hides
// itself. Its click (scene binding "OpenFirstDayShop") asks the popup queue to show the scene's
// first-day shop.
class FirstDayShopButton final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("FirstDayShopButton")

public:
    static constexpr const char* FirstDayOfferedKey = "FirstDayOffered";  // device preference
    static constexpr const char* OfferEntityId = "pc_map01_03";

    void Reflect(Engine::Fields& fields) override;
    // Stays shown, with its countdown, on an offered first day; else hides the button.
    void Start() override;
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // The entity whose first level makes the offer manager offer the first day.
    std::string EntityId() const { return OfferEntityId; }
    // Starts the countdown from the account's creation to 24 hours after it; its end hides the
    // button.
    void SetTimer();
    void SetAlertActivity(bool state);
    // Asks the popup queue to show the scene's first-day shop; warns when the scene has none.
    void OpenFirstDayShop();

    Engine::DateTime UserCreateTime() const { return userCreateTime; }

    Engine::Ref<QuorVella::Countdown> shopButtonTimer;
    Engine::Ref<Engine::GameObject>   alertIcon;
    Engine::Ref<Engine::GameObject>   alertGlow;

private:
    // Reads the account's creation time when not known yet; whether it is known.
    bool KnowCreateTime();
    void Hide();

    Engine::DateTime               userCreateTime;  // UTC
    bool                           _createTimeKnown = false;
    Engine::ScopedSignalConnection _completion;  // the countdown's end hides the button
};

}  // namespace QuorVella::Scripts::Core::UI
