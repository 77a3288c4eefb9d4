/*
 * Checks a haptics system that indexes a list of assets by type and plays the one asked for,
 * either as a preset or as a clip with a fallback preset. Tests build a system through MakeSystem,
 * call Play, and read back the vibrations that HapticsPlatform recorded, in order. The enabled
 * switch, the fallback preset and that record are shared static state rather than members of a
 * system, so a stored preference of 1 is written before each test. The last test swaps the
 * hand-made assets for the shipped prefab and plays each type in its list.
 */
#include "foundation/services/HapticObject.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/HapticType.h"
#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/sdk/haptics/HapticClip.h"
#include "platform/sdk/haptics/HapticsPlatform.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Sdk::Haptics {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// HapticVibration. A failed comparison then shows text such as "clip SuccessClip".
void PrintTo(const HapticVibration& vibration, std::ostream* out) {
    *out << (vibration.IsClip ? "clip " : "preset ") << vibration.Name;
}
}  // namespace Sdk::Haptics

namespace HapticSystemTests {
namespace {

using QuorVella::Systems::Haptic::HapticObject;
using QuorVella::Systems::Haptic::HapticSystem;
using QuorVella::Systems::Haptic::HapticType;
using Sdk::Haptics::HapticClip;
using Sdk::Haptics::HapticPreset;
using Sdk::Haptics::HapticsPlatform;
using Sdk::Haptics::HapticVibration;

using Vibrations = std::vector<HapticVibration>;

// Clip stays unset here, since IsPreset sends a play straight to PresetType.
std::shared_ptr<HapticObject> PresetAsset(HapticType type, HapticPreset preset) {
    auto asset = std::make_shared<HapticObject>();
    asset->HapticType = type;
    asset->PresetType = preset;
    asset->IsPreset = true;
    return asset;
}

// The preset is a substitute here: it is what vibrates when the device cannot play clips.
std::shared_ptr<HapticObject> ClipAsset(HapticType type, HapticPreset fallback, const std::string& clip) {
    auto asset = std::make_shared<HapticObject>();
    asset->HapticType = type;
    asset->PresetType = fallback;
    asset->IsPreset = false;
    // The name given to the clip is what the platform records when it plays, so the expected
    // vibrations are written with it.
    asset->Clip = HapticClip::Create(clip, 0.3f);
    return asset;
}

class HapticSystemTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // The player chose haptics on, unless a test says otherwise.
        Engine::PlayerPrefs::SetInt(HapticSystem::VibrationPrefKey, 1);
    }

    // A system on an object of its own with these assets, initialised.
    HapticSystem* MakeSystem(std::vector<std::shared_ptr<HapticObject>> assets, bool initialize = true) {
        HapticSystem* const system = Engine::GameObject::Create("Haptics")->AddComponent<HapticSystem>();
        // The assets have to be in place before InitializeSystem, which indexes them and then
        // empties this list.
        system->hapticRefs = std::move(assets);
        // Passing false leaves time to attach a listener, or to catch an error that initialisation
        // throws.
        if (initialize) {
            system->InitializeSystem();
        }
        return system;
    }

    // Holds Rigid, Success and Failure. Heavy has no asset, and the tests for a missing type and
    // for the switched-off system depend on that.
    HapticSystem* StandardSystem() {
        return MakeSystem({PresetAsset(HapticType::Rigid, HapticPreset::RigidImpact),
                           ClipAsset(HapticType::Success, HapticPreset::Success, "SuccessClip"),
                           ClipAsset(HapticType::Failure, HapticPreset::Failure, "FailureClip")});
    }
};

TEST_F(HapticSystemTest, InitialisationReadiesThePlatformIndexesTheAssetsAndTellsItsListenerOnce) {
    HapticSystem* const system = MakeSystem({PresetAsset(HapticType::Soft, HapticPreset::SoftImpact),
                                             PresetAsset(HapticType::Light, HapticPreset::LightImpact)},
                                            false);
    // Collecting the pointers, rather than setting a flag, makes a second call visible as a second
    // entry.
    std::vector<QuorVella::ISceneSystem*> told;
    system->OnInitializeComplete() = [&told](QuorVella::ISceneSystem* done) { told.push_back(done); };
    system->InitializeSystem();
    // The repeated call must change nothing. The list is already empty by now, so indexing it
    // afresh would lose both assets.
    system->InitializeSystem();

    EXPECT_TRUE(system->IsInitialized());
    EXPECT_TRUE(HapticsPlatform::IsInitialized());
    EXPECT_EQ(told, std::vector<QuorVella::ISceneSystem*>{system});
    // An empty callback converts to false, which shows that the system let go of the listener.
    EXPECT_FALSE(system->OnInitializeComplete()) << "the callback is cleared once called";
    EXPECT_TRUE(system->hapticRefs.empty()) << "the editor array is dropped once indexed";
    ASSERT_EQ(system->Haptics().Count(), 2);
    EXPECT_EQ(system->Haptics().At(HapticType::Light)->PresetType, HapticPreset::LightImpact);
    EXPECT_EQ(system->SystemName(), "QuorVella::Systems::Haptic::HapticSystem");
}

TEST_F(HapticSystemTest, APresetPlaysDirectlyAndAClipSetsItsFallbackBeforeEachPlay) {
    HapticSystem* const system = StandardSystem();
    system->Play(HapticType::Rigid);
    system->Play(HapticType::Success);
    // The platform keeps a single fallback preset for all clips, so a clip has to set its own
    // before playing; otherwise Failure would fall back to the preset left by Success.
    EXPECT_EQ(HapticsPlatform::FallbackPreset(), HapticPreset::Success);
    system->Play(HapticType::Failure);
    EXPECT_EQ(HapticsPlatform::FallbackPreset(), HapticPreset::Failure) << "the last clip's preset";

    // A device that cannot play clips gives each clip's own fallback preset.
    HapticsPlatform::Configure({.SupportsClips = false});
    system->Play(HapticType::Success);
    system->Play(HapticType::Failure);
    // Five plays in order: Rigid as a preset, two clips while clips are supported, then the same
    // two types as their fallback presets once they are not.
    EXPECT_EQ(HapticsPlatform::Vibrations(), (Vibrations{{false, "RigidImpact"},
                                                         {true, "SuccessClip"},
                                                         {true, "FailureClip"},
                                                         {false, "Success"},
                                                         {false, "Failure"}}));
}

TEST_F(HapticSystemTest, WithTheSwitchOffPlayDoesNothingNotEvenTheLookupAndSwitchingOnVibratesAgain) {
    HapticSystem* const system = StandardSystem();
    // The switch is static, so it acts on the system that was already made above.
    HapticSystem::SetHapticsEnabled(false);
    EXPECT_FALSE(HapticSystem::IsHapticsEnabled());
    // With the switch on, this same call throws KeyNotFoundException, because the standard assets
    // include no Heavy.
    EXPECT_NO_THROW(system->Play(HapticType::Heavy)) << "no asset, but no lookup either";
    system->Play(HapticType::Rigid);
    EXPECT_TRUE(HapticsPlatform::Vibrations().empty());

    HapticSystem::SetHapticsEnabled(true);
    system->Play(HapticType::Rigid);
    // A single entry shows that the play made while switched off was dropped and not kept for
    // later.
    EXPECT_EQ(HapticsPlatform::Vibrations(), (Vibrations{{false, "RigidImpact"}}));
}

TEST_F(HapticSystemTest, ATypeWithoutAnAssetThrowsToTheCallerAndVibratesNothing) {
    HapticSystem* const system = StandardSystem();
    try {
        system->Play(HapticType::Heavy);
        FAIL() << "Play of a type without an asset must throw";
    } catch (const Engine::KeyNotFoundException& error) {
        // The key is reported by the type's name and not its number, and the text is compared in
        // full.
        EXPECT_STREQ(error.what(), "The given key 'Heavy' was not present in the dictionary.");
    }
    EXPECT_TRUE(HapticsPlatform::Vibrations().empty());
}

TEST_F(HapticSystemTest, ARepeatedTypeFailsInitialisationAndKeepsOnlyTheAssetsBeforeIt) {
    // The two Rigid assets carry different presets, so a play reveals which one was kept. Soft
    // stands after the repeat to show that indexing stops there.
    HapticSystem* const system = MakeSystem({PresetAsset(HapticType::Rigid, HapticPreset::RigidImpact),
                                             PresetAsset(HapticType::Rigid, HapticPreset::HeavyImpact),
                                             PresetAsset(HapticType::Soft, HapticPreset::SoftImpact)},
                                            false);
    bool                told = false;
    system->OnInitializeComplete() = [&told](QuorVella::ISceneSystem*) { told = true; };
    try {
        system->InitializeSystem();
        FAIL() << "a repeated type must fail initialisation";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: Rigid");
    }
    EXPECT_FALSE(system->IsInitialized());
    EXPECT_FALSE(told);
    // The failed set-up leaves a partly filled index: Rigid was added before the error and still
    // plays although the system is not initialised, while Soft was not reached.
    system->Play(HapticType::Rigid);
    EXPECT_EQ(HapticsPlatform::Vibrations(), (Vibrations{{false, "RigidImpact"}})) << "the first one kept";
    EXPECT_THROW(system->Play(HapticType::Soft), Engine::KeyNotFoundException);
}

TEST_F(HapticSystemTest, AnEmptyEntryIsSkippedWithAWarning) {
    // Capturing has to start before the system is made, because the warning is logged during
    // initialisation.
    Engine::LogCapture  log;
    HapticSystem* const system =
        MakeSystem({nullptr, PresetAsset(HapticType::Selection, HapticPreset::Selection)});
    EXPECT_TRUE(system->IsInitialized());
    // The number is the entry's position in the list, so the null at the front is reported as
    // entry 0.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "hapticRefs entry 0 holds no HapticObject"));
    system->Play(HapticType::Selection);
    EXPECT_EQ(HapticsPlatform::Vibrations(), (Vibrations{{false, "Selection"}}));
}

TEST_F(HapticSystemTest, TheStoredVibrationChoiceIsAppliedAtInitialisation) {
    struct Case {
        std::optional<int> stored;
        bool               enabledAfter;
    };
    // A stored 1 alone switches haptics on. The case with 2 shows that the value is compared with
    // 1 and not merely tested for being non-zero.
    for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("nothing stored"));
        // The platform's state carries over from one case to the next, so it is reset to let each
        // case count its vibrations from zero.
        HapticsPlatform::Reset();
        // SetUp stored a 1, which would otherwise still be there in the "nothing stored" case.
        Engine::PlayerPrefs::DeleteKey(HapticSystem::VibrationPrefKey);
        if (c.stored) {
            Engine::PlayerPrefs::SetInt(HapticSystem::VibrationPrefKey, *c.stored);
        }
        HapticSystem* const system = MakeSystem({PresetAsset(HapticType::Rigid, HapticPreset::RigidImpact)});
        EXPECT_EQ(HapticSystem::IsHapticsEnabled(), c.enabledAfter);
        system->Play(HapticType::Rigid);
        EXPECT_EQ(HapticsPlatform::Vibrations().size(), c.enabledAfter ? 1u : 0u);
    }
}

TEST_F(HapticSystemTest, TheShippedSystemServesEveryTypeTheGamePlays) {
    // The content path must change before the prefab is loaded, so that the shipped files are read
    // and not the test's own content.
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
    const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("Systems/HapticSystem");
    ASSERT_NE(prefab, nullptr);
    HapticSystem* const system = Engine::Instantiate(*prefab)->GetComponent<HapticSystem>();
    ASSERT_NE(system, nullptr);
    system->InitializeSystem();
    ASSERT_TRUE(system->IsInitialized());

    // The order matters, since the checks after the loop pick vibrations by their position in this
    // list.
    const std::vector<HapticType> played = {HapticType::Selection, HapticType::Light,   HapticType::Medium,
                                            HapticType::Heavy,     HapticType::Rigid,   HapticType::Soft,
                                            HapticType::Success,   HapticType::Failure, HapticType::Warning};
    // Nine assets for nine types; together with the loop this shows that no type is missing and no
    // further one is present.
    EXPECT_EQ(system->Haptics().Count(), static_cast<int>(played.size()));
    for (const HapticType type : played) {
        SCOPED_TRACE(std::string(ToString(type)));
        const size_t before = HapticsPlatform::Vibrations().size();
        system->Play(type);
        EXPECT_EQ(HapticsPlatform::Vibrations().size(), before + 1);
    }
    // With one vibration for each play, position 4 is Rigid, shipped as a preset, and position 6
    // is Success, shipped as a clip.
    EXPECT_EQ(HapticsPlatform::Vibrations()[4], (HapticVibration{false, "RigidImpact"}));
    EXPECT_EQ(HapticsPlatform::Vibrations()[6], (HapticVibration{true, "Success"}));
}

}  // namespace
}  // namespace HapticSystemTests
