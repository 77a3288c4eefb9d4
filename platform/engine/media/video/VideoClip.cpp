/*
 * Clips take their length from Create or from asset fields.
 */
#include "platform/engine/media/video/VideoClip.h"

#include "platform/engine/Fields.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER_ASSET(VideoClip);

std::shared_ptr<VideoClip> VideoClip::Create(std::string name, double lengthSeconds) {
    auto clip = std::make_shared<VideoClip>();
    clip->set_name(std::move(name));
    clip->_length = std::max(lengthSeconds, 0.0);
    return clip;
}

void VideoClip::Reflect(Fields& fields) {
    fields.Field("length", _length);
    // Loaded data bypasses Create, so the same clamp is repeated here: a field of -2 becomes 0.
    _length = std::max(_length, 0.0);
}

}  // namespace Engine
