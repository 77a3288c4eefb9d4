/*
 * Drives an audio source by stepping the engine with chosen frame times, then checks whether it
 * plays, where its position stands and what the audio history recorded. The fixture supplies one
 * 0.5 second clip on a source named SoundManager, and the last test takes its source from scene
 * data instead. Frame times are sums of powers of two, so the expected positions come out without
 * rounding.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "tests/platform/engine/media/MediaFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class AudioSourceTest : public TestSupport::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        click = AudioClip::Create("ButtonClick", 0.5f);
        source = GameObject::Create("SoundManager")->AddComponent<AudioSource>();
        source->set_clip(click);
    }

    std::shared_ptr<AudioClip> click;
    AudioSource*               source = nullptr;
};

TEST_F(AudioSourceTest, AClipStopsByItselfAtItsEndWithItsTimeBackToZero) {
    source->Play();
    // Three steps reach 0.375 of the clip's 0.5 s; the fourth lands exactly on the end, which
    // already counts as finished.
    StepFrames(3, 0.125f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    StepFrames(1, 0.125f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, TimeRunsByThePitchOnRealTimeAndALoopWrapsRound) {
    source->set_pitch(2.0f);
    source->set_loop(true);
    Time::set_timeScale(0);  // a paused game does not hold the sound
    source->Play();
    Runtime::Step(0.125f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    // At pitch 2 this step adds 0.375 s, so 0.25 + 0.375 = 0.625, and the loop takes off the
    // clip's 0.5 to leave 0.125.
    Runtime::Step(0.1875f);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    EXPECT_TRUE(source->isPlaying());
    Time::set_timeScale(1);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    auto coin = AudioClip::Create("Coin", 0.375f);
    source->PlayOneShot(coin);
    Runtime::Step(0.125f);
    source->PlayOneShot(coin, 0.5f);
    // The second coin and the clip both start at 0.125 s, so they end at 0.5 s and 0.625 s; the
    // steps below pass those ends one after the other.
    source->Play();
    EXPECT_EQ(source->oneShotCount(), 2);
    Runtime::Step(0.125f);
    Runtime::Step(0.125f);  // the first one-shot has had its 0.375 s
    EXPECT_EQ(source->oneShotCount(), 1);
    Runtime::Step(0.125f);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying()) << "the clip goes on";
    Runtime::Step(0.25f);
    EXPECT_FALSE(source->isPlaying());

    const auto& played = AudioHistory::Entries();
    // Entries follow the order of the calls and stay after their sounds have ended. The size is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "Coin");
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_EQ(played[1].clip, "Coin");
    EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
    EXPECT_DOUBLE_EQ(played[1].time, 0.125);
    EXPECT_EQ(played[2].clip, "ButtonClick");
    EXPECT_FALSE(played[2].oneShot);
    EXPECT_EQ(played[2].source, "SoundManager");
    EXPECT_EQ(AudioHistory::Count("Coin"), 2u);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayStartsAgainFromTheTop) {
    source->Play();
    Runtime::Step(0.03125f);
    source->Pause();
    Runtime::Step(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.03125f);
    source->UnPause();
    Runtime::Step(0.0625f);
    EXPECT_FLOAT_EQ(source->time(), 0.09375f);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Only the two Play calls count as starts; Pause, UnPause and Stop add no entry.
    EXPECT_EQ(AudioHistory::TotalCount(), 2u);
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlayAndDisablingStopsIt) {
    source->Play();
    source->set_enabled(false);
    EXPECT_FALSE(source->isPlaying());

    LogCapture log;
    source->Play();
    source->PlayOneShot(click);
    EXPECT_FALSE(source->isPlaying());
    // Each refused call warns once and leaves the history at the one entry from the first Play.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source"));
    EXPECT_EQ(AudioHistory::TotalCount(), 1u);

    source->set_enabled(true);
    // The source is enabled again first, so the null clip is what the call reports, not the
    // disabled state.
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayOneShot was called with a null AudioClip."));
}

TEST_F(AudioSourceTest, ASourceFromASceneNamesItsClipAndPlaysOnAwake) {
    // The scene names the clip by its path below resources without the extension, while the
    // history uses the last part, DayMusic. No frame is stepped: playing has begun by the time the
    // load returns.
    WriteContent("resources/Audio/DayMusic.json", R"({"type": "AudioClip", "fields": {"length": 90}})");
    WriteContent("scenes/map.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": "Audio/DayMusic", "volume": 1.5, "loop": true}}]}]})");
    SceneManager::LoadSceneNow("map");
    auto* music = GameObject::Find("Music")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->clip()->length(), 90.0f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f) << "volume is clamped";
    EXPECT_EQ(AudioHistory::Count("DayMusic"), 1u);
}

}  // namespace
