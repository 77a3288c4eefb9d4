#pragma once

#include "platform/engine/input/KeyCode.h"

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

// One timed action of an input script.
struct InputAction {
    enum class Kind {
        Joystick,   // hold the joystick at `vector` until the next joystick action
        Tap,        // click the control named `name` (UIInput::Click)
        TapScreen,  // tap the screen at `vector` (pixels): the UI, or the world when no UI is there
        Key,        // press and release `key`
    };

    double      at = 0;  // seconds of real time after the script starts
    Kind        kind = Kind::Joystick;
    glm::vec2   vector{0, 0};
    std::string name;
    KeyCode     key = KeyCode::None;
    int         entry = 0;  // its position in the script, from 0, for messages
};

// Input for a headless run or a test, read from JSON: a list of timed entries (or an object with
// such a list under "actions"), each with "at" (seconds, 0 or more) and exactly one of
//   {"joystick": [x, y]}, {"tap": "ControlName"}, {"tap_screen": [x, y]}, {"key": "Space"}.
// Actions are ordered by "at"; entries with the same time keep their order.
class InputScript {
public:
    // Throws ContentException naming the source and the entry when the text is not such a script.
    static InputScript Parse(std::string_view json, std::string_view source = "input script");
    // Reads a script file; throws IOException when it cannot be read.
    static InputScript Load(const std::string& path);

    const std::vector<InputAction>& actions() const { return _actions; }
    // The time of the last action (0 for an empty script).
    double duration() const;

private:
    std::vector<InputAction> _actions;
};

}  // namespace Engine
