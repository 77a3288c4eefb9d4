#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace TweenTests {

// A clean engine world with helpers to make tweened objects and step whole frames.
class TweenTest : public TestSupport::EngineFixture {
protected:
    static Engine::Transform* NewObject(const char* name = "Tweened") {
        return Engine::GameObject::Create(name)->transform();
    }

    // Steps frames of `frame` seconds (a quarter second by default, exact in binary) until
    // `seconds` have passed.
    static void Advance(float seconds, float frame = 0.25f) {
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            Engine::Runtime::Step(frame);
        }
    }
};

// Collects the order in which callbacks ran.
struct EventLog {
    std::vector<std::string> events;
    auto                     Record(std::string name) {
                            return [this, name = std::move(name)] { events.push_back(name); };
    }
};

}  // namespace TweenTests
