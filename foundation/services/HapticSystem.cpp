/*
 * Turns a haptic type into a vibration on the platform. InitializeSystem has to run before Play,
 * because it moves the scene's asset list into the dictionary that Play reads. The on/off switch
 * is not kept here: Play and the static accessors both go to the platform for it.
 */
#include "foundation/services/HapticSystem.h"

#include "foundation/services/HapticObject.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/haptics/HapticClip.h"
#include "platform/sdk/haptics/HapticsPlatform.h"

#include <cstddef>

namespace QuorVella::Systems::Haptic {

ENGINE_REGISTER_COMPONENT(HapticSystem);

void HapticSystem::Reflect(Engine::Fields& fields) {
    fields.Field("hapticRefs", hapticRefs);
}

void HapticSystem::InitializeSystem() {
    if (_isInitialized) {
        return;
    }
    Sdk::Haptics::HapticsPlatform::Initialize();
    ApplyStoredSwitch();
    for (size_t i = 0; i < hapticRefs.size(); ++i) {
        const std::shared_ptr<HapticObject>& asset = hapticRefs[i];
        if (asset == nullptr) {
            Engine::Debug::LogWarning("HapticSystem: hapticRefs entry " + std::to_string(i) +
                                      " holds no HapticObject; set it in the scene or remove it.");
            continue;
        }
        // Add refuses a second asset of one type; the host reports the failure.
        _haptics.Add(asset->HapticType, asset);
    }
    // The dictionary shares ownership of the assets by now, so dropping the list frees none of
    // them.
    hapticRefs.clear();
    CompleteInitialization();
}

void HapticSystem::ApplyStoredSwitch() {
    // The settings' rule: only a stored 1 leaves haptics on. Switching on is left to the toggle,
    // which stores 1 as it does.
    if (Engine::PlayerPrefs::GetInt(VibrationPrefKey, 0) != 1) {
        SetHapticsEnabled(false);
    }
}

void HapticSystem::Play(HapticType type) {
    if (!Sdk::Haptics::HapticsPlatform::HapticsEnabled()) {
        return;
    }
    const std::shared_ptr<HapticObject>& asset = _haptics.At(type);
    if (asset->IsPreset) {
        Sdk::Haptics::HapticsPlatform::PlayPreset(asset->PresetType);
        return;
    }
    // The fallback is platform state, not an argument of PlayClip. Without this line, the preset
    // of an earlier asset could stand in for this clip.
    Sdk::Haptics::HapticsPlatform::SetFallbackPreset(asset->PresetType);
    Sdk::Haptics::HapticsPlatform::PlayClip(asset->Clip.get());
}

void HapticSystem::SetHapticsEnabled(bool isActive) {
    Sdk::Haptics::HapticsPlatform::SetHapticsEnabled(isActive);
}

bool HapticSystem::IsHapticsEnabled() {
    return Sdk::Haptics::HapticsPlatform::HapticsEnabled();
}

}  // namespace QuorVella::Systems::Haptic
