/*
 * Builds a configured audio source on a given object from a sound record.
 */
#include "foundation/services/AudioSourceFactory.h"

#include "foundation/services/Sound.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/media/audio/AudioClip.h"
#include "platform/engine/media/audio/AudioSource.h"

namespace QuorVella::Scripts::Core::Sound {

Engine::AudioSource* AudioSourceFactory::CreateAudioSource(Engine::GameObject* host, const Sound& sound) {
    if (host == nullptr) {
        throw Engine::ArgumentNullException(
            "AudioSourceFactory::CreateAudioSource needs a host scene object.");
    }
    // The host is checked first, so a failed call adds no component. Each successful call adds
    // another source, even for the same record, and leaves starting playback to the caller.
    Engine::AudioSource* const source = host->AddComponent<Engine::AudioSource>();
    source->set_clip(sound.clip);
    source->set_volume(sound.volume);
    source->set_pitch(sound.pitch);
    source->set_loop(sound.loop);
    return source;
}

}  // namespace QuorVella::Scripts::Core::Sound
