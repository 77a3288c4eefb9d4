/*
 * Makes silent clips, from code or from loaded fields, and keeps the length at zero or more on
 * both paths.
 */
#include "platform/engine/media/audio/AudioClip.h"

#include "platform/engine/Fields.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER_ASSET(AudioClip);

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->set_name(std::move(name));
    clip->_length = std::max(lengthSeconds, 0.0f);
    return clip;
}

void AudioClip::Reflect(Fields& fields) {
    fields.Field("length", _length);
    _length = std::max(_length, 0.0f);
}

}  // namespace Engine
