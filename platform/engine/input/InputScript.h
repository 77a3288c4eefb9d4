#pragma once

#include "platform/engine/input/KeyCode.h"

#include <cstdint>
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
        Type,       // focus the text field named `name`, clear it and type `text`
    };

    double      at = 0;  // seconds of real time after the script starts
    Kind        kind = Kind::Joystick;
    glm::vec2   vector{0, 0};
    std::string name;
    KeyCode     key = KeyCode::None;
    glm::vec2   to{0, 0};     // Drag: where the pointer is released
    double      seconds = 0;  // Drag: how long the move takes
    std::string text;         // Type: what is typed
    int         entry = 0;    // its position in the script, from 0, for messages
};

// A value read from the running game by name (a field of the run's report): a number, a flag or
// a text.
using InputFieldValue = std::variant<double, bool, std::string>;

// One step of an input script: the steps run one after another, each until it is done or its
// time limit has passed. A repeated block is kept flat: its Repeat step, the steps inside it, and
// a RepeatEnd step that leads back to the Repeat.
struct InputStep {
    enum class Kind {
        WalkTo,          // walk the "Player" object to the object named `name` until within `distance`
        Wait,            // stand still for `limit` seconds
        WaitFor,         // stand still until the field `name` reaches `value`
        WalkToNearest,   // walk to the nearest active object named one of `names` (none: done)
        WalkToCheapest,  // walk to the active object named one of `names` whose `price` label is lowest
        Repeat,          // run the block's steps again and again until the field `name` reaches `value`
        RepeatEnd,       // the end of the block that starts at `block`
        End,             // end the run (the application quits with code 0)
        Tap,             // tap the control named `name` as soon as it can be clicked
    };

    Kind                     kind = Kind::Wait;
    std::string              name;          // the object walked to, the field waited for, the control tapped
    std::vector<std::string> names;         // WalkToNearest, WalkToCheapest: the objects' names or paths
    std::string              price;         // WalkToCheapest: the path, under each object, of its price label
    float                    distance = 0;  // the walks: how near counts as arrived, world units
    double                   limit = 0;     // seconds of real time the step may take (a wait's length)
    InputFieldValue          value;  // WaitFor, Repeat: a number is reached at or above it, else when equal
    bool                     atMost = false;  // WaitFor, Repeat: the number is reached at or below `value`
    size_t                   block = 0;   // Repeat: index of its RepeatEnd; RepeatEnd: index of its Repeat
    int                      entry = 0;   // its position in the script, from 0, for messages
    int                      inner = -1;  // inside a block: its position in the block, from 0
};

// The step's kind as the script spells it ("walk_to", "repeat", ...).
std::string_view StepKindName(InputStep::Kind kind);

// While the popup `popup` is on show, tap the control `control` once as soon as it can be clicked;
// a gated rule only while the field `field` reads `value` (a number at or above it, or at or below
// it for "at_most"; a flag or text equal to it), as a wait for reads it.
struct InputRule {
    std::string     popup;    // a popup's id
    std::string     control;  // the name (or path) of a control
    std::string     field;    // the gate's report field; empty: no gate
    InputFieldValue value;
    bool            atMost = false;
    int             entry = 0;
};

// Input for a headless run or a test, read from JSON: a list of entries (or an object with such a
// list under "actions"). An entry with "at" (seconds, 0 or more) is a timed action, with exactly
// one of
//   {"joystick": [x, y]} (each in -1 .. 1), {"tap": "ControlName"},
//   {"tap_screen": [x, y]} (a point on the screen, pixels), {"key": "Space"},
//   {"drag": {"from": [x, y], "to": [x, y], "seconds": 0.2}} (points on the screen, pixels; the
//   pointer is pressed at "from", moved each frame along the way and released at "to"),
//   {"type": {"field": "NameInput", "text": "Ada"}} (the text field named so is focused, emptied
//   and given the text, as a keyboard types it);
// an entry without "at" is a step, run after the step before it ends, with exactly one of
//   {"walk_to": "ObjectName", "within": 1.5, "limit": 20}, {"wait": 2},
//   {"wait_for": "field", "value": 100, "limit": 30} (or "at_most": 0 in place of "value"),
//   {"walk_to_nearest": ["Name", "Parent/Child", ...], "within": 0.5, "limit": 20},
//   {"walk_to_cheapest": ["Name", ...], "price": "Canvas/Cost", "within": 0.4, "limit": 30},
//   {"tap": "ControlName", "limit": 10} (done once the control could be clicked),
//   {"repeat": [steps], "until": "field", "value": 0, "limit": 90} (or "at_most"; no block inside),
//   {"end": true};
// an entry with "when_popup" and no "at" is a rule, {"when_popup": "PopupId", "tap": "Control"},
// optionally gated on a field: "if": "field" with "value" or "at_most" as a wait for takes them.
// Actions are ordered by "at"; entries with the same time keep their order; steps keep theirs.
class InputScript {
public:
    // Throws ContentException naming the source and the entry when the text is not such a script.
    static InputScript Parse(std::string_view json, std::string_view source = "input script");
    // The largest script file read, in bytes: far more than any script played by hand or by a
    // test, and little enough to hold in memory.
    static constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;
    // "" when `path` is a regular file (links followed) of at most kMaxFileBytes; else why it
    // cannot be a script: a device, a pipe or a folder never ends or is no text.
    static std::string FileProblem(const std::string& path);
    // Reads a script file once; throws IOException when it cannot be read or FileProblem refuses it.
    static InputScript Load(const std::string& path);

    const std::vector<InputAction>& actions() const { return _actions; }
    const std::vector<InputStep>&   steps() const { return _steps; }
    const std::vector<InputRule>&   rules() const { return _rules; }
    // The time of the last action (0 for an empty script); steps last as long as they take.
    double duration() const;

private:
    std::vector<InputAction> _actions;
    std::vector<InputStep>   _steps;
    std::vector<InputRule>   _rules;
};

}  // namespace Engine
