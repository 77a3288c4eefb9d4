#include "platform/engine/input/InputScriptPlayer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/UIInput.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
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

glm::vec3 Ground(glm::vec3 vector) {
    vector.y = 0;
    const float length = glm::length(vector);
    return length > kTiny ? vector / length : glm::vec3(0);
}

bool Reached(const InputFieldValue& read, const InputFieldValue& wanted) {
    if (const double* number = std::get_if<double>(&wanted)) {
        const double* actual = std::get_if<double>(&read);
        return actual != nullptr && *actual >= *number;
    }
    return read == wanted;
}

std::string Describe(const InputFieldValue& value) {
    if (const double* number = std::get_if<double>(&value)) {
        return fmt::format("{}", *number);
    }
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    return fmt::format("\"{}\"", std::get<std::string>(value));
}

std::string_view StepName(InputStep::Kind kind) {
    switch (kind) {
    case InputStep::Kind::WalkTo:
        return "walk_to";
    case InputStep::Kind::Wait:
        return "wait";
    case InputStep::Kind::WaitFor:
        return "wait_for";
    }
    return "step";
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script, FieldQuery query)
    : _script(std::move(script)), _query(std::move(query)) {}

InputScriptPlayer::~InputScriptPlayer() {
    Stop();
}

void InputScriptPlayer::Start() {
    Stop();
    _startTime = Time::unscaledTimeAsDouble();
    _next = 0;
    _held.reset();
    _drag.reset();
    _missedTaps.clear();
    _missedSteps.clear();
    _step = 0;
    _stepBegun = false;
    _sourceId = Input::AddFrameSource([this] { Frame(); });
}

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

void InputScriptPlayer::Frame() {
    const double elapsed = Time::unscaledTimeAsDouble() - _startTime;
    const auto&  actions = _script.actions();
    // A drag pressed earlier moves first, so one that this frame's actions start is pressed now
    // and moves from the next frame on.
    AdvanceDrag(elapsed);
    while (_next < actions.size() && actions[_next].at <= elapsed + kTimeSlack) {
        const InputAction& action = actions[_next];
        ++_next;
        Apply(action);
    }
    if (!RunStep(elapsed)) {
        return;
    }
    if (_held) {
        for (Joystick* joystick : Joystick::AllEnabled()) {
            joystick->SetInput(*_held);
        }
    }
}

void InputScriptPlayer::Apply(const InputAction& action) {
    switch (action.kind) {
    case InputAction::Kind::Joystick:
        _held = action.vector;
        break;
    case InputAction::Kind::Tap: {
        std::string failure;
        if (!UIInput::Click(action.name, &failure)) {
            std::string missed = fmt::format("{} s: {}", action.at, failure);
            Debug::LogWarning(
                fmt::format("Input script entry {}: tap on '{}' at {}", action.entry, action.name, missed));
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
        _drag = Drag{action.vector, action.to, action.vector, Time::unscaledTimeAsDouble() - _startTime,
                     action.seconds};
        break;
    }
    }
}

void InputScriptPlayer::AdvanceDrag(double elapsed) {
    if (!_drag) {
        return;
    }
    const double    progress = std::clamp((elapsed - _drag->start) / _drag->seconds, 0.0, 1.0);
    const glm::vec2 at = _drag->from + (_drag->to - _drag->from) * static_cast<float>(progress);
    UIInput::PointerMove(kDragPointer, at);
    _drag->last = at;
    if (progress >= 1.0) {
        UIInput::PointerUp(kDragPointer, _drag->to);
        _drag.reset();
    }
}

bool InputScriptPlayer::RunStep(double elapsed) {
    const auto& steps = _script.steps();
    // A step that ends lets the next begin in the same frame, so a wait of 0 costs no frame.
    while (_step < steps.size()) {
        const InputStep& step = steps[_step];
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
            if (_player.Get() == nullptr || _target.Get() == nullptr) {
                Miss(step, "the player or the target was destroyed");
                return false;
            }
            done = Walk(step);
            break;
        case InputStep::Kind::Wait:
            done = taken + kTimeSlack >= step.limit;
            break;
        case InputStep::Kind::WaitFor:
            if (elapsed + kTimeSlack >= _nextRead) {
                _nextRead = elapsed + kFieldReadInterval;
                done = FieldReached(step);
            }
            break;
        }
        if (!done && step.kind != InputStep::Kind::Wait && taken > step.limit + kTimeSlack) {
            if (step.kind == InputStep::Kind::WalkTo) {
                Miss(step, fmt::format("'{}' not reached within {} s ({:.2f} away)", step.name, step.limit,
                                       _distance));
            } else {
                const std::optional<InputFieldValue> read = _query(step.name);
                Miss(step, fmt::format("'{}' did not reach {} within {} s (it reads {})", step.name,
                                       Describe(step.value), step.limit, read ? Describe(*read) : "nothing"));
            }
            return false;
        }
        if (!done) {
            return true;
        }
        _held = glm::vec2(0, 0);
        ++_step;
        _stepBegun = false;
    }
    return true;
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
        _target.Reset(target->transform());
        _player.Reset(player->transform());
        const Camera* const camera = Camera::main();
        _camera.Reset(camera != nullptr ? camera->transform() : nullptr);
        break;
    }
    case InputStep::Kind::WaitFor:
        if (!_query) {
            Miss(step, "this run has no fields to read");
            return false;
        }
        _nextRead = elapsed;
        break;
    case InputStep::Kind::Wait:
        break;
    }
    return true;
}

bool InputScriptPlayer::Walk(const InputStep& step) {
    glm::vec3 offset = _target->position() - _player->position();
    offset.y = 0;
    _distance = glm::length(offset);
    if (_distance <= step.distance) {
        return true;
    }
    // The camera's axes on the ground; world x and z without a camera, or for a camera looking
    // straight down (its up then points where it faces).
    glm::vec3 right(1, 0, 0);
    glm::vec3 forward(0, 0, 1);
    if (const Transform* const camera = _camera.Get()) {
        right = Ground(camera->right());
        forward = Ground(camera->forward());
        if (glm::length(forward) < kTiny) {
            forward = Ground(camera->up());
        }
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
    _held = length > kTiny ? deflection / length : glm::vec2(0, 0);
    return false;
}

bool InputScriptPlayer::FieldReached(const InputStep& step) {
    const std::optional<InputFieldValue> read = _query(step.name);
    return read && Reached(*read, step.value);
}

void InputScriptPlayer::Miss(const InputStep& step, std::string reason) {
    std::string missed = fmt::format("entry {}: {} {}", step.entry, StepName(step.kind), reason);
    Debug::LogWarning(fmt::format("Input script {}; the script stops", missed));
    _missedSteps.push_back(std::move(missed));
    ++_step;
    _stepBegun = false;
    Stop();
    _held.reset();
    for (Joystick* joystick : Joystick::AllEnabled()) {
        joystick->SetInput(glm::vec2(0, 0));
    }
}

}  // namespace Engine
