#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <functional>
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

namespace QuorVella {

class SagaMapInfoBar;

// One city button of the saga map. Its button object is named after the centre (mapId +
// "Select"), which is how tutorials, button analytics and input scripts address it. Every setter
// returns the city, so the saga map can chain them.
class SagaMapCity final : public Engine::Behaviour {
    ENGINE_COMPONENT("SagaMapCity")

public:
    static constexpr const char* SelectSuffix = "Select";
    static constexpr const char* RequirementHead = "<color=\"lightblue\">Requirements:</color>\n";
    static constexpr const char* RequirementTail = " Level <color=\"yellow\">7</color>";

    void Reflect(Engine::Fields& fields) override;

    // Once per city (a second call changes nothing): keeps the id and both sprites, names the
    // button, adds `onClick` to it and shows the city closed.
    SagaMapCity& Init(const std::string& mapId, std::shared_ptr<Engine::Sprite> enabledCityIcon,
                      std::shared_ptr<Engine::Sprite> disabledCityIcon, std::function<void()> onClick);
    // Open: the info bar and the open picture; closed: the lock and the closed picture.
    SagaMapCity& SetStatus(bool active);
    SagaMapCity& SetLevel(int32_t level);
    SagaMapCity& SetDescription(const std::string& text);
    SagaMapCity& SetStatusIconOnBar(std::shared_ptr<Engine::Sprite> icon);
    SagaMapCity& SetButtonInteractability(bool interactable);
    // The requirement of a closed city: the centre before it at level 7.
    SagaMapCity& SetRequirementText(const std::string& lastMapName);

    const std::string& MapId() const { return mapId; }
    bool               IsInitialized() const { return _isInitialized; }
    bool               IsOpen() const { return _isOpen; }

    Engine::Ref<SagaMapInfoBar>     infoBar;
    Engine::Ref<Engine::Image>      cityImage;
    Engine::Ref<Engine::GameObject> LockIcon;  // shown while the centre is closed
    Engine::Ref<Engine::TextLabel>  lockText;
    Engine::Ref<Engine::Button>     button;

    std::shared_ptr<Engine::Sprite> disabledCity;
    std::shared_ptr<Engine::Sprite> enabledCity;
    std::string                     mapId;

private:
    bool _isInitialized = false;
    bool _isOpen = false;  // the latest SetStatus
};

}  // namespace QuorVella
