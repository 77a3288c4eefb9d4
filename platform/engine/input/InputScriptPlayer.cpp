#include "platform/engine/input/InputScriptPlayer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/ui/UIInput.h"

#include <fmt/format.h>

namespace Engine {

namespace {
// Actions due within this much of the frame's time still run in that frame (float times).
constexpr double kTimeSlack = 1e-6;
}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script) : _script(std::move(script)) {}

InputScriptPlayer::~InputScriptPlayer() {
    Stop();
}

void InputScriptPlayer::Start() {
    Stop();
    _startTime = Time::unscaledTimeAsDouble();
    _next = 0;
    _held.reset();
    _missedTaps.clear();
    _sourceId = Input::AddFrameSource([this] { Frame(); });
}

void InputScriptPlayer::Stop() {
    if (_sourceId != 0) {
        Input::RemoveFrameSource(_sourceId);
        _sourceId = 0;
    }
}

void InputScriptPlayer::Frame() {
    const double elapsed = Time::unscaledTimeAsDouble() - _startTime;
    const auto&  actions = _script.actions();
    while (_next < actions.size() && actions[_next].at <= elapsed + kTimeSlack) {
        const InputAction& action = actions[_next];
        ++_next;
        Apply(action);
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
    }
}

}  // namespace Engine
