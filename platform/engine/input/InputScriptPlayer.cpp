/*
 * Replays a prepared script of input into the running game from a callback that Start registers
 * with Input and Stop removes. Each frame the callback moves the drag under way, applies the timed
 * actions that are due, lets the popup rules tap, runs the current step, and last pushes the held
 * vector to the joysticks. Timed actions and steps share one held vector, so whichever wrote it
 * last decides what the joysticks get. A popup on show ends the frame's work before the steps, and
 * their clocks are shifted by the time it stays. A step that fails goes through Miss, which
 * records the reason and ends the whole script, while a failed tap, typing or drag action is just
 * recorded.
 */
#include "platform/engine/input/InputScriptPlayer.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/UIInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>

namespace Engine {

namespace {
// Actions due within this much of the frame's time still run in that frame (float times).
constexpr double kTimeSlack = 1e-6;
// The pointer a script's drags press with; taps on the screen use their own.
constexpr int kDragPointer = 9;
// A wait for a field reads it this often: reading builds the run's report, too costly per frame.
constexpr double kFieldReadInterval = 0.25;
// Vectors shorter than this have no direction.
constexpr float kTiny = 1e-6f;

// Drops the height and scales the rest to length 1. A vector with no ground part gives zero
// instead of a division by zero, and Walk tests for that zero to pick other axes.
glm::vec3 Ground(glm::vec3 vector) {
    vector.y = 0;
    const float length = glm::length(vector);
    return length > kTiny ? vector / length : glm::vec3(0);
}

// Stands for "no block running"; as the largest size_t it cannot equal the index of a real step.
constexpr size_t kNoBlock = static_cast<size_t>(-1);

// The price a label shows: a number, whole or with decimals, optionally shortened with "K", "M"
// or "B" (thousands, millions, billions: "1.2K" is 1200); none for any other text ("FREE").
std::optional<double> ShownPrice(std::string_view text) {
    // Spaces are trimmed at the ends before the suffix is looked for. "1.2 K" still gives no
    // price, because the space left after the "K" is removed fails the digit test below.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    double scale = 1;
    if (!text.empty()) {
        switch (text.back()) {
        case 'K':
            scale = 1e3;
            break;
        case 'M':
            scale = 1e6;
            break;
        case 'B':
            scale = 1e9;
            break;
        default:
            break;
        }
        // One suffix letter at most is taken off: "1.2K" leaves "1.2" with scale 1000, and a bare
        // "K" leaves nothing, which the next test rejects.
        if (scale != 1) {
            text.remove_suffix(1);
        }
    }
    // from_chars alone would also accept "-5", "1e3" or "inf", so anything but digits and dots is
    // turned away first.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
        return std::nullopt;
    }
    double                       value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "1.2.3" passes the character test, but parsing stops at
    // the second dot and the result is no price.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value * scale;
}

// A number target is a threshold: with target 100 a reading of 120 has reached it, unless atMost
// is set, when 100 or less is needed. A reading of another type does not count as reached. Flags
// and texts are compared for equality and ignore atMost.
bool Reached(const InputFieldValue& read, const InputFieldValue& target, bool atMost) {
    if (const double* number = std::get_if<double>(&target)) {
        const double* actual = std::get_if<double>(&read);
        return actual != nullptr && (atMost ? *actual <= *number : *actual >= *number);
    }
    return read == target;
}

bool Reached(const InputFieldValue& read, const InputStep& step) {
    return Reached(read, step.value, step.atMost);
}

// Whether the object's path of names from its scene root is `path`, or its name is `name` for a
// name without a '/'.
bool Matches(const GameObject* object, std::string_view nameOrPath) {
    // The name is compared with the object's own name when there is no '/', so objects anywhere in
    // the hierarchy can match.
    if (nameOrPath.find('/') == std::string_view::npos) {
        return object->name() == nameOrPath;
    }
    // The path is eaten from its end while climbing the parents. For "Shop/Stand/Button" the
    // object must be "Button", its parent "Stand" and that one's parent "Shop", which must be a
    // root. "Stand/Button" does not match that object, since the path is used up before the root
    // is reached.
    const Transform* at = object->transform();
    while (at != nullptr) {
        const std::string& name = at->gameObject()->name();
        if (nameOrPath.size() < name.size() || nameOrPath.substr(nameOrPath.size() - name.size()) != name) {
            return false;
        }
        nameOrPath.remove_suffix(name.size());
        at = at->parent();
        if (at == nullptr) {
            return nameOrPath.empty();
        }
        // The separator check stops a name from matching the tail of a longer one: "Button" is a
        // suffix of "Shop/BigButton", but what remains ends in 'g' and not in '/'.
        if (nameOrPath.empty() || nameOrPath.back() != '/') {
            return false;
        }
        nameOrPath.remove_suffix(1);
    }
    return false;
}

std::string Describe(const InputFieldValue& value) {
    if (const double* number = std::get_if<double>(&value)) {
        return fmt::format("{}", *number);
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    // Neither a number nor a flag, so the value is taken as text; std::get would throw for any
    // other alternative.
    return fmt::format("\"{}\"", std::get<std::string>(value));
}

std::string DescribeTarget(const InputStep& step) {
    return step.atMost ? fmt::format("at most {}", Describe(step.value)) : Describe(step.value);
}

// One walk over the scene for a step that names objects: hands every active object that matches
// one of the names to `consider`, with its distance from `from` on the ground. Gives the first name
// that no object has, active or not; nullptr when every name has one.
const std::string* VisitMatches(const InputStep& step, const glm::vec3& from,
                                const std::function<void(GameObject*, float)>& consider) {
    // One mark per name, set for inactive objects too, so that a name nothing carries can be told
    // from one whose objects are all inactive at the moment.
    std::vector<bool> known(step.names.size(), false);
    Runtime::ForEachObject([&](GameObject* object) {
        // The loop goes on after a match because one object can fit two entries, say its name and
        // its path. Leaving early would report the other entry as unknown. The callback may
        // therefore see the same object twice.
        for (size_t i = 0; i < step.names.size(); ++i) {
            if (!Matches(object, step.names[i])) {
                continue;
            }
            known[i] = true;
            if (object->activeInHierarchy()) {
                glm::vec3 offset = object->transform()->position() - from;
                offset.y = 0;
                consider(object, glm::length(offset));
            }
        }
        return true;
    });
    for (size_t i = 0; i < step.names.size(); ++i) {
        if (!known[i]) {
            // Points into the step's own list, so it is valid as long as the step is.
            return &step.names[i];
        }
    }
    return nullptr;
}

}  // namespace

// The vectors are sized from _script and not from the parameter, which has been moved from by
// then. This relies on _script being declared before them in the class, since members are
// initialised in declaration order.
InputScriptPlayer::InputScriptPlayer(InputScript script, FieldQuery query, PopupQuery popup)
    : _script(std::move(script)), _query(std::move(query)), _popup(std::move(popup)),
      _doneAt(_script.steps().size(), -1.0), _ruleTapped(_script.rules().size(), false),
      _gateNextRead(_script.rules().size(), 0.0), _gateOpen(_script.rules().size(), false) {}

// The registered callback captures this object, so it has to be removed before the object goes
// away.
InputScriptPlayer::~InputScriptPlayer() {
    Stop();
}

// Stopping first releases a pointer still pressed by an earlier run and removes its callback;
// without that a restart would leave two callbacks driving the same state. Step and block start
// times are not reset here because they are set when a step or block begins.
void InputScriptPlayer::Start() {
    Stop();
    _startTime = Time::unscaledTimeAsDouble();
    _lastElapsed = 0;
    _next = 0;
    _held.reset();
    _drag.reset();
    _missedTaps.clear();
    _missedSteps.clear();
    _step = 0;
    _stepBegun = false;
    _block = kNoBlock;
    std::fill(_doneAt.begin(), _doneAt.end(), -1.0);
    std::fill(_ruleTapped.begin(), _ruleTapped.end(), false);
    // A next read time of 0 is already due, so each gate is read the first time its rule asks.
    std::fill(_gateNextRead.begin(), _gateNextRead.end(), 0.0);
    std::fill(_gateOpen.begin(), _gateOpen.end(), false);
    _sourceId = Input::AddFrameSource([this] { Frame(); });
}

// Both parts are guarded, so a second call does nothing. The counters, the recorded misses and the
// held vector stay readable afterwards.
void InputScriptPlayer::Stop() {
    if (_drag) {
        UIInput::PointerUp(kDragPointer, _drag->last);
        _drag.reset();
    }
    if (_sourceId != 0) {
        Input::RemoveFrameSource(_sourceId);
        _sourceId = 0;
    }
}

std::optional<double> InputScriptPlayer::doneAt(size_t step) const {
    // An index past the end is answered like a step not done; -1 in the vector marks the latter.
    if (step >= _doneAt.size() || _doneAt[step] < 0) {
        return std::nullopt;
    }
    return _doneAt[step];
}

void InputScriptPlayer::Frame() {
    const double elapsed = Time::unscaledTimeAsDouble() - _startTime;
    // The real time since the previous frame, needed below to push the step clocks forward under a
    // popup.
    const double frameTime = elapsed - _lastElapsed;
    _lastElapsed = elapsed;
    const auto& actions = _script.actions();
    // A drag pressed earlier moves first, so one that this frame's actions start is pressed now
    // and moves from the next frame on.
    AdvanceDrag(elapsed);
    // Stops at the first action not yet due, so it relies on the actions being ordered by time.
    // After a long frame several run at once, in script order.
    while (_next < actions.size() && actions[_next].at <= elapsed + kTimeSlack) {
        const InputAction& action = actions[_next];
        // Counted before it is applied, so an action that fails is still passed and is not tried
        // again.
        ++_next;
        Apply(action);
    }
    if (_popup) {
        const std::string popup = _popup();
        // The rules are also run with an empty popup id: that is how they notice that a popup has
        // gone and become ready for its next showing.
        if (!_script.rules().empty()) {
            ApplyRules(popup, elapsed);
        }
        // Moving the start times forward keeps the popup's time out of the limits. A step begun at
        // 4 s with a 3 s popup in between counts as begun at 7 s, so at 9 s it has taken 2 s.
        // Returning here also skips the joystick update.
        if (!popup.empty()) {
            // Held under the popup: the time passes by the steps and their limits.
            _stepStart += frameTime;
            _blockStart += frameTime;
            _nextRead += frameTime;
            return;
        }
    }
    if (!RunStep(elapsed)) {
        return;
    }
    // Sent again each frame, not just on change, so joysticks enabled later get the vector too.
    if (_held) {
        for (Joystick* joystick : Joystick::AllEnabled()) {
            joystick->SetInput(*_held);
        }
    }
}

bool InputScriptPlayer::GateHolds(size_t rule, double elapsed) {
    const InputRule& gated = _script.rules()[rule];
    // A rule without a field has no gate to wait for.
    if (gated.field.empty()) {
        return true;
    }
    // Between reads the last answer is reused: a gate read at 2.0 s is read again from 2.25 s on.
    // Without a query the reading is empty, so the gate stays closed and the rule does not tap.
    if (elapsed + kTimeSlack >= _gateNextRead[rule]) {
        _gateNextRead[rule] = elapsed + kFieldReadInterval;
        const std::optional<InputFieldValue> read = _query ? _query(gated.field) : std::nullopt;
        _gateOpen[rule] = read && Reached(*read, gated.value, gated.atMost);
    }
    return _gateOpen[rule];
}

void InputScriptPlayer::ApplyRules(const std::string& popup, double elapsed) {
    const auto& rules = _script.rules();
    for (size_t i = 0; i < rules.size(); ++i) {
        if (popup != rules[i].popup) {
            _ruleTapped[i] = false;
            _gateNextRead[i] = 0;  // a new showing reads its gate at once
            continue;
        }
        // The click comes last in the condition because it acts on the game; it must not happen
        // for a rule that has tapped or whose gate is closed. A click that fails leaves the mark
        // unset, so the rule tries again next frame.
        if (!_ruleTapped[i] && GateHolds(i, elapsed) && UIInput::Click(rules[i].control)) {
            _ruleTapped[i] = true;
            if (_onRuleTapped) {
                _onRuleTapped(i);
            }
        }
    }
}

void InputScriptPlayer::Apply(const InputAction& action) {
    switch (action.kind) {
    case InputAction::Kind::Joystick:
        // Just stored here; Frame sends it after the step has run. A step that begins or walks in
        // the same frame overwrites it.
        _held = action.vector;
        break;
    case InputAction::Kind::Tap: {
        std::string failure;
        if (!UIInput::Click(action.name, &failure)) {
            std::string missed = fmt::format("{} s: {}", action.at, failure);
            Debug::LogWarning(
                fmt::format("Input script entry {}: tap on '{}' at {}", action.entry, action.name, missed));
            // Missed typing and missed drags are collected in this same list.
            _missedTaps.push_back(std::move(missed));
        }
        break;
    }
    case InputAction::Kind::TapScreen:
        Input::SimulateTap(action.vector);
        break;
    case InputAction::Kind::Key:
        Input::SimulateKeyPress(action.key);
        break;
    case InputAction::Kind::Type: {
        std::string failure;
        if (!TypeInto(action.name, action.text, failure)) {
            std::string missed = fmt::format("{} s: {}", action.at, failure);
            Debug::LogWarning(fmt::format("Input script entry {}: typing into '{}' at {}", action.entry,
                                          action.name, missed));
            _missedTaps.push_back(std::move(missed));
        }
        break;
    }
    case InputAction::Kind::Drag: {
        // One drag at a time: a new one releases the one under way where it stands.
        if (_drag) {
            UIInput::PointerUp(kDragPointer, _drag->last);
            _drag.reset();
        }
        if (!UIInput::PointerDown(kDragPointer, action.vector)) {
            std::string missed = fmt::format("{} s: the drag from ({}, {}) hit no control", action.at,
                                             action.vector.x, action.vector.y);
            Debug::LogWarning(fmt::format("Input script entry {}: {}", action.entry, missed));
            _missedTaps.push_back(std::move(missed));
            break;
        }
        // The drag's clock starts at the press. Since AdvanceDrag has already run this frame, the
        // pointer rests at its starting point until the next one.
        _drag = Drag{action.vector, action.to, action.vector, Time::unscaledTimeAsDouble() - _startTime,
                     action.seconds};
        break;
    }
    }
}

bool InputScriptPlayer::TypeInto(const std::string& nameOrPath, const std::string& text,
                                 std::string& failure) {
    InputField* field = nullptr;
    bool        named = false;
    // Goes on past matching objects without an enabled field, so a label sharing the field's name
    // does not hide it. The `named` flag lets the failure message tell a missing object from one
    // that has no field.
    for (GameObject* object : AllGameObjects()) {
        if (!object->activeInHierarchy() || !Matches(object, nameOrPath)) {
            continue;
        }
        named = true;
        InputField* const candidate = object->GetComponent<InputField>();
        if (candidate != nullptr && candidate->isActiveAndEnabled()) {
            field = candidate;
            break;
        }
    }
    if (field == nullptr) {
        failure = named ? fmt::format("'{}' has no enabled text field", nameOrPath)
                        : fmt::format("no active object named '{}'", nameOrPath);
        return false;
    }
    field->ActivateInputField();
    // Activating may be refused, so the focus is checked afterwards, before any text is removed.
    if (!field->isFocused() || field->readOnly()) {
        failure =
            fmt::format("the text field '{}' takes no typing (not interactable or read-only)", nameOrPath);
        return false;
    }
    // As a player empties the box before typing: one backspace per character.
    while (!field->text().empty()) {
        const size_t before = field->text().size();
        field->Backspace();
        // Ends the loop when a backspace removes nothing; otherwise a field that refuses deletion
        // would hang the game here.
        if (field->text().size() >= before) {
            break;
        }
    }
    field->Type(text);
    return true;
}

void InputScriptPlayer::AdvanceDrag(double elapsed) {
    if (!_drag) {
        return;
    }
    // The position follows from the time since the press, so the frame rate doesn't change the
    // path. A 2 s drag from (100, 200) to (300, 200) is a quarter done after 0.5 s, at (150, 200).
    // The clamp keeps a late frame from overshooting the end.
    const double    progress = std::clamp((elapsed - _drag->start) / _drag->seconds, 0.0, 1.0);
    const glm::vec2 at = _drag->from + (_drag->to - _drag->from) * static_cast<float>(progress);
    UIInput::PointerMove(kDragPointer, at);
    // Kept so that Stop or a newer drag can release the pointer where it stands.
    _drag->last = at;
    if (progress >= 1.0) {
        UIInput::PointerUp(kDragPointer, _drag->to);
        _drag.reset();
    }
}

// Works through the steps until one has to wait for a later frame. Where it returns false, Miss or
// the end step has already stopped the script, so Frame must not send the held vector any more.
bool InputScriptPlayer::RunStep(double elapsed) {
    const auto& steps = _script.steps();
    // Tested before the current step runs, so a block's limit also cuts off a step inside it that
    // is still within its own. A block begun at 5 s with limit 30 fails once the time is past 35
    // s. The query is known to exist here, as no block starts without one.
    if (_block != kNoBlock && elapsed - _blockStart > steps[_block].limit + kTimeSlack) {
        const InputStep&                     block = steps[_block];
        const std::optional<InputFieldValue> read = _query(block.name);
        Miss(block, fmt::format("'{}' did not reach {} within {} s (it reads {})", block.name,
                                DescribeTarget(block), block.limit, read ? Describe(*read) : "nothing"));
        return false;
    }
    // A step that ends lets the next begin in the same frame, so a wait of 0 costs no frame.
    while (_step < steps.size()) {
        const InputStep& step = steps[_step];
        if (step.kind == InputStep::Kind::Repeat) {
            if (!_query) {
                Miss(step, "this run has no fields to read");
                return false;
            }
            // Coming back from the block's end finds _block already set, so the start time is that
            // of the first pass and the limit covers all passes together.
            if (_block != _step) {
                _block = _step;
                _blockStart = elapsed;
            }
            if (FieldReached(step)) {
                _block = kNoBlock;
                // Here step.block is the index of the matching end, so the next step is the one
                // behind it. The finished index is saved because _step moves on before the
                // callback runs, which then sees the new current step.
                const size_t done = _step;
                _step = step.block + 1;
                _stepBegun = false;
                Done(done, elapsed);
                continue;
            }
            _passFrame = Time::frameCount();
            ++_step;
            _stepBegun = false;
            continue;
        }
        if (step.kind == InputStep::Kind::RepeatEnd) {
            // A pass that took no time waits for the next frame, so a block never spins in one.
            if (_passFrame == Time::frameCount()) {
                return true;
            }
            // For the end of a block, step.block is the index of its repeat step.
            _step = step.block;
            _stepBegun = false;
            continue;
        }
        if (step.kind == InputStep::Kind::End) {
            const size_t done = _step;
            ++_step;
            // The step is recorded and reported before the script stops and the application is
            // asked to quit.
            Done(done, elapsed);
            Stop();
            Application::Quit(0);
            return false;
        }
        // Objects are looked up and the clock is started once per step; later frames go straight
        // to the work below. When beginning fails, Miss has already moved on and cleared the flag.
        if (!_stepBegun) {
            _stepBegun = true;
            _stepStart = elapsed;
            if (!BeginStep(step, elapsed)) {
                return false;
            }
        }
        const double taken = elapsed - _stepStart;
        bool         done = false;
        switch (step.kind) {
        case InputStep::Kind::WalkTo:
        case InputStep::Kind::WalkToCheapest:
            // The references are checked each frame because the game may destroy either object
            // during the walk.
            if (_player.Get() == nullptr || _target.Get() == nullptr) {
                Miss(step, "the player or the target was destroyed");
                return false;
            }
            done = Walk(step);
            break;
        case InputStep::Kind::WalkToNearest:
            // Tested before the player and before Walk: a target that is gone is a success here,
            // and Walk dereferences the target. _nearestNone covers the case where there was none
            // from the start.
            if (_nearestNone || TargetTaken()) {
                done = true;
                break;
            }
            if (_player.Get() == nullptr) {
                Miss(step, "the player was destroyed");
                return false;
            }
            done = Walk(step);
            break;
        case InputStep::Kind::Wait:
            // For a wait the limit is its duration, which is why the timeout test below leaves
            // this kind out.
            done = taken + kTimeSlack >= step.limit;
            break;
        case InputStep::Kind::WaitFor:
            if (elapsed + kTimeSlack >= _nextRead) {
                _nextRead = elapsed + kFieldReadInterval;
                done = FieldReached(step);
            }
            break;
        case InputStep::Kind::Tap:
            // Cleared before each try so that a timeout reports why the latest click failed.
            _tapFailure.clear();
            done = UIInput::Click(step.name, &_tapFailure);
            break;
        case InputStep::Kind::Repeat:
        case InputStep::Kind::RepeatEnd:
        case InputStep::Kind::End:
            break;
        }
        // Comes after the step's work, so a step that succeeds in its last frame counts as done,
        // and even a limit of 0 allows one try.
        if (!done && step.kind != InputStep::Kind::Wait && taken > step.limit + kTimeSlack) {
            if (step.kind == InputStep::Kind::WalkTo) {
                Miss(step, fmt::format("'{}' not reached within {} s ({:.2f} away)", step.name, step.limit,
                                       _distance));
            } else if (step.kind == InputStep::Kind::WalkToNearest) {
                Miss(step, fmt::format("the nearest '{}' not reached within {} s ({:.2f} away)",
                                       _target->gameObject()->name(), step.limit, _distance));
            } else if (step.kind == InputStep::Kind::WalkToCheapest) {
                Miss(step, fmt::format("the cheapest '{}' not reached within {} s ({:.2f} away)",
                                       _target->gameObject()->name(), step.limit, _distance));
            } else if (step.kind == InputStep::Kind::Tap) {
                Miss(step, fmt::format("'{}' could not be clicked within {} s ({})", step.name, step.limit,
                                       _tapFailure));
            } else {
                const std::optional<InputFieldValue> read = _query(step.name);
                Miss(step, fmt::format("'{}' did not reach {} within {} s (it reads {})", step.name,
                                       DescribeTarget(step), step.limit, read ? Describe(*read) : "nothing"));
            }
            return false;
        }
        if (!done) {
            return true;
        }
        // Stops the player. Without it the last walking direction would be sent on each frame
        // after the final step.
        _held = glm::vec2(0, 0);
        const size_t finished = _step;
        ++_step;
        _stepBegun = false;
        Done(finished, elapsed);
    }
    return true;
}

void InputScriptPlayer::Done(size_t step, double elapsed) {
    // A step inside a block overwrites its time with each pass. Steps that fail do not come
    // through here, so they get no time from failing.
    _doneAt[step] = elapsed;
    if (_onStepDone) {
        _onStepDone(step);
    }
}

bool InputScriptPlayer::BeginStep(const InputStep& step, double elapsed) {
    _held = glm::vec2(0, 0);  // every step starts standing still
    switch (step.kind) {
    case InputStep::Kind::WalkTo: {
        GameObject* const target = GameObject::Find(step.name);
        GameObject* const player = GameObject::FindWithTag("Player");
        if (target == nullptr) {
            Miss(step, fmt::format("no active object named '{}'", step.name));
            return false;
        }
        if (player == nullptr) {
            Miss(step, "no active object tagged \"Player\"");
            return false;
        }
        // The objects are looked up once, so the walk follows this target as it moves, even if
        // another object later fits the name.
        _target.Reset(target->transform());
        _player.Reset(player->transform());
        const Camera* const camera = Camera::main();
        _camera.Reset(camera != nullptr ? camera->transform() : nullptr);
        break;
    }
    case InputStep::Kind::WalkToNearest:
        return BeginNearest(step);
    case InputStep::Kind::WalkToCheapest:
        return BeginCheapest(step);
    case InputStep::Kind::WaitFor:
        if (!_query) {
            Miss(step, "this run has no fields to read");
            return false;
        }
        // Due at once, so a field already at its value ends the step in the frame it begins.
        _nextRead = elapsed;
        break;
    case InputStep::Kind::Wait:
    case InputStep::Kind::Tap:
    case InputStep::Kind::Repeat:
    case InputStep::Kind::RepeatEnd:
    case InputStep::Kind::End:
        break;
    }
    return true;
}

bool InputScriptPlayer::BeginNearest(const InputStep& step) {
    GameObject* const player = GameObject::FindWithTag("Player");
    if (player == nullptr) {
        Miss(step, "no active object tagged \"Player\"");
        return false;
    }
    // The nearest active match.
    GameObject*        nearest = nullptr;
    float              best = 0;
    const std::string* unknown =
        VisitMatches(step, player->transform()->position(), [&](GameObject* object, float distance) {
            // The first match is taken whatever its distance; after that just a strictly nearer
            // one replaces it, so equal distances keep the one visited first.
            if (nearest == nullptr || distance < best) {
                nearest = object;
                best = distance;
            }
        });
    // A name nothing carries fails the step even when another name found a target, so a misspelt
    // entry does not pass unnoticed.
    if (unknown != nullptr) {
        Miss(step, fmt::format("no object named '{}'", *unknown));
        return false;
    }
    // Having no active match is not a failure: RunStep sees this flag and ends the step in the
    // same frame.
    _nearestNone = nearest == nullptr;
    _player.Reset(player->transform());
    _target.Reset(nearest != nullptr ? nearest->transform() : nullptr);
    // Remembered so that TargetTaken can notice the object being moved under another parent.
    _targetParent.Reset(nearest != nullptr ? nearest->transform()->parent() : nullptr);
    const Camera* const camera = Camera::main();
    _camera.Reset(camera != nullptr ? camera->transform() : nullptr);
    return true;
}

bool InputScriptPlayer::BeginCheapest(const InputStep& step) {
    GameObject* const player = GameObject::FindWithTag("Player");
    if (player == nullptr) {
        Miss(step, "no active object tagged \"Player\"");
        return false;
    }
    // The lowest price an active match shows (the nearer of two equal prices).
    GameObject*        cheapest = nullptr;
    double             lowest = 0;
    float              nearest = 0;
    const std::string* unknown =
        VisitMatches(step, player->transform()->position(), [&](GameObject* object, float distance) {
            const Transform* const label = object->transform()->Find(step.price);
            const TextLabel* const text =
                label != nullptr ? label->gameObject()->GetComponent<TextLabel>() : nullptr;
            // A hidden label or a text that is not a price leaves the object out of the choice.
            const std::optional<double> price = text != nullptr && label->gameObject()->activeInHierarchy()
                                                    ? ShownPrice(text->text())
                                                    : std::nullopt;
            // With "75" at distance 10, "75" at distance 4 and "1.2K" at distance 1, the second is
            // chosen: price decides first, distance just between equal prices.
            if (price &&
                (cheapest == nullptr || *price < lowest || (*price == lowest && distance < nearest))) {
                cheapest = object;
                lowest = *price;
                nearest = distance;
            }
        });
    if (unknown != nullptr) {
        Miss(step, fmt::format("no object named '{}'", *unknown));
        return false;
    }
    // Unlike the walk to the nearest, finding no candidate fails the step.
    if (cheapest == nullptr) {
        Miss(step, fmt::format("found nothing for sale: no active '{}' shows a price at '{}'",
                               fmt::join(step.names, "', '"), step.price));
        return false;
    }
    _player.Reset(player->transform());
    _target.Reset(cheapest->transform());
    const Camera* const camera = Camera::main();
    _camera.Reset(camera != nullptr ? camera->transform() : nullptr);
    return true;
}

bool InputScriptPlayer::TargetTaken() const {
    const Transform* const target = _target.Get();
    // The null test must stay first, as the other two read the target.
    return target == nullptr || !target->gameObject()->activeInHierarchy() ||
           target->parent() != _targetParent.Get();
}

// Recomputes the direction from the current positions and camera each frame, so a moving target or
// a turning camera is followed. Callers must have checked that player and target still exist.
bool InputScriptPlayer::Walk(const InputStep& step) {
    glm::vec3 offset = _target->position() - _player->position();
    offset.y = 0;
    // Kept in a member because the timeout message reports how far away the player still was.
    _distance = glm::length(offset);
    if (_distance <= step.distance) {
        return true;
    }
    // The camera's axes on the ground; world x and z without a camera, or for a camera looking
    // straight down (its up then points where it faces).
    glm::vec3 right(1, 0, 0);
    glm::vec3 forward(0, 0, 1);
    // A camera destroyed during the walk gives null here, and the walk goes on along the world
    // axes.
    if (const Transform* const camera = _camera.Get()) {
        right = Ground(camera->right());
        forward = Ground(camera->forward());
        if (glm::length(forward) < kTiny) {
            forward = Ground(camera->up());
        }
        // Both axes are replaced together; mixing one camera axis with one world axis would give a
        // direction that fits neither.
        if (glm::length(right) < kTiny || glm::length(forward) < kTiny) {
            right = glm::vec3(1, 0, 0);
            forward = glm::vec3(0, 0, 1);
        }
    }
    // The deflection (x, y) with right * x + forward * y along the offset.
    const float det = right.x * forward.z - right.z * forward.x;
    glm::vec2   deflection = std::abs(det) > kTiny
                                 ? glm::vec2((offset.x * forward.z - offset.z * forward.x) / det,
                                             (right.x * offset.z - right.z * offset.x) / det)
                                 : glm::vec2(glm::dot(offset, right), glm::dot(offset, forward));
    const float length = glm::length(deflection);
    // Scaled to length 1, so (3, 4) becomes (0.6, 0.8) and the push is the same at any distance.
    _held = length > kTiny ? deflection / length : glm::vec2(0, 0);
    return false;
}

// Calling an empty std::function throws, so callers check the query first. A field that cannot be
// read counts as not reached.
bool InputScriptPlayer::FieldReached(const InputStep& step) {
    const std::optional<InputFieldValue> read = _query(step.name);
    return read && Reached(*read, step);
}

// Ends the script for good: callers must return false at once and not touch the step again. The
// timed actions end with it, as they run from the same callback.
void InputScriptPlayer::Miss(const InputStep& step, std::string reason) {
    std::string missed =
        step.inner >= 0
            ? fmt::format("entry {}, step {}: {} {}", step.entry, step.inner, StepKindName(step.kind), reason)
            : fmt::format("entry {}: {} {}", step.entry, StepKindName(step.kind), reason);
    Debug::LogWarning(fmt::format("Input script {}; the script stops", missed));
    _missedSteps.push_back(std::move(missed));
    // The failed step counts as ended, so currentStep points behind it; failed() tells this from
    // success.
    ++_step;
    _stepBegun = false;
    Stop();
    _held.reset();
    // Joysticks are set to rest directly, because no further frame of this script will send them a
    // vector.
    for (Joystick* joystick : Joystick::AllEnabled()) {
        joystick->SetInput(glm::vec2(0, 0));
    }
}

}  // namespace Engine
