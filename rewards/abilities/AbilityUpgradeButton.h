#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Fields;
class GameObject;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace PlayerAbilitySystem {

// The ability panel's one button: it buys the next step, spins while a purchase runs and reads
// "MAX" once the path is complete.
class AbilityUpgradeButton final : public Engine::Behaviour {
    ENGINE_COMPONENT("AbilityUpgradeButton")

public:
    static constexpr const char* MaxText = "MAX";

    void Reflect(Engine::Fields& fields) override;

    // Loading: the spinner shows, the button cannot be used and looks passive.
    void SetLoadingImage(bool state);
    void SetMax();
    void SetInteractable(bool state);
    void SetText(const std::string& text);

    Engine::Ref<Engine::TextLabel>  buttonText;
    Engine::Ref<Engine::Image>      buttonImage;
    std::shared_ptr<Engine::Sprite> activeImage;
    std::shared_ptr<Engine::Sprite> passiveImage;
    Engine::Ref<Engine::GameObject> spinImage;
    Engine::Ref<Engine::Button>     button;
};

}  // namespace PlayerAbilitySystem
