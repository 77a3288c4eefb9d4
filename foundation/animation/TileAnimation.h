#pragma once

#include "foundation/animation/ITileAnimation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Material;
class MeshRenderer;
}  // namespace Engine

namespace QuorVella {

// Makes a tile glow when it appears: the emission colour of a copy of its material ramps from
// black to _maxEmissionColor and back, three times (about 1.8 s with the defaults), then the
// renderer gets its shared material back and the copy is let go. A glow cut short by disabling
// the object gives the shared material back at once, so a tile never keeps a half-lit copy.
class TileAnimation final : public Engine::Behaviour, public ITileAnimation {
    ENGINE_COMPONENT("TileAnimation")

public:
    static constexpr const char* EmissionProperty = "_Emission";
    static constexpr int32_t     Cycles = 3;

    void Reflect(Engine::Fields& fields) override;
    // Remembers the renderer's shared material.
    void Awake() override;
    // Starts a glow.
    void OnEnable() override;
    void OnDisable() override;

    // Starts a glow; one already running is stopped first and the new one starts from black.
    void Animate() override;
    // Sets the cycles back to three.
    void ResetVariables() override;

    // Whether a glow is running.
    bool IsGlowing() const { return static_cast<bool>(_tempMat); }

    float                             animationDuration = 0.3f;  // seconds per ramp
    Engine::Ref<Engine::MeshRenderer> targetRenderer;
    Engine::Color                     _maxEmissionColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t                           remainingCycles = 0;
    float                             currentTime = 0.0f;  // seconds into the current ramp

private:
    Engine::Routine Glow();
    Engine::Routine Ramp(Engine::Color from, Engine::Color to);
    // Gives the renderer its shared material back and lets the copy go.
    void RestoreMaterial();

    std::shared_ptr<Engine::Material> _originalMaterial;
    std::shared_ptr<Engine::Material> _tempMat;  // the renderer's own copy while glowing
    Engine::Coroutine                 _glow;
};

}  // namespace QuorVella
