#include "platform/engine/Application.h"
#include "platform/sdk/haptics/HapticClip.h"
#include "platform/sdk/haptics/HapticsPlatform.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Sdk::Haptics {
// Readable failures: "clip Success" rather than bytes.
void PrintTo(const HapticVibration& vibration, std::ostream* out) {
    *out << (vibration.IsClip ? "clip " : "preset ") << vibration.Name;
}
}  // namespace Sdk::Haptics

namespace HapticsPlatformTests {
namespace {

using Sdk::Haptics::HapticClip;
using Sdk::Haptics::HapticPreset;
using Sdk::Haptics::HapticsPlatform;
using Sdk::Haptics::HapticVibration;

using Vibrations = std::vector<HapticVibration>;

// Every test starts from a fresh platform and application (the test main resets them).
class HapticsPlatformTest : public ::testing::Test {};

TEST_F(HapticsPlatformTest, PresetsVibrateOnlyOnceInitialisedAndWhileTheSwitchIsOn) {
    EXPECT_TRUE(HapticsPlatform::HapticsEnabled()) << "the switch is on when the program starts";
    HapticsPlatform::PlayPreset(HapticPreset::RigidImpact);
    EXPECT_TRUE(HapticsPlatform::Vibrations().empty());

    HapticsPlatform::Initialize();
    HapticsPlatform::PlayPreset(HapticPreset::RigidImpact);
    HapticsPlatform::SetHapticsEnabled(false);
    HapticsPlatform::PlayPreset(HapticPreset::SoftImpact);
    HapticsPlatform::SetHapticsEnabled(true);
    HapticsPlatform::PlayPreset(HapticPreset::Success);
    HapticsPlatform::PlayPreset(HapticPreset::None);

    EXPECT_EQ(HapticsPlatform::Vibrations(), (Vibrations{{false, "RigidImpact"}, {false, "Success"}}));
    const auto& calls = HapticsPlatform::Calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].Operation, "PlayPreset");
    EXPECT_EQ(calls[0].Outcome, "not initialised");
    EXPECT_EQ(calls[3].Operation, "SetHapticsEnabled");
    EXPECT_EQ(calls[3].Detail, "False");
    EXPECT_EQ(calls[4].Detail, "SoftImpact");
    EXPECT_EQ(calls[4].Outcome, "disabled");
    EXPECT_EQ(calls[7].Outcome, "no vibration");
}

TEST_F(HapticsPlatformTest, AClipPlaysItselfWhereClipsAreSupportedAndTheFallbackPresetElsewhere) {
    const auto clip = HapticClip::Create("Success", 0.3f);
    HapticsPlatform::Initialize();
    HapticsPlatform::SetFallbackPreset(HapticPreset::Success);
    HapticsPlatform::PlayClip(clip.get());
    HapticsPlatform::Configure({.SupportsClips = false});
    HapticsPlatform::PlayClip(clip.get());
    HapticsPlatform::Configure({.SupportsClips = true});
    HapticsPlatform::PlayClip(nullptr);  // no clip: the fallback too
    HapticsPlatform::SetFallbackPreset(HapticPreset::None);
    HapticsPlatform::PlayClip(nullptr);

    EXPECT_EQ(HapticsPlatform::Vibrations(),
              (Vibrations{{true, "Success"}, {false, "Success"}, {false, "Success"}}));
    EXPECT_EQ(HapticsPlatform::FallbackPreset(), HapticPreset::None);
    EXPECT_EQ(HapticsPlatform::Calls().back().Outcome, "fallback None: no vibration");
}

TEST_F(HapticsPlatformTest, EveryCallIsAppendedToTheRecordFileInTheDataDirectory) {
    TestSupport::TempFolder folder("haptics");
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    HapticsPlatform::Initialize();
    HapticsPlatform::PlayPreset(HapticPreset::HeavyImpact);
    HapticsPlatform::SetHapticsEnabled(false);

    std::ifstream            file(folder.Path() / HapticsPlatform::RecordFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    const auto played = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(played.at("operation"), "PlayPreset");
    EXPECT_EQ(played.at("detail"), "HeavyImpact");
    EXPECT_EQ(played.at("outcome"), "vibrated");
    EXPECT_TRUE(played.contains("atMs"));
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("detail"), "False");
}

TEST_F(HapticsPlatformTest, PresetNamesReadBackAndClipsKeepTheirNumbersInRange) {
    for (const HapticPreset preset :
         {HapticPreset::Selection, HapticPreset::Warning, HapticPreset::SoftImpact, HapticPreset::None}) {
        EXPECT_EQ(Sdk::Haptics::ParseHapticPreset(Sdk::Haptics::ToString(preset)), preset);
    }
    EXPECT_FALSE(Sdk::Haptics::ParseHapticPreset("rigidimpact").has_value());
    const auto clip = HapticClip::Create("Odd", -1.0f, 3.0f);
    EXPECT_EQ(clip->duration(), 0.0f);
    EXPECT_EQ(clip->intensity(), 1.0f);
}

}  // namespace
}  // namespace HapticsPlatformTests
