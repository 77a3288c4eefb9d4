/*
 * Drives the sound manager and the stand-alone fade operations through the engine one frame at a
 * time and checks volumes, playback, mutes, logs and vibrations. The first fixture writes clips,
 * haptics and a scene as JSON content, loads that scene and then reads the manager back through
 * the scene's host. Time passes only when a test steps frames, so a ramp can be checked at a
 * chosen second. The on/off switches, the playback history and the vibration list are static state
 * shared between tests, and are therefore reset around each one. The second fixture runs fade
 * routines on a separate object and records a source's volume after each step.
 */
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/AudioSourceFactory.h"
#include "foundation/services/CrossFadeOperation.h"
#include "foundation/services/DuckingOperation.h"
#include "foundation/services/FadeInOperation.h"
#include "foundation/services/FadeOutOperation.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/Sound.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioClip.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/sdk/haptics/HapticsPlatform.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace SoundManagerTests {
namespace {

using QuorVella::Systems::Haptic::HapticSystem;
using Quorvella::Systems::Sound::SoundManager;
using Sdk::Haptics::HapticsPlatform;
using Json = nlohmann::json;

constexpr float Frame = 0.05f;  // seconds; a binary fraction, so clocks add up exactly

// Clip lengths of the test map's entries, in seconds.
struct Entry {
    const char* name;
    float       length;
    float       volume;
    bool        loop;
};
// The expected volumes in the tests derive from these numbers, so changing a volume or a length
// here means recomputing them. The music clips last 100 s, longer than the longest schedule run
// below (about 30 s), so a track never reaches its end in the middle of a check.
const std::vector<Entry> MusicEntries = {{"DayMusic", 100, 0.2f, true}, {"NightMusic", 100, 0.6f, true}};
const std::vector<Entry> SoundEntries = {
    {"ButtonClick", 0.5f, 1, false}, {"CancelButton", 0.5f, 0.8f, false}, {"Claim", 1, 0.5f, false}};

// Fixture for the tests that use the manager inside a loaded map. SetUp only prepares content; a
// test calls LoadMap itself, so it can first change the stored settings or the set of haptics.
class SoundManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        ResetSwitches();
        // The button tests expect vibrations, so the stored setting is put in a known state before
        // a map creates the haptic system.
        Engine::PlayerPrefs::SetInt(HapticSystem::VibrationPrefKey, 1);
        for (const auto* list : {&MusicEntries, &SoundEntries}) {
            for (const Entry& entry : *list) {
                // The path has to match what List writes: the scene's "Clips/Claim" corresponds to
                // the content file "resources/Clips/Claim.json".
                WriteContent(std::string("resources/Clips/") + entry.name + ".json",
                             Json{{"type", "AudioClip"}, {"fields", {{"length", entry.length}}}}.dump());
            }
        }
        WriteHaptic("Rigid", 5, 7);
        WriteHaptic("Soft", 6, 8);
    }

    // The statics are reset after the base has torn down, so that anything recorded or switched
    // during the teardown does not reach the next test either.
    void TearDown() override {
        TestSupport::EngineFixture::TearDown();
        ResetSwitches();
    }

    // Restores the class-wide state that outlives a scene. Tests also call it midway when they
    // load several maps, because a new manager does not turn the switches back on by itself.
    static void ResetSwitches() {
        SoundManager::IsMusicsActive = true;
        SoundManager::IsSoundsActive = true;
        HapticsPlatform::Reset();
        Engine::AudioHistory::Clear();
    }

    // Stores one haptic asset under the name that the scene's hapticRefs use, so "Rigid" is
    // referred to as "Haptics/Rigid".
    void WriteHaptic(const std::string& name, int type, int preset) {
        WriteContent("resources/Haptics/" + name + ".json",
                     Json{{"type", "HapticObject"},
                          {"fields", {{"HapticType", type}, {"PresetType", preset}, {"IsPreset", true}}}}
                         .dump());
    }

    // Turns the entry table into the serialized form of the manager's musicList or soundList.
    // Sources are not part of it; the manager creates those when it initialises.
    static Json List(const std::vector<Entry>& entries) {
        Json list = Json::array();
        for (const Entry& entry : entries) {
            list.push_back({{"name", entry.name},
                            {"clip", std::string("Clips/") + entry.name},
                            {"volume", entry.volume},
                            {"loop", entry.loop}});
        }
        return list;
    }

    // A map whose host holds the sound manager, then the haptic system (with these assets).
    void LoadMap(const std::vector<std::string>& haptics = {"Haptics/Rigid", "Haptics/Soft"},
                 const std::string&              name = "map01") {
        // The host's systemRefs point at its two children by object path and component type, so
        // renaming an object here means changing its ref as well. The haptics argument ends up in
        // hapticRefs, which lets a test leave an asset out.
        Json scene = {
            {"objects",
             {{{"name", "Host"},
               {"components",
                {{{"type", "GameManager"},
                  {"fields",
                   {{"systemRefs",
                     {Json{{"ref", "Host/Sound"}, {"component", "SoundManager"}},
                      Json{{"ref", "Host/Haptic"}, {"component", "HapticSystem"}}}}}}}}},
               {"children",
                {{{"name", "Sound"},
                  {"components",
                   {{{"type", "SoundManager"},
                     {"fields", {{"musicList", List(MusicEntries)}, {"soundList", List(SoundEntries)}}}}}}},
                 {{"name", "Haptic"},
                  {"components", {{{"type", "HapticSystem"}, {"fields", {{"hapticRefs", haptics}}}}}}}}}}}}};
        // The scene file must be written before the load. Calling LoadMap again replaces the
        // current scene, so manager and source pointers taken earlier must not be used afterwards.
        WriteContent("scenes/" + name + ".json", scene.dump());
        Engine::SceneManager::LoadSceneNow(name);
    }

    // Looks the manager up afresh through the host on each call, so it follows a scene change. It
    // gives null when there is no host; the Music and Sfx helpers dereference the result and so
    // need a loaded map.
    static SoundManager* Manager() {
        const General::GameManager* const host = General::GameManager::Instance();
        return host != nullptr ? host->GetSystem<SoundManager>() : nullptr;
    }

    // Searches one list by name and returns the source of the first match, or null when the name
    // is absent. The list is taken by non-const reference because the tests go on to change the
    // source they get.
    static Engine::AudioSource* Source(std::vector<SoundManager::Sound>& list, const std::string& name) {
        for (SoundManager::Sound& entry : list) {
            if (entry.name == name) {
                return entry.source.Get();
            }
        }
        return nullptr;
    }
    static Engine::AudioSource* Music(const std::string& name) { return Source(Manager()->musicList, name); }
    static Engine::AudioSource* Sfx(const std::string& name) { return Source(Manager()->soundList, name); }

    // Rounds to the nearest whole number of frames, since the float quotient can land just below
    // an integer: 0.9 s at 0.05 s a frame must give 18 steps, where truncation could give 17.
    static void RunSeconds(float seconds) {
        StepFrames(static_cast<int>(std::lround(seconds / Frame)), Frame);
    }

    static std::vector<std::string> VibrationNames() {
        std::vector<std::string> names;
        for (const auto& vibration : HapticsPlatform::Vibrations()) {
            names.push_back(vibration.Name);
        }
        return names;
    }
};

// Loading the map is enough to initialise the manager through its host. Two music and three sound
// entries give five audio sources, all on the manager's own object, and none of them starts
// playing.
TEST_F(SoundManagerTest, EveryEntryGetsItsOwnQuietSourceOnTheManagersObject) {
    LoadMap();
    SoundManager* const manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->gameObject()->GetComponents<Engine::AudioSource>().size(), 5u);
    for (const auto& [list, entries] :
         {std::pair{&manager->musicList, &MusicEntries}, std::pair{&manager->soundList, &SoundEntries}}) {
        for (const Entry& entry : *entries) {
            SCOPED_TRACE(entry.name);
            const Engine::AudioSource* const source = Source(*list, entry.name);
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->gameObject(), manager->gameObject());
            EXPECT_EQ(source->clip()->name(), entry.name);
            EXPECT_EQ(source->volume(), entry.volume);
            EXPECT_EQ(source->loop(), entry.loop);
            EXPECT_FALSE(source->isPlaying());
            EXPECT_FALSE(source->mute());
        }
    }
    EXPECT_EQ(manager->SystemName(), "Quorvella::Systems::Sound::SoundManager");
    // Re-enabling the object starts nothing.
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    EXPECT_EQ(Engine::AudioHistory::TotalCount(), 0u);
}

// Uses a manager on a loose object, so nothing but the two explicit calls initialises it. The
// second call must neither add another source nor reach the listener, whose slot is already empty
// after the first.
TEST_F(SoundManagerTest, InitialisationRunsOnceAndTellsItsListenerOnce) {
    Engine::GameObject* const object = Engine::GameObject::Create("Loose");
    SoundManager* const       manager = object->AddComponent<SoundManager>();
    SoundManager::Sound       beep;
    beep.name = "Beep";
    beep.clip = Engine::AudioClip::Create("Beep", 0.2f);
    // The entry has to be in the list before InitializeSystem, which is when the entries get their
    // sources.
    manager->soundList.push_back(beep);
    int told = 0;
    manager->OnInitializeComplete() = [&told](QuorVella::ISceneSystem*) { ++told; };
    manager->InitializeSystem();
    manager->InitializeSystem();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(manager->OnInitializeComplete());
    EXPECT_EQ(object->GetComponents<Engine::AudioSource>().size(), 1u);
    // Without a host there is no haptic system: sounds still play.
    manager->PlaySound("Beep", 0.05f);
    EXPECT_EQ(Engine::AudioHistory::Count("Beep"), 1u);
}

// Covers when PlaySound leaves a source alone: while it plays, or while it is held at a position
// above zero but below the cooldown. With a cooldown of 0.05 s, a hold at 0.03 s blocks the
// restart, while 0.05 s itself already allows it. A stopped source is at 0 and restarts, although
// 0 is below the cooldown too.
TEST_F(SoundManagerTest, ASoundIsNotRestartedWhilePlayingNorWhenHeldWithinItsCooldown) {
    LoadMap();
    struct Case {
        const char*                               label;
        std::function<void(Engine::AudioSource*)> prepare;
        bool                                      restarts;
    };
    const std::vector<Case> cases = {
        {"playing", [](Engine::AudioSource* s) { s->Play(); }, false},
        {"held at 0.03 s",
         [](Engine::AudioSource* s) {
             s->Play();
             s->Pause();
             s->set_time(0.03f);
         },
         false},
        {"held at 0.05 s",
         [](Engine::AudioSource* s) {
             s->Play();
             s->Pause();
             s->set_time(0.05f);
         },
         true},
        {"held at 0.07 s",
         [](Engine::AudioSource* s) {
             s->Play();
             s->Pause();
             s->set_time(0.07f);
         },
         true},
        {"stopped, at 0",
         [](Engine::AudioSource* s) {
             s->Play();
             s->Stop();
         },
         true},
    };
    Engine::AudioSource* const claim = Sfx("Claim");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one source, so the state left by the previous case is cleared first.
        claim->Stop();
        c.prepare(claim);
        // The preparation calls Play itself, which the history records. Clearing it here leaves
        // only what PlaySound starts to be counted.
        Engine::AudioHistory::Clear();
        Manager()->PlaySound("Claim", 0.05f);
        EXPECT_EQ(Engine::AudioHistory::Count("Claim"), c.restarts ? 1u : 0u);
        if (c.restarts) {
            EXPECT_TRUE(claim->isPlaying());
            EXPECT_EQ(claim->time(), 0.0f) << "played from the start";
        }
    }
}

// The vibration is tied to the request, not to the playback. The clicks ask for one with sounds
// off, and again when the sound is refused because it is still playing. Claim is not a button and
// adds none.
TEST_F(SoundManagerTest, ButtonsVibrateEvenWithSoundsOffAndEachAskAgainWhileTheirSoundPlays) {
    LoadMap();
    SoundManager* const manager = Manager();
    manager->SetSounds(false);
    manager->PlaySound("ButtonClick", 0.05f);
    EXPECT_EQ(Engine::AudioHistory::TotalCount(), 0u);
    EXPECT_EQ(VibrationNames(), std::vector<std::string>{"RigidImpact"});

    manager->SetSounds(true);
    manager->PlaySound("ButtonClick", 0.05f);
    // One frame moves the 0.5 s click to about 0.05 s, so it is still playing when the second
    // click comes.
    StepFrames(1, Frame);
    manager->PlaySound("ButtonClick", 0.05f);
    manager->PlaySound("CancelButton", 0.05f);
    manager->PlaySound("Claim", 0.05f);
    EXPECT_EQ(Engine::AudioHistory::Count("ButtonClick"), 1u) << "no second sound while it plays";
    // The list still holds the vibration from the click made with sounds off: three rigid ones for
    // the three clicks, then a soft one for the cancel button.
    EXPECT_EQ(VibrationNames(),
              (std::vector<std::string>{"RigidImpact", "RigidImpact", "RigidImpact", "SoftImpact"}));

    Engine::LogCapture log;
    manager->PlaySound("Nope", 0.05f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Sound: Nope not found!"));
}

// A failed haptic lookup is logged as an error but must not keep the sound from starting.
TEST_F(SoundManagerTest, AButtonWhoseHapticIsMissingStillPlaysItsSound) {
    LoadMap({"Haptics/Soft"});
    Engine::LogCapture log;
    Manager()->PlaySound("ButtonClick", 0.05f);
    EXPECT_EQ(Engine::AudioHistory::Count("ButtonClick"), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "could not play the Rigid haptic of 'ButtonClick'"));
    EXPECT_TRUE(HapticsPlatform::Vibrations().empty());
}

// Follows the overlapping delays and ramps of a whole day and the night after it on one running
// clock. The comparisons depend on the total time stepped so far, so changing one RunSeconds
// shifts the checks after it.
TEST_F(SoundManagerTest, TheDayAndNightScheduleFadesTheTwoTracksInAndOut) {
    LoadMap();
    SoundManager* const manager = Manager();
    // The start of a day, as the day-night cycle asks.
    manager->StopMusic("NightMusic", 0, true, 0.6f, 0, 2);
    // As used here, the arguments after the name are a delay in milliseconds, whether to ramp, the
    // start and end volumes and the ramp's length in seconds. The volume change below takes no
    // start volume; it goes from 0.2 up to 0.3 over 15 s once its 9 s delay is over.
    manager->PlayMusic("DayMusic", 1000, true, 0, 0.2f, 5);
    manager->ChangeOfPlayingMusicVolume("DayMusic", 9000, 0.3f, 15);
    Engine::AudioSource* const day = Music("DayMusic");
    Engine::AudioSource* const night = Music("NightMusic");

    RunSeconds(0.9f);
    EXPECT_FALSE(day->isPlaying()) << "waits a second of real time";
    EXPECT_FALSE(night->isPlaying());
    // After 0.9 s of the 2 s ramp from 0.6 to 0, the volume is 0.6 * (1 - 0.45) = 0.33.
    EXPECT_NEAR(night->volume(), 0.33f, 0.011f) << "its ramp runs on, on a track that is not playing";
    RunSeconds(0.2f);
    EXPECT_TRUE(day->isPlaying());
    RunSeconds(2.4f);  // 2.5 s into the 5 s fade-in
    EXPECT_NEAR(day->volume(), 0.1f, 0.011f);
    EXPECT_EQ(night->volume(), 0.0f);
    RunSeconds(3.0f);
    EXPECT_EQ(day->volume(), 0.2f);
    RunSeconds(3.0f + 7.5f);  // second 9, then halfway up to 0.3
    // The clock is now at 17 s, which is 8 s into the 15 s change: 0.2 + 0.1 * 8 / 15 is about
    // 0.253, inside the tolerance around 0.25.
    EXPECT_NEAR(day->volume(), 0.25f, 0.004f);
    RunSeconds(8.0f);
    EXPECT_EQ(day->volume(), 0.3f);

    // The start of a night.
    manager->StopMusic("DayMusic", 1000, true, 0.3f, 0, 2);
    // The 3 s delay matches the end of the day track's fade, which waits 1 s and lasts 2 s, so the
    // night track starts when the day track has stopped.
    manager->PlayMusic("NightMusic", 3000, true, 0, 0.6f, 2);
    RunSeconds(3.2f);
    EXPECT_FALSE(day->isPlaying()) << "faded out over 2 s from second 1, then stopped";
    EXPECT_EQ(day->volume(), 0.0f);
    EXPECT_TRUE(night->isPlaying());
    RunSeconds(2.0f);
    EXPECT_EQ(night->volume(), 0.6f);
}

// Checks both ends of a ramp. Dividing the elapsed time by a length of zero would give NaN, so
// such a ramp must go straight to its target, and it does so inside the call, before a frame is
// stepped.
TEST_F(SoundManagerTest, ARampEndsExactlyAtItsTargetAndAZeroLengthRampEndsAtOnce) {
    LoadMap();
    SoundManager* const        manager = Manager();
    Engine::AudioSource* const day = Music("DayMusic");
    manager->PlayMusic("DayMusic", 0, true, 0.5f, 0.8f, 0);
    EXPECT_TRUE(day->isPlaying());
    EXPECT_FALSE(std::isnan(day->volume()));
    EXPECT_EQ(day->volume(), 0.8f);

    manager->StopMusic("DayMusic", 0, true, 0.7f, 0.1f, 0.5f);
    RunSeconds(0.45f);
    EXPECT_TRUE(day->isPlaying()) << "ends only once elapsed exceeds the ramp's time";
    // At 0.45 s of 0.5 s the ramp is nine tenths done: 0.7 - 0.6 * 0.9 = 0.16.
    EXPECT_NEAR(day->volume(), 0.16f, 0.001f);
    // Two frames are needed because the ramp ends only when the elapsed time is greater than 0.5
    // s; the first frame merely brings it to about 0.5 s.
    StepFrames(2, Frame);
    EXPECT_FALSE(day->isPlaying());
    EXPECT_EQ(day->volume(), 0.1f);

    manager->PlayMusic("DayMusic", 0, false, 0, 0, 0);
    manager->StopMusic("DayMusic", 0, true, 0.9f, 0.2f, 0);
    EXPECT_FALSE(day->isPlaying());
    EXPECT_EQ(day->volume(), 0.2f);
}

// The music switch is read when a request is made, not when its delay runs out. A request made
// while music is off is dropped for good, even if music comes back on before the delay would have
// ended.
TEST_F(SoundManagerTest, MusicAskedWhileOffStaysSoEvenWhenSwitchedOnDuringTheDelay) {
    LoadMap();
    SoundManager* const        manager = Manager();
    Engine::AudioSource* const night = Music("NightMusic");
    manager->PlayMusic("NightMusic", 0, false, 0, 0, 0);
    manager->SetMusics(false);
    EXPECT_TRUE(night->mute());
    manager->StopMusic("NightMusic", 0, false, 0, 0, 0);
    EXPECT_TRUE(night->isPlaying()) << "a stop asked while music is off leaves it playing, muted";

    manager->PlayMusic("DayMusic", 500, false, 0, 0, 0);
    manager->SetMusics(true);
    EXPECT_FALSE(night->mute());
    RunSeconds(1);
    EXPECT_FALSE(Music("DayMusic")->isPlaying());
}

// The name and the playing state are looked up after the delay, so both notes appear only once 200
// ms have passed. The track that is not playing keeps its volume of 0.2, and nothing is queued for
// when it starts.
TEST_F(SoundManagerTest, ChangingTheVolumeOfMusicThatIsNotPlayingOnlyNotesIt) {
    LoadMap();
    Engine::LogCapture log;
    Manager()->ChangeOfPlayingMusicVolume("DayMusic", 200, 0.9f, 1);
    Manager()->PlayMusic("Nope", 200, false, 0, 0, 0);
    EXPECT_EQ(log.Entries().size(), 0u) << "nothing before the delay";
    RunSeconds(0.5f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "DayMusic doesntPlaying"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Doesn't found Nope"));
    EXPECT_EQ(Music("DayMusic")->volume(), 0.2f);
}

// A delayed call or a running ramp can outlive the manager and its sources. Each must notice that
// when it resumes and end quietly, with no playback, warning, error or exception.
TEST_F(SoundManagerTest, DelayedOperationsAndRampsWhoseSceneIsGoneDoNothing) {
    LoadMap();
    SoundManager* const manager = Manager();
    manager->PlayMusic("NightMusic", 0, true, 0, 0.6f, 2);  // a ramp under way
    manager->PlayMusic("DayMusic", 1000, true, 0, 0.2f, 5);
    manager->StopMusic("NightMusic", 1000, true, 0.6f, 0, 2);
    manager->ChangeOfPlayingMusicVolume("DayMusic", 1500, 0.3f, 1);
    StepFrames(2, Frame);

    WriteContent("scenes/empty.json", R"({"objects": []})");
    Engine::SceneManager::LoadSceneNow("empty");
    // The night track's start before the scene change is already in the history, so it is cleared
    // to count only what happens afterwards. The 3 s that follow outlast the longest delay, 1.5 s,
    // and the ramp under way.
    Engine::AudioHistory::Clear();
    Engine::LogCapture log;
    RunSeconds(3);
    EXPECT_EQ(Engine::AudioHistory::TotalCount(), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception) +
                  log.Count(Engine::LogLevel::Warning),
              0u);
}

// Switching sounds off mutes the sources without stopping them. Pausing still works in that state,
// but a resume is ignored and not remembered: after switching on, the sound stays held until
// ResumeSound is called again.
TEST_F(SoundManagerTest, SwitchingSoundsOffMutesThemAndHoldsResumeButNotPause) {
    LoadMap();
    SoundManager* const        manager = Manager();
    Engine::AudioSource* const claim = Sfx("Claim");
    manager->PlaySound("Claim", 0.05f);
    manager->SetSounds(false);
    for (const SoundManager::Sound& entry : manager->soundList) {
        EXPECT_TRUE(entry.source->mute()) << entry.name;
    }
    EXPECT_FALSE(Music("DayMusic")->mute());
    manager->PauseSound("Claim");
    EXPECT_FALSE(claim->isPlaying());
    manager->ResumeSound("Claim");
    EXPECT_FALSE(claim->isPlaying()) << "resume waits for sounds to be on";

    manager->SetSounds(true);
    EXPECT_FALSE(claim->mute());
    manager->ResumeSound("Claim");
    EXPECT_TRUE(claim->isPlaying());

    // The switches are class-wide: the next map's manager finds them as they were left.
    manager->SetMusics(false);
    LoadMap({"Haptics/Rigid", "Haptics/Soft"}, "map02");
    EXPECT_FALSE(SoundManager::IsMusicsActive);
    EXPECT_TRUE(SoundManager::IsSoundsActive);
}

// A missing setting leaves its list on, 1 means on and 0 means off. The stored 5 shows that not
// just any non-zero value counts as on. The mute flags must agree with the switches as soon as the
// map is loaded.
TEST_F(SoundManagerTest, TheStoredSettingsSwitchAListOffAtInitialisation) {
    struct Case {
        std::optional<int> music;
        std::optional<int> sound;
        bool               musicOn;
        bool               soundOn;
    };
    const std::vector<Case> cases = {{std::nullopt, std::nullopt, true, true},
                                     {0, 1, false, true},
                                     {1, 0, true, false},
                                     {5, std::nullopt, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "music " << c.music.value_or(-1) << ", sound " << c.sound.value_or(-1));
        // The previous case may have left a switch off, and a missing setting would not turn it on
        // again, so each case starts with both on.
        ResetSwitches();
        for (const auto& [key, value] : {std::pair{SoundManager::MusicPrefKey, c.music},
                                         std::pair{SoundManager::SoundPrefKey, c.sound}}) {
            // Preferences persist between cases, so an absent value has to be made absent by
            // deleting the key.
            Engine::PlayerPrefs::DeleteKey(key);
            if (value) {
                Engine::PlayerPrefs::SetInt(key, *value);
            }
        }
        LoadMap();
        EXPECT_EQ(SoundManager::IsMusicsActive, c.musicOn);
        EXPECT_EQ(SoundManager::IsSoundsActive, c.soundOn);
        EXPECT_EQ(Music("DayMusic")->mute(), !c.musicOn);
        EXPECT_EQ(Sfx("Claim")->mute(), !c.soundOn);
    }
}

// The first name is the track coming in, the second the one going out. The incoming track rises
// from 0 to its own volume; the outgoing one falls to 0, stops and then gets its old volume back,
// so that a later plain play is not silent.
TEST_F(SoundManagerTest, ACrossFadeSwapsTheTracksAndPutsTheirVolumesBack) {
    LoadMap();
    SoundManager* const        manager = Manager();
    Engine::AudioSource* const day = Music("DayMusic");
    Engine::AudioSource* const night = Music("NightMusic");
    manager->PlayMusic("DayMusic", 0, false, 0, 0, 0);
    manager->CrossFadeMusic("NightMusic", "DayMusic", 1);
    EXPECT_TRUE(night->isPlaying());
    EXPECT_EQ(night->volume(), 0.0f);
    RunSeconds(0.5f);
    // Halfway through the 1 s fade, the night track is at half of 0.6 and the day track at half of
    // 0.2. The latter also shows that the zero volumes given to PlayMusic are ignored when it is
    // told not to ramp.
    EXPECT_NEAR(night->volume(), 0.3f, 0.001f);
    EXPECT_NEAR(day->volume(), 0.1f, 0.001f);
    RunSeconds(0.55f);
    EXPECT_FALSE(day->isPlaying());
    EXPECT_EQ(day->volume(), 0.2f);
    EXPECT_TRUE(night->isPlaying());
    EXPECT_EQ(night->volume(), 0.6f);

    // No length: done on the first step.
    manager->PlaySound("ButtonClick", 0.05f);
    manager->CrossFadeSound("Claim", "ButtonClick", 0);
    EXPECT_FALSE(Sfx("ButtonClick")->isPlaying());
    EXPECT_TRUE(Sfx("Claim")->isPlaying());
    EXPECT_EQ(Sfx("Claim")->volume(), 0.5f);
}

// An unknown name produces a warning and no other effect. For a cross-fade, one missing side is
// enough to refuse the whole request, so DayMusic is not started when its partner cannot be found.
TEST_F(SoundManagerTest, AMissingNameIsLoggedAndChangesNothing) {
    LoadMap();
    SoundManager* const manager = Manager();
    struct Case {
        std::function<void()> call;
        const char*           warning;
    };
    const std::vector<Case> cases = {
        {[manager] { manager->PauseMusic("X"); }, "Music: X not found!"},
        {[manager] { manager->ResumeMusic("X"); }, "Music: X not found!"},
        {[manager] { manager->SetMusicVolume("X", 1); }, "Music: X not found!"},
        {[manager] { manager->PauseSound("X"); }, "Sound: X not found!"},
        {[manager] { manager->ResumeSound("X"); }, "Sound: X not found!"},
        {[manager] { manager->StopSound("X"); }, "Sound: X not found!"},
        {[manager] { manager->SetSoundVolume("X", 1); }, "Sound: X not found!"},
        {[manager] { manager->CrossFadeMusic("DayMusic", "X", 1); },
         "CrossFadeMusic: One or both musics 'DayMusic' and 'X' not found!"},
        {[manager] { manager->CrossFadeSound("X", "Claim", 1); },
         "CrossFadeSound: One or both sounds 'X' and 'Claim' not found!"},
        // Music lists are not searched for sounds, nor the other way round.
        {[manager] { manager->PauseSound("DayMusic"); }, "Sound: DayMusic not found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        Engine::LogCapture log;
        c.call();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning));
    }
    EXPECT_EQ(Engine::AudioHistory::TotalCount(), 0u);
    EXPECT_FALSE(Music("DayMusic")->isPlaying());
}

// Exercises the direct operations with no frame stepped, so their effect must be visible when the
// call returns. The music and sound variants must not touch each other's list: StopAllSounds
// leaves the day track playing.
TEST_F(SoundManagerTest, TheOtherOperationsActOnTheNamedSourceAtOnce) {
    LoadMap();
    SoundManager* const manager = Manager();
    manager->PlayMusic("DayMusic", 0, false, 0, 0, 0);
    manager->PlayMusic("NightMusic", 0, false, 0, 0, 0);
    manager->PlaySound("Claim", 0.05f);
    manager->SetMusicVolume("DayMusic", 0.9f);
    manager->SetSoundVolume("Claim", 0.4f);
    EXPECT_EQ(Music("DayMusic")->volume(), 0.9f);
    EXPECT_EQ(Sfx("Claim")->volume(), 0.4f);
    manager->PauseMusic("DayMusic");
    EXPECT_FALSE(Music("DayMusic")->isPlaying());
    manager->ResumeMusic("DayMusic");
    EXPECT_TRUE(Music("DayMusic")->isPlaying());
    manager->MuteAllMusic();
    EXPECT_TRUE(Music("NightMusic")->mute());
    EXPECT_FALSE(Sfx("Claim")->mute());
    manager->UnmuteAllMusic();
    manager->MuteAllSounds();
    EXPECT_FALSE(Music("NightMusic")->mute());
    EXPECT_TRUE(Sfx("Claim")->mute());
    manager->UnmuteAllSounds();
    EXPECT_FALSE(Sfx("Claim")->mute());
    EXPECT_TRUE(SoundManager::IsSoundsActive) << "muting leaves the switches alone";

    manager->StopSound("Claim");
    EXPECT_FALSE(Sfx("Claim")->isPlaying());
    manager->StopAllSounds();
    EXPECT_TRUE(Music("DayMusic")->isPlaying());
    manager->StopAllMusic();
    EXPECT_FALSE(Music("DayMusic")->isPlaying());
    EXPECT_FALSE(Music("NightMusic")->isPlaying());
}

// Runs against the real content instead of the generated map, to catch a sound name used in the
// game that is absent from the prefab. A new name requested by the game belongs in this list too.
TEST_F(SoundManagerTest, TheShippedManagerHoldsEveryNameTheGameAsksFor) {
    Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
    const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("Systems/SoundManager");
    ASSERT_NE(prefab, nullptr);
    SoundManager* const manager = Engine::Instantiate(*prefab)->GetComponent<SoundManager>();
    ASSERT_NE(manager, nullptr);
    // The prefab is instantiated without a host, so the manager has to be initialised by hand
    // before its entries have sources.
    manager->InitializeSystem();

    const std::vector<std::string> sounds = {
        "ButtonClick",  "CancelButton", "ComingPopUps",    "Claim",         "WindMiddle",
        "Reward",       "DeviceOpen",   "CollectResource", "UpgradeDevice", "UIObjectBorn",
        "LevelUpPopUp", "EndOfDay",     "DeviceRepair",    "DeviceBroken",  "CollectJeton",
        "ChipRain",     "StarHit",      "SpecialOffers",   "Slap",          "SellJeton",
        "Loading",      "GatchaSpin",   "GatchaBallSpawn", "CountPop",      "BoosterPuff",
        "BadGuy"};
    Engine::LogCapture log;
    for (const std::string& name : sounds) {
        manager->PlaySound(name, 0.05f);
        EXPECT_EQ(Engine::AudioHistory::Count(name), 1u) << name;
    }
    for (const std::string name : {"DayMusic", "NightMusic"}) {
        manager->PlayMusic(name, 0, false, 0, 0, 0);
        EXPECT_EQ(Engine::AudioHistory::Count(name), 1u) << name;
        EXPECT_TRUE(Source(manager->musicList, name)->loop()) << name;
    }
    // A name that is not found would be logged as a warning, so an empty count confirms the
    // lookups as a group.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

// ---- The stand-alone fades ----

namespace Ops = QuorVella::Scripts::Core::Sound;

constexpr float OpFrame = 0.125f;  // exact in binary, so the operations' sums of deltas are too

// Fixture for the fade operations without a manager. The routines run on a third object, so
// neither of the two faded sources hosts them, and one can be destroyed while its fade is still
// running.
class SoundOperationsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        Engine::AudioHistory::Clear();
        _runner = Engine::GameObject::Create("Runner")->AddComponent<Engine::AudioSource>();
        _a = MakeSource("A", 1.0f);
        _b = MakeSource("B", 0.2f);
        // The first step reads this frame's delta.
        StepFrames(1, OpFrame);
    }

    // Builds the source through the factory under test, on an object of its own. The 100 s looping
    // clip keeps playback from ending by itself, so a stopped source means that the operation
    // stopped it.
    static Engine::AudioSource* MakeSource(const std::string& name, float volume) {
        Ops::Sound record{name, Engine::AudioClip::Create(name, 100), volume, 1, true};
        return Ops::AudioSourceFactory::CreateAudioSource(Engine::GameObject::Create(name), record);
    }

    // Starts the routine on the runner and notes `source`'s volume after its first step and
    // after each frame until it ends (at most `frames`).
    std::vector<float> Volumes(Engine::Routine routine, const Engine::AudioSource* source, int frames = 40) {
        std::vector<float>      volumes;
        // Starting the coroutine runs it up to its first suspension, so the first volume is taken
        // before a frame is stepped. An operation of n frames thus yields n + 1 values.
        const Engine::Coroutine run = _runner->StartCoroutine(std::move(routine));
        volumes.push_back(source->volume());
        // The frame limit keeps an operation that never ends from hanging the test; the
        // expectation after the loop reports it instead.
        for (int i = 0; i < frames && run.IsRunning(); ++i) {
            StepFrames(1, OpFrame);
            volumes.push_back(source->volume());
        }
        EXPECT_FALSE(run.IsRunning()) << "the operation did not end";
        return volumes;
    }

    Engine::AudioSource* _runner = nullptr;  // hosts the routines
    Engine::AudioSource* _a = nullptr;
    Engine::AudioSource* _b = nullptr;
};

TEST_F(SoundOperationsTest, TheFactoryCopiesTheRecordOntoANewSource) {
    EXPECT_EQ(_b->clip()->name(), "B");
    EXPECT_EQ(_b->volume(), 0.2f);
    EXPECT_TRUE(_b->loop());
    EXPECT_FALSE(_b->isPlaying());
    EXPECT_THROW(Ops::AudioSourceFactory::CreateAudioSource(nullptr, {}), Engine::ArgumentNullException);
}

// A 0.5 s fade at 0.125 s a frame takes four frames and gives five volumes in steps of a quarter.
// The fade-in climbs to the volume the source had when it began, 0.8, and the fade-out falls from
// there to 0 and stops the source.
TEST_F(SoundOperationsTest, FadesStepOnTheSumOfFrameDeltasFromZero) {
    _a->set_volume(0.8f);
    Ops::FadeInOperation fadeIn;
    EXPECT_EQ(Volumes(fadeIn.Execute(_a, 0.5f), _a), (std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_FALSE(_a->isPlaying()) << "a fade-in does not start playback";

    _a->Play();
    Ops::FadeOutOperation fadeOut;
    EXPECT_EQ(Volumes(fadeOut.Execute(_a, 0.5f), _a), (std::vector<float>{0.8f, 0.6f, 0.4f, 0.2f, 0.0f}));
    EXPECT_FALSE(_a->isPlaying());
}

// The operation keeps the incoming source and its target, while Execute receives the outgoing one.
// Unlike the manager's cross-fade, the incoming source starts from its current volume rather than
// from 0.
TEST_F(SoundOperationsTest, ACrossFadePlaysTheStoredSourceUpToItsTargetAndRestoresTheOther) {
    _a->Play();
    Ops::CrossFadeOperation crossFade(_b, 0.6f);
    Engine::Routine         routine = crossFade.Execute(_a, 0.5f);
    std::vector<float>      inVolumes;
    const Engine::Coroutine run = _runner->StartCoroutine(std::move(routine));
    EXPECT_TRUE(_b->isPlaying());
    std::vector<float> outVolumes = {_a->volume()};
    inVolumes.push_back(_b->volume());
    while (run.IsRunning() && outVolumes.size() < 20) {
        StepFrames(1, OpFrame);
        outVolumes.push_back(_a->volume());
        inVolumes.push_back(_b->volume());
    }
    // The last value is 1.0 and not 0 because the final step stops the outgoing source and
    // restores its volume within the same frame.
    EXPECT_EQ(outVolumes, (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 1.0f}));
    ASSERT_EQ(inVolumes.size(), 5u);
    // A quarter of the way from 0.2 to 0.6 is 0.3, and three quarters is 0.5.
    EXPECT_NEAR(inVolumes[1], 0.3f, 1e-6);
    EXPECT_NEAR(inVolumes[3], 0.5f, 1e-6);
    EXPECT_EQ(inVolumes[4], 0.6f);
    EXPECT_FALSE(_a->isPlaying());
}

// The ducked source goes from 1.0 to 0.2 in two frames, passing 0.6 halfway, and later returns the
// same way.
TEST_F(SoundOperationsTest, DuckingLowersHoldsAndRestores) {
    Ops::DuckingOperation    ducking(_b, 0.2f);
    const std::vector<float> volumes = Volumes(ducking.Execute(_a, 0.25f), _a);
    // With at least six values, the third from the end is a different sample from the third from
    // the start, so finding 0.2 in both places shows that the low volume was held. The exact
    // number of held frames is left open.
    ASSERT_GE(volumes.size(), 6u);
    EXPECT_EQ(volumes[0], 1.0f);
    EXPECT_NEAR(volumes[1], 0.6f, 1e-6);
    EXPECT_EQ(volumes[2], 0.2f);
    EXPECT_EQ(volumes.back(), 1.0f);
    // Held for the duration, then back up through the same steps.
    EXPECT_NEAR(volumes[volumes.size() - 2], 0.6f, 1e-6);
    EXPECT_EQ(volumes[volumes.size() - 3], 0.2f);
    EXPECT_EQ(ducking.duckingSource(), _b);
    EXPECT_EQ(_b->volume(), 0.2f) << "the ducking source is not touched";
}

// With a length of zero, or a negative one as in the cross-fade case, an operation must finish
// inside StartCoroutine. The volumes expected are those that a full run would end with, including
// the ones put back by the cross-fade and the ducking.
TEST_F(SoundOperationsTest, OperationsOfNoLengthEndOnTheirFirstStepWithTheirFinalVolumes) {
    struct Case {
        const char*                      label;
        std::function<Engine::Routine()> start;
        float                            aAfter;
        float                            bAfter;
        bool                             aPlaying;
    };
    Ops::FadeInOperation    fadeIn;
    Ops::FadeOutOperation   fadeOut;
    Ops::CrossFadeOperation crossFade(_b, 0.7f);
    Ops::DuckingOperation   ducking(_b, 0.1f);
    const std::vector<Case> cases = {
        {"fade-in", [&] { return fadeIn.Execute(_a, 0); }, 1.0f, 0.2f, true},
        {"fade-out", [&] { return fadeOut.Execute(_a, 0); }, 0.0f, 0.2f, false},
        {"cross-fade", [&] { return crossFade.Execute(_a, -1); }, 1.0f, 0.7f, false},
        {"ducking", [&] { return ducking.Execute(_a, 0); }, 1.0f, 0.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case changes the shared sources: the fade-out leaves the first silent and stopped,
        // and the cross-fade leaves the second at 0.7. Both are reset before the routine is
        // created.
        _a->set_volume(1.0f);
        _b->set_volume(0.2f);
        _a->Play();
        const Engine::Coroutine run = _runner->StartCoroutine(c.start());
        EXPECT_FALSE(run.IsRunning());
        EXPECT_EQ(_a->volume(), c.aAfter);
        EXPECT_EQ(_b->volume(), c.bAfter);
        EXPECT_EQ(_a->isPlaying(), c.aPlaying);
    }
}

// The fade would need eight frames to finish, so having ended after two shows that it stopped
// because its source was gone. The runner still exists, so the end does not come from losing the
// routine's host.
TEST_F(SoundOperationsTest, ASourceDestroyedDuringAFadeEndsIt) {
    Ops::FadeOutOperation   fadeOut;
    const Engine::Coroutine run = _runner->StartCoroutine(fadeOut.Execute(_a, 1));
    Engine::Destroy(_a->gameObject());
    StepFrames(2, OpFrame);
    EXPECT_FALSE(run.IsRunning());
}

}  // namespace
}  // namespace SoundManagerTests
