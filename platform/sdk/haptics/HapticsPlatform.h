#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk::Haptics {

class HapticClip;

// The device's ready-made vibration patterns. The numbers are the library's, so a value kept in
// a data asset means the same pattern on every build.
enum class HapticPreset : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = -1,  // no vibration
};

// The preset's name ("RigidImpact", ...); "Unknown" for a number that names none.
std::string_view ToString(HapticPreset preset);
// The preset of that name (exact case), or none.
std::optional<HapticPreset> ParseHapticPreset(std::string_view name);

// What the device is, as far as vibrating goes.
struct HapticsSettings {
    // Whether the device plays designed clips; one that cannot plays the fallback preset instead.
    bool SupportsClips = true;
};

// One thing the stand-in was asked, in the order asked.
struct HapticCall {
    std::string
        Operation;        // "Initialize", "SetHapticsEnabled", "PlayPreset", "SetFallbackPreset", "PlayClip"
    std::string Detail;   // what the call carried: "True", "RigidImpact", the clip's name
    std::string Outcome;  // what it did: "", "vibrated", "fallback RigidImpact: vibrated", "disabled", ...

    bool operator==(const HapticCall&) const = default;
};

// One vibration the device gave.
struct HapticVibration {
    bool        IsClip = false;  // a designed clip, or a preset pattern
    std::string Name;            // the clip's or the preset's name

    bool operator==(const HapticVibration&) const = default;
};

// The phone's haptics library, as a process-wide stand-in: a global on-off switch (on when the
// program starts), preset patterns, designed clips and the preset a clip falls back to. Nothing
// vibrates; what would have vibrated is kept in Vibrations.
//
// Plays before Initialize and plays while the switch is off give no vibration. A clip plays as
// itself on a device that supports clips (the settings), and as the fallback preset otherwise
// or when there is no clip; with the fallback preset None that is no vibration at all.
//
// Everything it is asked is recorded in memory (Calls) and, when the engine has a data directory
// (Application::persistentDataPath), appended to "haptics.jsonl" there as one JSON object a line.
class HapticsPlatform {
public:
    static constexpr const char* RecordFileName = "haptics.jsonl";

    static void Initialize();
    static bool IsInitialized();

    // The global switch; it outlives scenes and is only changed through SetHapticsEnabled.
    static bool HapticsEnabled();
    static void SetHapticsEnabled(bool enabled);

    static void         PlayPreset(HapticPreset preset);
    static void         SetFallbackPreset(HapticPreset preset);
    static HapticPreset FallbackPreset();
    // `clip` is only read during the call.
    static void PlayClip(const HapticClip* clip);

    static void                   Configure(HapticsSettings settings);
    static const HapticsSettings& Settings();

    static const std::vector<HapticCall>&      Calls();
    static const std::vector<HapticVibration>& Vibrations();
    static void                                ClearCalls();  // the calls and the vibrations

    // Default settings, not initialised, the switch on, the fallback None, no calls.
    static void Reset();
};

}  // namespace Sdk::Haptics
