#pragma once

namespace Engine {
class AudioSource;
class GameObject;
}  // namespace Engine

namespace QuorVella::Scripts::Core::Sound {

struct Sound;

class AudioSourceFactory {
public:
    // Adds an audio source to `host` with the record's clip, volume, pitch and loop, and returns
    // it (valid within the current call; keep a Ref to hold on to it). Throws
    // ArgumentNullException without a host.
    static Engine::AudioSource* CreateAudioSource(Engine::GameObject* host, const Sound& sound);
};

}  // namespace QuorVella::Scripts::Core::Sound
