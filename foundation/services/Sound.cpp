/*
 * Lists a Sound's settings for Engine::Fields under keys equal to the member names, so it can be
 * handled as plain data.
 */
#include "foundation/services/Sound.h"

#include "platform/engine/Fields.h"
#include "platform/engine/media/audio/AudioClip.h"

namespace QuorVella::Scripts::Core::Sound {

void Sound::Reflect(Engine::Fields& fields) {
    fields.Field("name", name);
    fields.Field("clip", clip);
    fields.Field("volume", volume);
    fields.Field("pitch", pitch);
    fields.Field("loop", loop);
}

}  // namespace QuorVella::Scripts::Core::Sound
