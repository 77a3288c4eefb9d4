/*
 * Writes a city bar's level, icon and text into widgets bound through Reflect. Each setter
 * resolves its reference at the time of the call and does nothing when it is empty, so a bar may
 * leave out a widget.
 */
#include "progression/saga/SagaMapInfoBar.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"

#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SagaMapInfoBar);

void SagaMapInfoBar::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("levelText", levelText);
    fields.Field("statusIcon", statusIcon);
    fields.Field("description", description);
}

void SagaMapInfoBar::SetLevel(int32_t level) {
    if (Engine::TextLabel* const text = levelText.Get()) {
        // The number is shown as passed in; the popup has already turned the zero-based level
        // index into the displayed one.
        text->set_text(std::to_string(level));
    }
}

void SagaMapInfoBar::SetStatusIcon(std::shared_ptr<Engine::Sprite> icon) {
    if (Engine::Image* const image = statusIcon.Get()) {
        image->set_sprite(std::move(icon));
    }
}

void SagaMapInfoBar::SetDescription(const std::string& text) {
    if (Engine::TextLabel* const label = description.Get()) {
        label->set_text(text);
    }
}

}  // namespace QuorVella
