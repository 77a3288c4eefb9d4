#pragma once

#include "platform/engine/Ref.h"
#include "rewards/skins/SkinRarity.h"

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

namespace SkinSystem {

// The background looks of one rarity.
struct SkinUIProperties {
    SkinRarity                      Rarity = SkinRarity::None;
    std::shared_ptr<Engine::Sprite> BaseSprite;    // an owned cell
    std::shared_ptr<Engine::Sprite> LockedSprite;  // a locked cell

    void Reflect(Engine::Fields& fields);
};

// One look of the skins panel's main button, found by its key ("select", "quest", "gatchaRoad",
// "gamerroad", "store", "gem", "rv").
struct SkinButtonProperties {
    std::string                     ButtonTypeName;
    std::shared_ptr<Engine::Sprite> ButtonImage;  // the background
    std::shared_ptr<Engine::Sprite> ButtonIcon;

    void Reflect(Engine::Fields& fields);
};

// The skins panel's widgets under the preview.
struct VirtualUISkinVariables {
    Engine::Ref<Engine::Button>     MainButton;
    Engine::Ref<Engine::TextLabel>  MainButtonText;
    Engine::Ref<Engine::TextLabel>  mainButtonTimerText;  // its container is always hidden
    Engine::Ref<Engine::Image>      MainButtonBackground;
    Engine::Ref<Engine::Image>      MainButtonIcon;
    Engine::Ref<Engine::TextLabel>  SkinName;      // the previewed skin's display name
    Engine::Ref<Engine::TextLabel>  QuestDesc;     // how the previewed skin is obtained
    Engine::Ref<Engine::Image>      SkinImage;     // the previewed skin's picture
    Engine::Ref<Engine::GameObject> SelectedText;  // the worn marker, shown instead of the button
    Engine::Ref<Engine::GameObject> LockIcon;
    Engine::Ref<Engine::GameObject> QuestDescBg;  // the container of QuestDesc

    void Reflect(Engine::Fields& fields);
};

}  // namespace SkinSystem
