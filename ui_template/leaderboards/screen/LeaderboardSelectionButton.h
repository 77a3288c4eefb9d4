#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Image;
class TextLabel;
}  // namespace Engine

namespace Lirra::Leaderboards {

// A button of a leaderboard screen's bars: it shows its name, and once selected it cannot be
// pressed again and its image is fully opaque; unselected it is faded.
class LeaderboardSelectionButton : public Engine::Behaviour {
public:
    using ButtonAction = std::function<void(LeaderboardSelectionButton*)>;

    static constexpr float SelectedOpacity = 1.0f;
    static constexpr float UnselectedOpacity = 0.35f;
    static constexpr float FadeSeconds = 0.1f;

    void Reflect(Engine::Fields& fields) override;

    const std::string& Name() const { return _nameValue; }

    // Interactable exactly when not selected; the image fades to its opacity over FadeSeconds.
    virtual void SetSelection(bool isSelected);
    // Name = name, shown by the text.
    virtual void SetName(std::string name);
    // Adds a click listener calling `action` with this button; listeners accumulate.
    virtual void SetButtonAction(ButtonAction action);

    Engine::Ref<Engine::Button>    _button;
    Engine::Ref<Engine::Image>     _buttonImage;
    Engine::Ref<Engine::TextLabel> _name;

private:
    std::string _nameValue;
};

}  // namespace Lirra::Leaderboards
