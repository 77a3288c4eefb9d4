#pragma once

#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>

namespace Engine {
class Fields;
}  // namespace Engine

namespace Sdk::Haptics {

// A designed vibration: a data asset ({"type": "HapticClip", "fields": {"duration": 0.3,
// "intensity": 0.8}}) named after its file. Nothing vibrates here, so the clip is its name and
// the two numbers a device would shape the vibration from.
class HapticClip final : public Engine::ScriptableObject {
    ENGINE_ASSET("HapticClip")

public:
    // A negative duration reads as zero; the intensity is clamped to [0, 1].
    static std::shared_ptr<HapticClip> Create(std::string name, float durationSeconds, float intensity = 1);

    void Reflect(Engine::Fields& fields) override;

    float duration() const { return _duration; }
    float intensity() const { return _intensity; }

private:
    void Normalise();

    float _duration = 0.1f;  // seconds
    float _intensity = 1;    // 0 (nothing) to 1 (the strongest the device gives)
};

}  // namespace Sdk::Haptics
