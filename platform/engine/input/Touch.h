#pragma once

#include <glm/vec2.hpp>

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen in the current frame.
struct Touch {
    int        fingerId = 0;
    glm::vec2  position{0, 0};       // screen pixels, origin at the lower-left corner
    glm::vec2  rawPosition{0, 0};    // where the finger first touched
    glm::vec2  deltaPosition{0, 0};  // movement since the previous frame
    float      deltaTime = 0;        // seconds since the previous change of this touch
    int        tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
