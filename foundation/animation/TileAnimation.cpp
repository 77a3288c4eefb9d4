/*
 * Pulses a tile's emission colour on a temporary material and then puts the shared one back.
 * Animate starts the Glow routine, which awaits Ramp twice per cycle, up and down. _tempMat marks
 * a glow in progress and is set only while the copy is in use; both the normal end and an
 * interruption go through RestoreMaterial, which clears it.
 */
#include "foundation/animation/TileAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/engine/media/rendering/MeshRenderer.h"

#include <algorithm>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(TileAnimation);

void TileAnimation::Reflect(Engine::Fields& fields) {
    fields.Field("animationDuration", animationDuration);
    fields.Field("targetRenderer", targetRenderer);
    fields.Field("_maxEmissionColor", _maxEmissionColor);
}

void TileAnimation::Awake() {
    if (Engine::MeshRenderer* const renderer = targetRenderer.Get()) {
        // Taken before any glow, while the renderer still has its shared material; this is what
        // RestoreMaterial puts back.
        _originalMaterial = renderer->sharedMaterial();
    }
}

void TileAnimation::OnEnable() {
    Animate();
}

void TileAnimation::OnDisable() {
    // A deactivated object's routines stop on their own; a disabled component's do not.
    if (_glow.IsRunning()) {
        StopCoroutine(_glow);
    }
    _glow = {};
    // A stopped routine never reaches the restore at the end of Glow, so it is done here.
    RestoreMaterial();
}

void TileAnimation::Animate() {
    if (targetRenderer == nullptr) {
        Engine::Debug::LogWarning("TileAnimation on " + gameObject()->name() +
                                  " has no targetRenderer: set it to the tile's mesh renderer.");
        return;
    }
    if (_glow.IsRunning()) {
        StopCoroutine(_glow);
        // Restoring first makes the new glow copy the original material and not the half-lit copy
        // of the old one.
        RestoreMaterial();
    }
    remainingCycles = Cycles;
    _glow = StartCoroutine(Glow());
}

void TileAnimation::ResetVariables() {
    // Glow reads this member before each cycle, so a call during a glow lengthens it without
    // restarting the current ramp.
    remainingCycles = Cycles;
}

Engine::Routine TileAnimation::Glow() {
    if (!_originalMaterial) {
        // A renderer set after the component woke (made in code).
        _originalMaterial = targetRenderer->sharedMaterial();
    }
    _tempMat = targetRenderer->material();
    const Engine::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    while (remainingCycles > 0) {
        co_await Ramp(black, _maxEmissionColor);
        co_await Ramp(_maxEmissionColor, black);
        --remainingCycles;
    }
    RestoreMaterial();
}

Engine::Routine TileAnimation::Ramp(Engine::Color from, Engine::Color to) {
    currentTime = 0.0f;
    // With a duration of 0 or less the loop is skipped, so the division never sees zero and the
    // colour goes straight to the end value.
    while (currentTime < animationDuration) {
        const float t = std::clamp(currentTime / animationDuration, 0.0f, 1.0f);
        if (_tempMat) {
            _tempMat->SetColor(EmissionProperty, from + (to - from) * t);
        }
        co_await Engine::WaitForNextFrame{};
        currentTime += Engine::Time::deltaTime();
    }
    if (_tempMat) {
        // The loop leaves once the time reaches the duration, usually between frames, so the exact
        // end colour is set here.
        _tempMat->SetColor(EmissionProperty, to);
    }
}

void TileAnimation::RestoreMaterial() {
    // Makes repeated calls harmless, such as disabling the tile after its glow has already
    // finished.
    if (!_tempMat) {
        return;
    }
    // The renderer may be gone by now; the copy is let go either way.
    if (Engine::MeshRenderer* const renderer = targetRenderer.Get()) {
        renderer->set_sharedMaterial(_originalMaterial);
    }
    _tempMat.reset();
}

}  // namespace QuorVella
