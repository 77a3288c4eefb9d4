/*
 * Declares the component that ResourceBubble clones from its template, one per resource id, and
 * refills through Setup whenever the resource map is set and the id's data is found.
 */
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>

namespace Engine {
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace TembuPavro::Arcade {

// One icon-and-text line of a resource bubble.
class ResourceBubbleItem final : public Engine::Behaviour {
    ENGINE_COMPONENT("ResourceBubbleItem")

public:
    void Reflect(Engine::Fields& fields) override;
    void Setup(std::shared_ptr<Engine::Sprite> icon, std::string count);

    // Both accessors can return nullptr, so callers must check the result.
    Engine::Image*     Icon() const { return _icon.Get(); }
    Engine::TextLabel* Count() const { return _count.Get(); }

private:
    Engine::Ref<Engine::Image>     _icon;
    Engine::Ref<Engine::TextLabel> _count;
};

}  // namespace TembuPavro::Arcade
