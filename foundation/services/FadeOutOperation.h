#pragma once

#include "foundation/services/ISoundOperation.h"

namespace QuorVella::Scripts::Core::Sound {

// Lowers the source to silence and stops it; its volume stays 0.
class FadeOutOperation final : public ISoundOperation {
public:
    Engine::Routine Execute(Engine::AudioSource* source, float duration) override;
};

}  // namespace QuorVella::Scripts::Core::Sound
