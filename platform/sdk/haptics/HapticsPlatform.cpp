/*
 * Simulates a device's vibration service on one process-wide state object. A play request first
 * passes the initialised and enabled checks, then adds to the vibration list or falls through to a
 * preset, and finally is logged with its outcome whether or not anything vibrated. Logging writes
 * to disk first, when a data directory exists, and then to memory. Initialize has to come before
 * plays that should vibrate, while settings, fallback and switch can be set at any time.
 */
#include "platform/sdk/haptics/HapticsPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/sdk/haptics/HapticClip.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk::Haptics {
namespace {

// ParseHapticPreset searches this list, so a preset added to the enum but not here could be
// printed by ToString yet not parsed back.
constexpr std::array<HapticPreset, 10> AllPresets = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact,
    HapticPreset::None,
};

// The initialisers here are also what Reset restores, so a new member needs a default that suits a
// fresh start.
struct PlatformState {
    HapticsSettings              settings;
    std::vector<HapticCall>      calls;
    std::vector<HapticVibration> vibrations;
    HapticPreset                 fallback = HapticPreset::None;
    bool                         initialized = false;
    bool                         enabled = true;
};

PlatformState& State() {
    // Built on the first call, which lets code running during static initialisation use it without
    // depending on the order of source files.
    static PlatformState state;
    return state;
}

// The strings are copied into the JSON line and moved into the call list only at the end, so the
// file part must stay ahead of the push_back.
void Record(std::string operation, std::string detail, std::string outcome) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json        line = {{"operation", operation},
                                            {"detail", detail},
                                            {"outcome", outcome},
                                            {"atMs", Engine::Scheduler::Main().NowMs()}};
        const std::filesystem::path path = std::filesystem::path(directory) / HapticsPlatform::RecordFileName;
        // Opened in append mode for each record, so earlier lines survive, including those from
        // previous runs.
        std::ofstream               file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        file.flush();
        // Checked after the flush, so a failed open and a failed write both end in this one
        // warning, and the call is still kept in memory.
        if (!file) {
            // The record is for inspection; vibrating does not depend on it.
            Engine::Debug::LogWarning(
                fmt::format("HapticsPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    State().calls.push_back(HapticCall{std::move(operation), std::move(detail), std::move(outcome)});
}

// Why a play gives no vibration, or "" when it may vibrate.
std::string_view Refusal() {
    const PlatformState& state = State();
    // Tested before the switch: a play that is both too early and switched off is recorded as "not
    // initialised".
    if (!state.initialized) {
        return "not initialised";
    }
    if (!state.enabled) {
        return "disabled";
    }
    return "";
}

// Vibrates the preset; None vibrates nothing. Returns the outcome to record.
std::string VibratePreset(HapticPreset preset, std::string_view prefix) {
    // The prefix lets PlayClip mark a fallback. With "fallback None: " the result is "fallback
    // None: no vibration", and the vibration list stays unchanged.
    if (preset == HapticPreset::None) {
        return std::string(prefix) + "no vibration";
    }
    State().vibrations.push_back(HapticVibration{false, std::string(ToString(preset))});
    return std::string(prefix) + "vibrated";
}

}  // namespace

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    case HapticPreset::None:
        return "None";
    }
    // Reached when an integer outside the enum, such as 42, was cast to HapticPreset.
    return "Unknown";
}

std::optional<HapticPreset> ParseHapticPreset(std::string_view name) {
    for (const HapticPreset preset : AllPresets) {
        if (ToString(preset) == name) {
            return preset;
        }
    }
    return std::nullopt;
}

void HapticsPlatform::Initialize() {
    State().initialized = true;
    Record("Initialize", "", "");
}

bool HapticsPlatform::IsInitialized() {
    return State().initialized;
}

bool HapticsPlatform::HapticsEnabled() {
    return State().enabled;
}

void HapticsPlatform::SetHapticsEnabled(bool enabled) {
    State().enabled = enabled;
    Record("SetHapticsEnabled", enabled ? "True" : "False", "");
}

void HapticsPlatform::PlayPreset(HapticPreset preset) {
    const std::string_view refusal = Refusal();
    // A refused play never reaches VibratePreset, so the vibration list holds only what passed
    // both checks.
    const std::string      outcome = refusal.empty() ? VibratePreset(preset, "") : std::string(refusal);
    Record("PlayPreset", std::string(ToString(preset)), outcome);
}

void HapticsPlatform::SetFallbackPreset(HapticPreset preset) {
    State().fallback = preset;
    Record("SetFallbackPreset", std::string(ToString(preset)), "");
}

HapticPreset HapticsPlatform::FallbackPreset() {
    return State().fallback;
}

// Example: with SupportsClips false and the fallback RigidImpact, a clip adds a preset vibration
// named RigidImpact and records "fallback RigidImpact: vibrated", while the detail still carries
// the clip's own name. A null clip takes the same path with the detail "none".
void HapticsPlatform::PlayClip(const HapticClip* clip) {
    PlatformState&         state = State();
    const std::string      detail = clip != nullptr ? clip->name() : std::string("none");
    const std::string_view refusal = Refusal();
    std::string            outcome;
    if (!refusal.empty()) {
        outcome = refusal;
    } else if (clip != nullptr && state.settings.SupportsClips) {
        state.vibrations.push_back(HapticVibration{true, clip->name()});
        outcome = "vibrated";
    } else {
        outcome = VibratePreset(state.fallback, "fallback " + std::string(ToString(state.fallback)) + ": ");
    }
    Record("PlayClip", detail, std::move(outcome));
}

// Replaces the settings alone and leaves no record; the switch, the fallback and the initialised
// flag keep their values.
void HapticsPlatform::Configure(HapticsSettings settings) {
    State().settings = settings;
}

const HapticsSettings& HapticsPlatform::Settings() {
    return State().settings;
}

// Refers to the live list: later calls show up in it, and growth can invalidate references to
// single elements.
const std::vector<HapticCall>& HapticsPlatform::Calls() {
    return State().calls;
}

const std::vector<HapticVibration>& HapticsPlatform::Vibrations() {
    return State().vibrations;
}

void HapticsPlatform::ClearCalls() {
    State().calls.clear();
    State().vibrations.clear();
}

void HapticsPlatform::Reset() {
    // Assigns into the same object, so references from Calls or Settings stay valid and show the
    // fresh values. The record file is not touched.
    State() = PlatformState{};
}

}  // namespace Sdk::Haptics
