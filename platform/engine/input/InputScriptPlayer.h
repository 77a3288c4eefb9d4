#pragma once

#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Engine {

// Plays an input script into the running game. Once started, at the start of every frame's input
// phase it applies, in order, the actions whose time has come (real time since Start, so a
// paused game still gets its input), then holds the joystick: every active, enabled Joystick
// gets the last joystick vector (SetInput) each frame until the next joystick action, so a
// joystick shown again after a popup takes the held vector at once. Without any joystick action
// yet it leaves joysticks alone. A tap that finds no clickable control is logged as a warning
// and the script goes on. It stops when destroyed.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Starts (or restarts) the script now: time 0 is the current unscaled time.
    void Start();
    void Stop();
    bool isPlaying() const { return _sourceId != 0; }
    // Every action has been applied.
    bool   isFinished() const { return _next >= _script.actions().size(); }
    size_t appliedCount() const { return _next; }
    // The joystick vector being held, if a joystick action has run.
    std::optional<glm::vec2> heldJoystick() const { return _held; }
    // Taps that found no control, as "<at> s: <reason>".
    const std::vector<std::string>& missedTaps() const { return _missedTaps; }

    const InputScript& script() const { return _script; }

private:
    void Frame();
    void Apply(const InputAction& action);

    InputScript              _script;
    Input::SourceId          _sourceId = 0;
    double                   _startTime = 0;
    size_t                   _next = 0;
    std::optional<glm::vec2> _held;
    std::vector<std::string> _missedTaps;
};

}  // namespace Engine
