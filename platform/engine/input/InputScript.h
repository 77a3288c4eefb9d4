#pragma once

#include "platform/engine/input/KeyCode.h"

#include <string>
#include <string_view>
#include <variant>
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
        Drag,       // press at `vector`, move to `to` over `seconds`, release there (pixels)
    };

    double      at = 0;  // seconds of real time after the script starts
    Kind        kind = Kind::Joystick;
    glm::vec2   vector{0, 0};
    std::string name;
    KeyCode     key = KeyCode::None;
    glm::vec2   to{0, 0};     // Drag: where the pointer is released
    double      seconds = 0;  // Drag: how long the move takes
    int         entry = 0;    // its position in the script, from 0, for messages
};

// A value read from the running game by name (a field of the run's report): a number, a flag or
// a text.
using InputFieldValue = std::variant<double, bool, std::string>;

// One step of an input script: the steps run one after another, each until it is done or its
// time limit has passed.
struct InputStep {
    enum class Kind {
        WalkTo,   // walk the "Player" object to the object named `name` until within `distance`
        Wait,     // stand still for `limit` seconds
        WaitFor,  // stand still until the field `name` reaches `value`
    };

    Kind            kind = Kind::Wait;
    std::string     name;          // the object walked to, or the field waited for
    float           distance = 0;  // WalkTo: how near counts as arrived, world units
    double          limit = 0;     // seconds of real time the step may take (a wait's length)
    InputFieldValue value;         // WaitFor: a number is reached at or above it, else when equal
    int             entry = 0;     // its position in the script, from 0, for messages
};

// Input for a headless run or a test, read from JSON: a list of entries (or an object with such a
// list under "actions"). An entry with "at" (seconds, 0 or more) is a timed action, with exactly
// one of
//   {"joystick": [x, y]} (each in -1 .. 1), {"tap": "ControlName"},
//   {"tap_screen": [x, y]} (a point on the screen, pixels), {"key": "Space"},
//   {"drag": {"from": [x, y], "to": [x, y], "seconds": 0.2}} (points on the screen, pixels; the
//   pointer is pressed at "from", moved each frame along the way and released at "to");
// an entry without "at" is a step, run after the step before it ends, with exactly one of
//   {"walk_to": "ObjectName", "within": 1.5, "limit": 20}, {"wait": 2},
//   {"wait_for": "field", "value": 100, "limit": 30}.
// Actions are ordered by "at"; entries with the same time keep their order; steps keep theirs.
class InputScript {
public:
    // Throws ContentException naming the source and the entry when the text is not such a script.
    static InputScript Parse(std::string_view json, std::string_view source = "input script");
    // Reads a script file; throws IOException when it cannot be read.
    static InputScript Load(const std::string& path);

    const std::vector<InputAction>& actions() const { return _actions; }
    const std::vector<InputStep>&   steps() const { return _steps; }
    // The time of the last action (0 for an empty script); steps last as long as they take.
    double duration() const;

private:
    std::vector<InputAction> _actions;
    std::vector<InputStep>   _steps;
};

}  // namespace Engine
