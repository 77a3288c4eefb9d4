/*
 * Adds an icon to the inherited countdown; Init arms the timer and sets the picture in one call,
 * while ticking and completion stay with Countdown.
 */
#include "centre/ui/EnergyCountdown.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(EnergyCountdown);

void EnergyCountdown::Reflect(Engine::Fields& fields) {
    Countdown::Reflect(fields);
    fields.Field("icon", icon);
}

EnergyCountdown* EnergyCountdown::Init(Engine::DateTime end, Engine::DateTime start,
                                       std::shared_ptr<Engine::Sprite> sprite) {
    SetTimer(end, start);
    // Runs even if SetTimer refused the end time.
    SetIcon(std::move(sprite));
    return this;
}

void EnergyCountdown::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Image* const image = icon.Get();
    if (image == nullptr) {
        return;
    }
    image->set_sprite(std::move(sprite));
    // Comes after set_sprite because the native size is that of the sprite now assigned.
    image->SetNativeSize();
}

}  // namespace QuorVella
