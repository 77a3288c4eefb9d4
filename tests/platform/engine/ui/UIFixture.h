#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <string>

#include <glm/vec2.hpp>

namespace TestSupport {

// A clean world with a 1080 x 1920 screen and helpers that build UI: an overlay canvas (world
// coordinates are screen pixels under it) and rectangles anchored at their parent's centre.
class UIFixture : public EngineFixture {
protected:
    static Engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<Engine::Canvas>();
    }

    // A rectangle of `size` whose centre sits `position` away from its parent's centre.
    static Engine::RectTransform* MakeRect(const std::string& name, Engine::Transform* parent,
                                           glm::vec2 position = {0, 0}, glm::vec2 size = {100, 100}) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent);
        auto*               rect = object->AddComponent<Engine::RectTransform>();
        rect->set_sizeDelta(size);
        rect->set_anchoredPosition(position);
        return rect;
    }

    // A rectangle with an image a pointer can hit.
    static Engine::RectTransform* MakeImage(const std::string& name, Engine::Transform* parent,
                                            glm::vec2 position = {0, 0}, glm::vec2 size = {100, 100}) {
        Engine::RectTransform* rect = MakeRect(name, parent, position, size);
        rect->gameObject()->AddComponent<Engine::Image>();
        return rect;
    }

    // The screen pixel at the centre of the screen plus `offset`.
    static glm::vec2 ScreenCenter(glm::vec2 offset = {0, 0}) { return glm::vec2(540, 960) + offset; }
};

}  // namespace TestSupport
