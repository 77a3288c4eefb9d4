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
// finds no clickable control, and a text entry that finds no field taking typing, is logged as a
// warning and the script goes on.
//
// Steps run one after another from Start, beside the timed actions:
// - walk to: the objects are found when the step begins (the target by name or path, the player
//   as the object tagged "Player", the main camera); every frame the joystick points from the
//   player to the target through the camera's right and forward on the ground plane, as a
//   player's movement reads the joystick (world x and z without a camera), at full deflection,
//   until the player is within the step's distance of the target on the ground plane;
// - wait: the joystick held at rest for the step's time;
// - wait for: the joystick held at rest until the field query reads the field at the value (a
//   number at or above it, or at or below it for "at_most"; a flag or text equal to it), read when
//   the step begins and then four times a second;
// - walk to the nearest: among the active objects with one of the step's names (or paths), the
//   nearest on the ground when the step begins is walked to as above; the walk is done when the
//   player is within the distance or the object is taken away (deactivated or moved under another
//   parent, as a picked-up item is). With no such object active the step is done at once; a name
//   that no object in the scene has, active or not, stops the script;
// - walk to the cheapest: among the active objects with one of the step's names (or paths), the
//   one whose text label at the step's price path (under the object, and active) shows the lowest
//   price when the step begins ("75", "1.2K"; the nearer of equal prices) is walked to as a walk
//   to does. A name that no object has, or no such object showing a price, stops the script;
// - repeat: the field is read when the block begins and before every pass; once it reads the
//   value the block is done, else its steps run again. The block's limit counts from its first
//   pass; a new pass begins at most once a frame;
// - tap: the control named (or at the path) is tapped in the first frame it can be clicked (as a
//   rule's control is), and the step is done;
// - end: the application quits (code 0) and the script stops there.
// A step that ends unfinished at its limit (or cannot begin: an object or the query missing) is
// logged as a warning and stops the script, its joysticks released. It stops when destroyed.
//
// With a popup query, a popup on show holds the steps: none runs and no step's or block's limit
// runs on until it is gone (the game hides the joystick under a popup, so nothing could move).
// Timed actions go on meanwhile. Each rule taps its control once per showing of its popup, in the
// first frame the control can be clicked; a gated rule only while its field reads its value, the
// field read when the popup shows and then four times a second while the rule waits to tap.
class InputScriptPlayer {
public:
    // Reads a field of the running game by name; none when there is no such field or it is not
    // a number, a flag or a text.
    using FieldQuery = std::function<std::optional<InputFieldValue>(std::string_view field)>;

    // The id of the popup on show, empty when none.
    using PopupQuery = std::function<std::string()>;
    // Called with the index of a step in script().steps() each time it is done.
    using StepDone = std::function<void(size_t step)>;
    // Called with the index of a rule in script().rules() each time it taps.
    using RuleTapped = std::function<void(size_t rule)>;

    explicit InputScriptPlayer(InputScript script, FieldQuery query = {}, PopupQuery popup = {});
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
    // When each step was last done, seconds after Start; none for a step not done.
    std::optional<double> doneAt(size_t step) const;
    // The step running or next to run (steps().size() once every step has ended).
    size_t currentStep() const { return _step; }

    void SetStepDone(StepDone onDone) { _onStepDone = std::move(onDone); }
    void SetRuleTapped(RuleTapped onTapped) { _onRuleTapped = std::move(onTapped); }

private:
    void Frame();
    void Apply(const InputAction& action);
    // Runs the current step for this frame; false when the script stopped.
    bool RunStep(double elapsed);
    bool BeginStep(const InputStep& step, double elapsed);
    // Whether the walk has arrived; holds the joystick towards the target otherwise.
    bool Walk(const InputStep& step);
    bool FieldReached(const InputStep& step);
    bool BeginNearest(const InputStep& step);
    bool BeginCheapest(const InputStep& step);
    // Whether the nearest walk's target was taken away.
    bool TargetTaken() const;
    void Done(size_t step, double elapsed);
    void ApplyRules(const std::string& popup, double elapsed);
    // Whether the rule's gate holds now (always, for a rule without one).
    bool GateHolds(size_t rule, double elapsed);
    void Miss(const InputStep& step, std::string reason);

    // Focuses the active text field named (or at the path) `nameOrPath`, empties it and types
    // `text`; false, with the reason in `failure`, when there is no such field or it takes no typing.
    static bool TypeInto(const std::string& nameOrPath, const std::string& text, std::string& failure);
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
    PopupQuery               _popup;
    StepDone                 _onStepDone;
    RuleTapped               _onRuleTapped;
    std::vector<double>      _doneAt;        // per step; below 0: not done
    std::vector<bool>        _ruleTapped;    // per rule: it tapped during this showing of its popup
    std::vector<double>      _gateNextRead;  // per rule: when its gate's field is read next
    std::vector<bool>        _gateOpen;      // per rule: what its gate read last
    double                   _lastElapsed = 0;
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
    Ref<Transform> _targetParent;  // walk to the nearest: the target's parent when the walk began
    Ref<Transform> _player;
    Ref<Transform> _camera;
    bool           _nearestNone = false;  // walk to the nearest: nothing to walk to
    std::string    _tapFailure;           // tap: why the control could not be clicked this frame

    // The block running (its Repeat step; none: the size_t maximum), from its first pass.
    size_t  _block = static_cast<size_t>(-1);
    double  _blockStart = 0;
    int64_t _passFrame = -1;  // the frame its last pass began
};

}  // namespace Engine
