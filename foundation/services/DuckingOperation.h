#pragma once

#include "foundation/services/ISoundOperation.h"
#include "platform/engine/Ref.h"

namespace QuorVella::Scripts::Core::Sound {

// Lowers Execute's source to `_duckedVolume` over `duration`, holds it there for `duration`
// (game time), and brings it back to where it was over `duration` again. The ducking source is
// kept for the caller's bookkeeping; the operation does not touch it.
class DuckingOperation final : public ISoundOperation {
public:
    DuckingOperation(Engine::AudioSource* duckingSource, float duckedVolume);

    Engine::Routine Execute(Engine::AudioSource* source, float duration) override;

    // The source the ducking is for, or nullptr once it is destroyed.
    Engine::AudioSource* duckingSource() const { return _duckingSource.Get(); }

private:
    Engine::Ref<Engine::AudioSource> _duckingSource;
    float                            _duckedVolume = 0;
};

}  // namespace QuorVella::Scripts::Core::Sound
