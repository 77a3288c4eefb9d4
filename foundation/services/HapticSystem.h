#pragma once

#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/services/HapticType.h"
#include "platform/engine/Dictionary.h"

#include <memory>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace QuorVella::Systems::Haptic {

class HapticObject;

// The map scene's vibrations, by HapticType. Initialisation readies the haptics platform and
// indexes the scene's HapticObject assets by type; Play vibrates the asset of a type, unless the
// platform's global switch is off.
//
// The global switch belongs to the platform and outlives scenes. At initialisation the system
// applies the player's stored choice, "VibrationPlayerPref" (1 on, anything else or nothing off):
// a player who never chose has haptics off. Toggles go through SetHapticsEnabled.
class HapticSystem final : public BaseSystemAbstract {
    ENGINE_COMPONENT("HapticSystem")

public:
    static constexpr const char* VibrationPrefKey = "VibrationPlayerPref";

    void Reflect(Engine::Fields& fields) override;

    // Readies the platform, then indexes hapticRefs in array order and drops the array. Two
    // assets of one type throw ArgumentException at the second: the system stays uninitialised
    // and keeps the assets before it. An empty entry is skipped with a warning.
    void InitializeSystem() override;

    // Vibrates the type's asset: its preset, or its clip with the preset as the fallback (set
    // before each clip). Nothing at all, not even the lookup, while the switch is off. A type
    // without an asset throws KeyNotFoundException and vibrates nothing.
    void Play(HapticType type);

    // Sets the platform's global switch.
    static void SetHapticsEnabled(bool isActive);
    static bool IsHapticsEnabled();

    // The assets by type, as initialisation left them.
    const Engine::Dictionary<HapticType, std::shared_ptr<HapticObject>>& Haptics() const { return _haptics; }

    std::vector<std::shared_ptr<HapticObject>> hapticRefs;  // scene data, one per type in use

private:
    void ApplyStoredSwitch();

    Engine::Dictionary<HapticType, std::shared_ptr<HapticObject>> _haptics;
};

}  // namespace QuorVella::Systems::Haptic
