#pragma once

#include "arcade_components/resources/AbstractResourceBubble.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Canvas;
class GameObject;
class Image;
class Transform;
}  // namespace Engine

namespace TembuPavro::Arcade {

class ResourceBubbleItem;

// The framework's resource bubble. Lines come from a template and stay while their resource stays
// in the map (their text is updated in place); the bubble shows only while it has a line. It turns
// to the main camera every frame, undoes a mirrored parent's scale on its first frame, and in the
// nearby-player mode shows its canvas only while the player stands in its trigger.
class ResourceBubble final : public AbstractResourceBubble {
    ENGINE_COMPONENT("ResourceBubble")

public:
    static constexpr const char* PlayerTag = "Player";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    void SetResources(const ResourceLines& resources, float progress) override;
    // Negates the local scale on every axis where the world scale is mirrored.
    void SetCorrectScaleSigns();

    const ResourceLines& Resources() const { return _resources; }
    const Engine::Dictionary<std::string, Engine::Ref<ResourceBubbleItem>>& Lines() const {
        return _bubbleResourceItems;
    }

private:
    void ShowCanvas(bool shown);

    Engine::Ref<ResourceBubbleItem> _bubbleResourceItemTemplate;
    Engine::Ref<Engine::Transform>  _contents;
    Engine::Ref<Engine::Image>      _progressBar;
    bool                            _lookAtCamera = true;
    bool                            _autoFixScaleSigns = true;
    Engine::Ref<Engine::Canvas>     _canvas;
    bool                            _nearbyPlayerActivated = false;

    ResourceLines                                                    _resources;
    Engine::Dictionary<std::string, Engine::Ref<ResourceBubbleItem>> _bubbleResourceItems;
    Engine::Ref<Engine::GameObject>                                  _mainCamera;
    std::vector<std::string>                                         _dropped;  // reused by SetResources
};

}  // namespace TembuPavro::Arcade
