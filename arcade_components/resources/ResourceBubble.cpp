/*
 * Reconciles a set of child lines, keyed by resource id, with the map each SetResources call
 * passes in: missing lines are instantiated from the template, existing ones refilled, and those
 * no longer in the map destroyed. Visibility has two separate switches: SetResources sets the game
 * object's active state from the line count, while the trigger callbacks touch just the canvas.
 * Update reads the camera reference that Awake caches.
 */
#include "arcade_components/resources/ResourceBubble.h"

#include "arcade_components/resources/ResourceBubbleItem.h"
#include "ledger/entities/PavroHub.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/core/ILogger.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(ResourceBubble);

void ResourceBubble::Reflect(Engine::Fields& fields) {
    fields.Field("_bubbleResourceItemTemplate", _bubbleResourceItemTemplate);
    fields.Field("_contents", _contents);
    fields.Field("_progressBar", _progressBar);
    fields.Field("_lookAtCamera", _lookAtCamera);
    fields.Field("_autoFixScaleSigns", _autoFixScaleSigns);
    fields.Field("_canvas", _canvas);
    fields.Field("_nearbyPlayerActivated", _nearbyPlayerActivated);
}

void ResourceBubble::Awake() {
    _mainCamera.Reset(Engine::GameObject::FindWithTag("MainCamera"));
}

void ResourceBubble::Start() {
    if (_autoFixScaleSigns) {
        SetCorrectScaleSigns();
    }
    if (_nearbyPlayerActivated) {
        ShowCanvas(false);
    }
}

void ResourceBubble::Update() {
    if (!_lookAtCamera) {
        return;
    }
    // Without a tagged camera the bubble keeps whatever rotation it has.
    const Engine::GameObject* const camera = _mainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    const glm::quat          facing = camera->transform()->rotation();
    Engine::Transform* const own = transform();
    // Aims one unit along the camera's own forward axis, not at the camera's position, so bubbles
    // across the screen stay parallel to the view plane. With an unrotated camera the target is
    // position + (0, 0, 1).
    own->LookAt(own->position() + facing * glm::vec3(0, 0, 1), facing * glm::vec3(0, 1, 0));
}

void ResourceBubble::SetCorrectScaleSigns() {
    Engine::Transform* const own = transform();
    const glm::vec3          world = own->lossyScale();
    glm::vec3                local = own->localScale();
    for (glm::length_t axis = 0; axis < 3; ++axis) {
        // Flipping the local sign flips the world sign too: under a parent scaled (-1, 1, 1), a
        // local x of 1 has world x -1, so it becomes -1 and the world x turns positive. A second
        // call then changes nothing.
        if (world[axis] < 0) {
            local[axis] = -local[axis];
        }
    }
    own->set_localScale(local);
}

void ResourceBubble::ShowCanvas(bool shown) {
    if (Engine::Canvas* const canvas = _canvas.Get()) {
        canvas->set_enabled(shown);
    }
}

void ResourceBubble::SetResources(const ResourceLines& resources, float progress) {
    _resources = resources;
    const std::shared_ptr<Core::PavroHub> hub = Core::PavroHub::Instance();
    for (const auto& [id, text] : _resources) {
        Engine::Ref<ResourceBubbleItem>* line = _bubbleResourceItems.Find(id);
        // An entry can exist with its item gone, so both cases build a new line.
        if (line == nullptr || line->Get() == nullptr) {
            ResourceBubbleItem* const made =
                _bubbleResourceItemTemplate.Get() != nullptr
                    ? Engine::Instantiate(_bubbleResourceItemTemplate.Get(), _contents.Get())
                    : nullptr;
            if (made != nullptr) {
                made->gameObject()->SetActive(true);
            }
            // Stored even when no template is set, which keeps the lookup below non-null; the item
            // itself is checked again before Setup.
            _bubbleResourceItems.Set(id, Engine::Ref<ResourceBubbleItem>(made));
            line = _bubbleResourceItems.Find(id);
        }
        const Core::ResourceData* const data = hub != nullptr ? hub->Resources.Find(id) : nullptr;
        if (data == nullptr) {
            Core::PavroManager::CoordinatorLogger()->Error(
                "BubbleResource(): Resource with id {0} not found in ResourcesData", id);
            // The line made above stays in the dictionary and is filled by a later call that finds
            // the data.
            continue;
        }
        if (ResourceBubbleItem* const item = line->Get()) {
            item->Setup(data->Icon, text);
        }
    }
    // Ids are gathered first because removing entries while iterating the dictionary would disturb
    // the loop. With lines wood and stone and a map of wood and gold, gold is added and stone
    // dropped.
    _dropped.clear();
    for (const auto& [id, line] : _bubbleResourceItems) {
        if (!_resources.ContainsKey(id)) {
            _dropped.push_back(id);
        }
    }
    for (const std::string& id : _dropped) {
        Engine::Ref<ResourceBubbleItem> line;
        _bubbleResourceItems.Remove(id, line);
        if (ResourceBubbleItem* const item = line.Get()) {
            Engine::Destroy(item->gameObject());
        }
    }
    if (Engine::Image* const bar = _progressBar.Get()) {
        bar->set_fillAmount(progress);
    }
    // Counted after the removals, so an empty map hides the whole object.
    gameObject()->SetActive(_bubbleResourceItems.Count() > 0);
}

void ResourceBubble::OnTriggerEnter(Engine::Collider* other) {
    if (!_nearbyPlayerActivated || other == nullptr || !other->gameObject()->CompareTag(PlayerTag)) {
        return;
    }
    if (_bubbleResourceItems.Count() > 0) {
        ShowCanvas(true);
    }
}

void ResourceBubble::OnTriggerExit(Engine::Collider* other) {
    if (!_nearbyPlayerActivated || other == nullptr || !other->gameObject()->CompareTag(PlayerTag)) {
        return;
    }
    ShowCanvas(false);
}

}  // namespace TembuPavro::Arcade
