#pragma once

#include "foundation/services/ISoundOperation.h"

namespace QuorVella::Scripts::Core::Sound {

// Raises the source from silence to the volume it had when the fade began. It does not start
// playback.
class FadeInOperation final : public ISoundOperation {
public:
    Engine::Routine Execute(Engine::AudioSource* source, float duration) override;
};

}  // namespace QuorVella::Scripts::Core::Sound
