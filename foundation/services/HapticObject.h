#pragma once

#include "foundation/services/HapticType.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/sdk/haptics/HapticsPlatform.h"

#include <memory>

namespace Engine {
class Fields;
}  // namespace Engine

namespace Sdk::Haptics {
class HapticClip;
}  // namespace Sdk::Haptics

namespace QuorVella::Systems::Haptic {

// What one HapticType feels like: a data asset ({"type": "HapticObject", "fields": {...}}) under
// resources/Haptics, chosen per type in the scene's HapticSystem. Either a preset pattern of the
// haptics platform, or a designed clip that falls back to the preset where the device cannot
// play clips. Enumerations are stored as their numbers, as every data asset keeps them.
class HapticObject final : public Engine::ScriptableObject {
    ENGINE_ASSET("HapticObject")

public:
    static constexpr const char* MenuName = "QuorVella/HapticObject";
    static constexpr const char* DefaultName = "New Haptic Object";

    HapticObject();

    void Reflect(Engine::Fields& fields) override;

    Haptic::HapticType         HapticType = Haptic::HapticType::None;          // the type it serves
    Sdk::Haptics::HapticPreset PresetType = Sdk::Haptics::HapticPreset::None;  // or the fallback
    bool                       IsPreset = false;     // true: the preset; false: the clip
    std::shared_ptr<Sdk::Haptics::HapticClip> Clip;  // used when IsPreset is false
};

}  // namespace QuorVella::Systems::Haptic
