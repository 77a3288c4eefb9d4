#pragma once

#include "platform/engine/input/KeyCode.h"
#include "platform/engine/input/Touch.h"

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// The device's input as the game reads it: touches, keys and the mouse, updated once a frame in
// the frame loop's input phase. A headless run has no device, so tests and the runner feed it
// with the Simulate* calls; what is fed takes effect in the next input phase (or the current one
// when fed from a frame source), and each finger, key or button changes at most once a frame, so
// a press and a release fed together show as two frames. Touches also act as pointers: a touch
// that begins over UI goes to UIInput (down, drag, up, click), one that begins elsewhere goes into
// the world (Physics::SendPointerDown and SendPointerUp at its end). The mouse is state only.
//
// Input installs its frame hook the first time something is fed to it (or a frame source is
// added); the hook stays across Runtime::Reset, and the state belongs to the world: a reset
// drops touches, keys and anything still queued.
class Input {
public:
    static int touchCount();
    // Throws ArgumentOutOfRangeException for an index outside [0, touchCount).
    static Touch GetTouch(int index);
    static bool  touchSupported() { return true; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Buttons 0 (left), 1 (right) and 2 (middle).
    static bool      GetMouseButton(int button);
    static bool      GetMouseButtonDown(int button);
    static bool      GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();

    // Feeding the device.
    static void SimulateTouchBegin(int fingerId, const glm::vec2& position);
    static void SimulateTouchMove(int fingerId, const glm::vec2& position);
    static void SimulateTouchEnd(int fingerId);
    static void SimulateTouchCancel(int fingerId);
    // A finger (the lowest id not in use) that touches down in one frame and lifts in the next.
    static void SimulateTap(const glm::vec2& position);
    static void SimulateKeyDown(KeyCode key);
    static void SimulateKeyUp(KeyCode key);
    // Down in one frame, up in the next.
    static void SimulateKeyPress(KeyCode key);
    static void SimulateMouseMove(const glm::vec2& position);
    static void SimulateMouseDown(int button);
    static void SimulateMouseUp(int button);

    // A frame source runs at the start of every input phase, before the device state is
    // updated, in the order added (the input script player is one). Sources belong to whoever
    // added them and are not dropped by Runtime::Reset.
    using SourceId = int;
    static SourceId AddFrameSource(std::function<void()> source);
    static void     RemoveFrameSource(SourceId id);

    // Forgets the device state and everything queued.
    static void Reset();
};

}  // namespace Engine
