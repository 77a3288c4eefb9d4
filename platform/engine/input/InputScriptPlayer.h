#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

class Transform;

// Plays an input script into the running game. Once started, at the start of every frame's input
// phase it applies, in order, the actions whose time has come (real time since Start, so a
// paused game still gets its input), then runs the current step, then holds the joystick: every
// active, enabled Joystick gets the last joystick vector (SetInput) each frame until the next
// joystick action or step changes it, so a joystick shown again after a popup takes the held
// vector at once. Without any joystick action or step yet it leaves joysticks alone. A tap that
// finds no clickable control is logged as a warning and the script goes on.
//
// Steps run one after another from Start, beside the timed actions:
// - walk to: the objects are found when the step begins (the target by name or path, the player
//   as the object tagged "Player", the main camera); every frame the joystick points from the
//   player to the target through the camera's right and forward on the ground plane, as a
//   player's movement reads the joystick (world x and z without a camera), at full deflection,
//   until the player is within the step's distance of the target on the ground plane;
// - wait: the joystick held at rest for the step's time;
// - wait for: the joystick held at rest until the field query reads the field at the value (a
//   number at or above it, a flag or text equal to it), read when the step begins and then four
//   times a second.
// A step that ends unfinished at its limit (or cannot begin: an object or the query missing) is
// logged as a warning and stops the script, its joysticks released. It stops when destroyed.
class InputScriptPlayer {
public:
    // Reads a field of the running game by name; none when there is no such field or it is not
    // a number, a flag or a text.
    using FieldQuery = std::function<std::optional<InputFieldValue>(std::string_view field)>;

    explicit InputScriptPlayer(InputScript script, FieldQuery query = {});
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Starts (or restarts) the script now: time 0 is the current unscaled time.
    void Start();
    void Stop();
    bool isPlaying() const { return _sourceId != 0; }
    // Every action has been applied and every step has ended.
    bool   isFinished() const { return _next >= _script.actions().size() && _step >= _script.steps().size(); }
    size_t appliedCount() const { return _next; }
    // Steps that have ended, successfully or not.
    size_t stepsDone() const { return _step; }
    // The joystick vector being held, if a joystick action or step has set one.
    std::optional<glm::vec2> heldJoystick() const { return _held; }
    // Taps that found no control, as "<at> s: <reason>".
    const std::vector<std::string>& missedTaps() const { return _missedTaps; }
    // The step that stopped the script, as "entry <n>: <reason>" (at most one).
    const std::vector<std::string>& missedSteps() const { return _missedSteps; }
    // A step stopped the script unfinished.
    bool failed() const { return !_missedSteps.empty(); }

    const InputScript& script() const { return _script; }

private:
    void Frame();
    void Apply(const InputAction& action);
    // Runs the current step for this frame; false when the script stopped.
    bool RunStep(double elapsed);
    bool BeginStep(const InputStep& step, double elapsed);
    // Whether the walk has arrived; holds the joystick towards the target otherwise.
    bool Walk(const InputStep& step);
    bool FieldReached(const InputStep& step);
    void Miss(const InputStep& step, std::string reason);

    // Moves the drag under way along its line, and releases it at its end.
    void AdvanceDrag(double elapsed);

    // A drag under way: pressed at `from` at `start` (seconds after Start).
    struct Drag {
        glm::vec2 from{0, 0};
        glm::vec2 to{0, 0};
        glm::vec2 last{0, 0};  // where the pointer is now
        double    start = 0;
        double    seconds = 0;
    };

    InputScript              _script;
    FieldQuery               _query;
    std::optional<Drag>      _drag;
    Input::SourceId          _sourceId = 0;
    double                   _startTime = 0;
    size_t                   _next = 0;
    std::optional<glm::vec2> _held;
    std::vector<std::string> _missedTaps;
    std::vector<std::string> _missedSteps;

    // The current step.
    size_t         _step = 0;
    bool           _stepBegun = false;
    double         _stepStart = 0;  // seconds after Start
    double         _nextRead = 0;   // wait for: when the field is read next, seconds after Start
    float          _distance = 0;   // walk: the last ground distance to the target
    Ref<Transform> _target;
    Ref<Transform> _player;
    Ref<Transform> _camera;
};

}  // namespace Engine
