#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace Lirra::UI::Template {

// One reward row of a bundle card: the reward's picture and its amount.
class BundleElement final : public Engine::Behaviour {
    ENGINE_COMPONENT("BundleElement")

public:
    void Reflect(Engine::Fields& fields) override;

    // A missing picture is warned about and leaves the image as it was.
    void Set(std::shared_ptr<Engine::Sprite> sprite, int32_t amount);

    Engine::Ref<Engine::Image>     _image;
    Engine::Ref<Engine::TextLabel> _amount;
};

}  // namespace Lirra::UI::Template
