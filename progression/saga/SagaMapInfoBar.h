#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

// The bar under an open city of the saga map: the centre's displayed level, a status icon (here,
// upgrade or complete) and a line of text.
class SagaMapInfoBar final : public Engine::Behaviour {
    ENGINE_COMPONENT("SagaMapInfoBar")

public:
    void Reflect(Engine::Fields& fields) override;

    void SetLevel(int32_t level);
    void SetStatusIcon(std::shared_ptr<Engine::Sprite> icon);
    void SetDescription(const std::string& text);

    Engine::Ref<Engine::TextLabel> levelText;
    Engine::Ref<Engine::Image>     statusIcon;
    Engine::Ref<Engine::TextLabel> description;
};

}  // namespace QuorVella
