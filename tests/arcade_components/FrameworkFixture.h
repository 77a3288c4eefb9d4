#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace FrameworkTests {

// An engine world whose frames are one physics step each, of 0.03 s: a step lands on the game
// clock exactly, so the areas' "more than 0.25 s" falls between two steps and never on one.
class FrameworkFixture : public TestSupport::EngineFixture {
protected:
    static constexpr float kStep = 0.03f;

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Time::set_fixedDeltaTime(kStep);
    }

    static void Steps(int count) { StepFrames(count, kStep); }
    // Steps until at least `seconds` more of game time have passed.
    static void StepFor(float seconds) { Steps(static_cast<int>(std::ceil(seconds / kStep - 1e-4f))); }
};

}  // namespace FrameworkTests
