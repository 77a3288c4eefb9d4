/*
 * Checks when particle systems play, pause, stop and start over, using a parent effect with one
 * system below it. The fixture leaves the parent inactive, so each test activates it to trigger
 * play on awake and then steps frames of 0.125 s. Expected times are the sum of those steps,
 * wrapped or scaled where a system loops or runs faster.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "tests/platform/engine/media/MediaFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class ParticleSystemTest : public TestSupport::MediaFixture {
protected:
    // A one-second burst that plays when its object appears, with a looping glow below it.
    void SetUp() override {
        MediaFixture::SetUp();
        effect = GameObject::Create("Confetti");
        // Kept inactive while the systems are set up, so that nothing plays before the duration,
        // loop and awake settings are in place.
        effect->SetActive(false);
        burst = effect->AddComponent<ParticleSystem>();
        burst->main().duration = 1.0f;
        burst->main().loop = false;
        glow = GameObject::Create("Glow", effect->transform())->AddComponent<ParticleSystem>();
        glow->main().duration = 0.5f;
        glow->main().playOnAwake = false;
    }

    GameObject*     effect = nullptr;
    ParticleSystem* burst = nullptr;
    ParticleSystem* glow = nullptr;
};

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsByItselfAfterItsDuration) {
    effect->SetActive(true);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(glow->isPlaying());
    // Seven steps give 0.875 s, just short of the 1 s duration; the eighth reaches it.
    StepFrames(7, 0.125f);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FLOAT_EQ(burst->time(), 0.875f);
    StepFrames(1, 0.125f);
    EXPECT_TRUE(burst->isStopped());
    EXPECT_FALSE(burst->isEmitting());
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheSystemsBelowUnlessAskedNotTo) {
    effect->SetActive(true);
    burst->Play();
    EXPECT_TRUE(glow->isPlaying());
    // Six steps make 0.75 s. The glow wraps at its 0.5 s duration and shows 0.25, while the burst
    // is still within its 1 s, so it is the Stop call below that ends it.
    StepFrames(6, 0.125f);
    EXPECT_TRUE(glow->isPlaying()) << "a looping system starts its duration over";
    EXPECT_FLOAT_EQ(glow->time(), 0.25f);

    burst->Stop(false);
    EXPECT_TRUE(burst->isStopped());
    EXPECT_TRUE(glow->isPlaying());
    burst->Stop();
    EXPECT_TRUE(glow->isStopped());
    EXPECT_FLOAT_EQ(glow->time(), 0.0f);
}

TEST_F(ParticleSystemTest, PauseHoldsTheTimeAndPlayResumesIt) {
    effect->SetActive(true);
    StepFrames(2, 0.125f);
    burst->Pause();
    StepFrames(4, 0.125f);
    EXPECT_TRUE(burst->isPaused());
    EXPECT_FALSE(burst->isPlaying());
    burst->Play();
    StepFrames(1, 0.125f);
    // Two steps before the pause and one after it make 0.375 s; the four paused steps add nothing.
    EXPECT_FLOAT_EQ(burst->time(), 0.375f);
}

TEST_F(ParticleSystemTest, TheGameClockDrivesItUnlessItRunsOnRealTime) {
    effect->SetActive(true);
    Time::set_timeScale(0);
    StepFrames(2, 0.125f);
    EXPECT_FLOAT_EQ(burst->time(), 0.0f);
    burst->main().useUnscaledTime = true;
    burst->main().simulationSpeed = 2;
    // Real time ignores the zero scale, and 2 steps of 0.125 s at speed 2 give 0.5 s.
    StepFrames(2, 0.125f);
    EXPECT_FLOAT_EQ(burst->time(), 0.5f);
    Time::set_timeScale(1);
}

TEST_F(ParticleSystemTest, DeactivatingStopsAndAnInstantiatedEffectPlaysAgain) {
    effect->SetActive(true);
    StepFrames(2, 0.125f);
    effect->SetActive(false);
    EXPECT_TRUE(burst->isStopped());

    // The copy is taken from a stopped, inactive effect, so it carries the settings and starts
    // through its own activation.
    GameObject* copy = Instantiate(effect);
    copy->SetActive(true);
    auto* copied = copy->GetComponent<ParticleSystem>();
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_FLOAT_EQ(copied->duration(), 1.0f);
    EXPECT_FALSE(copied->main().loop);
}

}  // namespace
