#pragma once

#include <memory>
#include <string>

namespace Engine {
class AudioClip;
class Fields;
}  // namespace Engine

namespace QuorVella::Scripts::Core::Sound {

// A sound as data: what AudioSourceFactory makes an audio source from. Unlike the sound
// manager's entries it keeps no source.
struct Sound {
    std::string                        name;
    std::shared_ptr<Engine::AudioClip> clip;
    float                              volume = 1;
    float                              pitch = 1;
    bool                               loop = false;

    void Reflect(Engine::Fields& fields);
};

}  // namespace QuorVella::Scripts::Core::Sound
