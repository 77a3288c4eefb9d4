#pragma once

#include "foundation/services/ISoundOperation.h"
#include "platform/engine/Ref.h"

namespace QuorVella::Scripts::Core::Sound {

// Fades Execute's source out while it plays the stored source and brings it from its current
// volume to `_targetVolume`. At the end the faded-out source stops with its volume put back.
class CrossFadeOperation final : public ISoundOperation {
public:
    CrossFadeOperation(Engine::AudioSource* fadeInSource, float targetVolume);

    Engine::Routine Execute(Engine::AudioSource* source, float duration) override;

private:
    Engine::Ref<Engine::AudioSource> _fadeInSource;
    float                            _targetVolume = 1;
};

}  // namespace QuorVella::Scripts::Core::Sound
