/*
 * Builds haptic clip assets, from code or from loaded fields, and sends both routes through the
 * same range check, so neither leaves a negative duration.
 */
#include "platform/sdk/haptics/HapticClip.h"

#include "platform/engine/Fields.h"
#include "platform/engine/MathUtil.h"

#include <utility>

namespace Sdk::Haptics {

ENGINE_REGISTER_ASSET(HapticClip);

std::shared_ptr<HapticClip> HapticClip::Create(std::string name, float durationSeconds, float intensity) {
    auto clip = std::make_shared<HapticClip>();
    clip->set_name(std::move(name));
    clip->_duration = durationSeconds;
    clip->_intensity = intensity;
    clip->Normalise();
    return clip;
}

void HapticClip::Reflect(Engine::Fields& fields) {
    fields.Field("duration", _duration);
    fields.Field("intensity", _intensity);
    // Saving skips this; loading overwrites both members directly, so an intensity of 1.7 must be
    // cut to 1 here.
    if (fields.IsLoading()) {
        Normalise();
    }
}

void HapticClip::Normalise() {
    _duration = _duration < 0 ? 0.0f : _duration;
    _intensity = Engine::Mathf::Clamp(_intensity, 0.0f, 1.0f);
}

}  // namespace Sdk::Haptics
