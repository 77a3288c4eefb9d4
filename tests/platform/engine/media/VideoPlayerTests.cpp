/*
 * Follows a video player through preparing, playing, looping, stopping and failing, checking its
 * position and the order of its events. The fixture subscribes to the events and notes each with
 * the frame it arrived in, so a test can compare a whole run with one list. Preparing uses up a
 * frame before the position moves, and the expected times and frame numbers allow for it.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/video/VideoPlayer.h"
#include "tests/platform/engine/media/MediaFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class VideoPlayerTest : public TestSupport::MediaFixture {
protected:
    // A splash video that waits to be prepared, recording the frames its events arrive in.
    void SetUp() override {
        MediaFixture::SetUp();
        GameObject* object = GameObject::Create("Splash");
        // Inactive until the end of this method, so that playOnAwake is already off and the
        // listeners are attached when the object comes alive.
        object->SetActive(false);
        player = object->AddComponent<VideoPlayer>();
        player->set_playOnAwake(false);
        player->set_clip(VideoClip::Create("Intro", 0.5));
        player->prepareCompleted.Subscribe([this](VideoPlayer* p) { Note("prepared", p); });
        player->started.Subscribe([this](VideoPlayer* p) { Note("started", p); });
        player->loopPointReached.Subscribe([this](VideoPlayer* p) { Note("end", p); });
        object->SetActive(true);
    }

    // Builds entries such as "end@5", the event name and the frame count at that moment, and
    // checks that the event passes the player that raised it.
    void Note(const std::string& what, VideoPlayer* from) {
        EXPECT_EQ(from, player);
        events.push_back(what + "@" + std::to_string(Time::frameCount()));
    }

    VideoPlayer*             player = nullptr;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PreparingTakesAFrameAndTheEndIsAnnounced) {
    player->Prepare();
    EXPECT_FALSE(player->isPrepared());
    StepFrames(1, 0.125f);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    StepFrames(3, 0.125f);
    EXPECT_DOUBLE_EQ(player->time(), 0.375);
    StepFrames(1, 0.125f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    // Frame 1 prepares, and Play starts at once in that same frame. Four steps of 0.125 s then
    // cover the 0.5 s video, so the end falls in frame 5. Unlike a stop, the end leaves the time
    // at the full length.
    EXPECT_EQ(events, (std::vector<std::string>{"prepared@1", "started@1", "end@5"}));
}

TEST_F(VideoPlayerTest, PlayPreparesFirstAndALoopingVideoGoesOn) {
    player->set_isLooping(true);
    player->set_playbackSpeed(2);
    player->Play();
    StepFrames(1, 0.125f);  // prepared and started
    StepFrames(3, 0.125f);  // 0.75 s of video
    EXPECT_TRUE(player->isPlaying());
    // At speed 2 the three steps make 0.75 s, which wraps at 0.5 to 0.25. The end was reached by
    // the second of them, in frame 3.
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared@1", "started@1", "end@3"}));
}

TEST_F(VideoPlayerTest, StoppingAndPlayingAgainResumesFromAGivenTime) {
    // Focus lost: the time is remembered and the video stopped; focus back: time set, play.
    player->Play();
    // The first frame goes to preparing, so only two steps count and the time is 0.25 s.
    StepFrames(3, 0.125f);
    const double remembered = player->time();
    player->Stop();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    // Set after Stop, which puts the time back to 0, and before Play. The value outlasts the new
    // preparation in frame 4, and the remaining 0.25 s runs out in frame 6.
    player->set_time(remembered);
    player->Play();
    StepFrames(1, 0.125f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    StepFrames(2, 0.125f);
    EXPECT_EQ(events.back(), "end@6");
}

TEST_F(VideoPlayerTest, TheClockIsRealTimeUnlessTheGameClockIsAsked) {
    player->Play();
    StepFrames(1, 0.125f);
    Time::set_timeScale(0);
    StepFrames(1, 0.125f);
    // With the game clock at a standstill the position still moves by one step; after the switch
    // to game time it stays where it is.
    EXPECT_DOUBLE_EQ(player->time(), 0.125);
    player->set_timeUpdateMode(VideoTimeUpdateMode::GameTime);
    StepFrames(1, 0.125f);
    EXPECT_DOUBLE_EQ(player->time(), 0.125);
    Time::set_timeScale(1);
}

TEST_F(VideoPlayerTest, AUrlNamesAVideoAssetOrReportsAnError) {
    std::vector<std::string> errors;
    player->errorReceived.Subscribe(
        [&](VideoPlayer*, const std::string& message) { errors.push_back(message); });
    player->set_source(VideoSource::Url);
    player->set_url("Videos/Missing");
    // The missing file shows up as an error event in the step after Play, and the player stays
    // unprepared. A later Play with another url tries again.
    player->Play();
    StepFrames(1, 0.125f);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot read file: 'Videos/Missing'"});

    WriteContent("resources/Videos/BadGuy.json", R"({"type": "VideoClip", "fields": {"length": 3}})");
    player->set_url("Videos/BadGuy");
    player->Play();
    StepFrames(1, 0.125f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->length(), 3.0);
}

TEST_F(VideoPlayerTest, EnablingPlaysOnAwakeAndDisablingStops) {
    // The object is already active by now, so the setting takes effect only through the disabling
    // and enabling that follow.
    player->set_playOnAwake(true);
    player->set_enabled(false);
    player->set_enabled(true);
    StepFrames(2, 0.125f);
    EXPECT_TRUE(player->isPlaying());
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
}

}  // namespace
