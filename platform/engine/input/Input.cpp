/*
 * Holds the input state that the game reads and the queues that the Simulate calls fill. Feeding
 * only queues; once a frame, Update runs the frame sources, ages the touches, applies the queues
 * and then sends the changed touches on as pointers to the UI or the physics world. The getters
 * read what the last Update left, so the answers stay the same for the rest of the frame unless
 * the state is cleared. State and frame sources are separate statics, because the first is cleared
 * when the world changes and the second isn't.
 */
#include "platform/engine/input/Input.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/UIInput.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace Engine {

namespace {

struct TouchEvent {
    enum class Kind { Begin, Move, End, Cancel };
    Kind      kind;
    int       fingerId;
    glm::vec2 position;
};

struct ButtonEvent {
    int  code;  // a KeyCode value, or a mouse button
    bool down;
};

// A touch as the game sees it, plus what is needed between frames to time it and to send its
// release to the side that got its press.
struct TrackedTouch {
    Touch  touch;
    double lastChange = 0;   // unscaled time of its last change
    bool   inWorld = false;  // began away from the UI, so it is a world pointer
};

// Pressed buttons with their frame edges; queued changes apply one per button per frame.
struct Buttons {
    std::set<int>            held;
    std::set<int>            down;
    std::set<int>            up;
    std::vector<ButtonEvent> pending;

    void Clear() {
        held.clear();
        down.clear();
        up.clear();
        pending.clear();
    }

    // Starts a new frame of edges: down and up hold only what changed in this call, while held
    // carries over. With down, up, down queued for one key, three calls are needed: the first
    // presses it, the second releases it and the third presses it again.
    void Apply() {
        down.clear();
        up.clear();
        std::set<int>            changed;
        std::vector<ButtonEvent> later;
        for (const ButtonEvent& event : pending) {
            // Once a code has changed, all its further events wait, which keeps them in order.
            if (changed.count(event.code) != 0) {
                later.push_back(event);
                continue;
            }
            const bool isHeld = held.count(event.code) != 0;
            // An event that changes nothing doesn't use up the code's turn: for a held key, a
            // queued down is dropped and an up behind it still applies in this frame.
            if (event.down == isHeld) {
                continue;  // already in that state
            }
            changed.insert(event.code);
            if (event.down) {
                held.insert(event.code);
                down.insert(event.code);
            } else {
                held.erase(event.code);
                up.insert(event.code);
            }
        }
        // Replaces the queue with the postponed events, so those come before whatever is fed next.
        pending = std::move(later);
    }
};

struct InputState {
    // The world this state was filled for, compared in State().
    uint64_t                  world = 0;
    std::vector<TrackedTouch> touches;  // in the order they began
    std::vector<TouchEvent>   pendingTouches;
    Buttons                   keys;
    Buttons                   mouse;
    glm::vec2                 mousePosition{0, 0};
    // Waits here until Update copies it, so mousePosition doesn't change in the middle of a frame.
    glm::vec2                 pendingMousePosition{0, 0};
    bool                      mouseMoved = false;

    void Clear() {
        touches.clear();
        pendingTouches.clear();
        keys.Clear();
        mouse.Clear();
        mousePosition = glm::vec2(0, 0);
        pendingMousePosition = glm::vec2(0, 0);
        mouseMoved = false;
    }
};

// The id is what finds a source again, since std::function objects can't be compared with each
// other.
struct Source {
    Input::SourceId       id;
    std::function<void()> call;
};

struct Sources {
    std::vector<Source> list;
    Input::SourceId     nextId = 1;
    // Stays true once set, so the hook is added a single time.
    bool                installed = false;
};

Sources& FrameSources() {
    static Sources sources;
    return sources;
}

// Clears the state on the first access after the world id changes, so no reset callback is needed.
// Go through this function for each access; a reference kept over a world change would show the
// old world's input until someone calls it again.
InputState& State() {
    static InputState state;
    const uint64_t    world = Runtime::WorldId();
    if (state.world != world) {
        state.world = world;
        state.Clear();
    }
    return state;
}

// Declared ahead because the hook below calls it.
void Update();

void EnsureInstalled() {
    Sources& sources = FrameSources();
    if (!sources.installed) {
        sources.installed = true;
        Runtime::AddHook(FramePhase::Input, [] { Update(); });
    }
}

// The result points into the touches vector, so adding or erasing a touch can leave it dangling.
// Look it up again after either.
TrackedTouch* FindTouch(InputState& state, int fingerId) {
    for (TrackedTouch& tracked : state.touches) {
        if (tracked.touch.fingerId == fingerId) {
            return &tracked;
        }
    }
    return nullptr;
}

// Applies the queued touch events: per finger, moves gather until one begin, end or cancel has
// been applied; what follows it waits for the next frame.
void ApplyTouches(InputState& state, std::vector<int>& changedFingers) {
    // One time for the whole batch, so all the touches changed in this frame share the same stamp.
    const double            now = Time::unscaledTimeAsDouble();
    std::set<int>           phaseChanged;
    std::vector<TouchEvent> later;
    for (const TouchEvent& event : state.pendingTouches) {
        // Moves don't enter a finger in this set, so several of them can apply in one frame; after
        // a begin, end or cancel, the rest of that finger's events wait in order.
        if (phaseChanged.count(event.fingerId) != 0) {
            later.push_back(event);
            continue;
        }
        TrackedTouch* tracked = FindTouch(state, event.fingerId);
        switch (event.kind) {
        case TouchEvent::Kind::Begin: {
            if (tracked != nullptr) {
                // This continues the event loop, not just the switch, so an ignored event doesn't
                // mark the finger as changed.
                continue;  // that finger is already down
            }
            TrackedTouch fresh;
            fresh.touch.fingerId = event.fingerId;
            fresh.touch.position = event.position;
            fresh.touch.rawPosition = event.position;
            fresh.touch.phase = TouchPhase::Began;
            fresh.lastChange = now;
            state.touches.push_back(fresh);
            phaseChanged.insert(event.fingerId);
            break;
        }
        case TouchEvent::Kind::Move:
            if (tracked == nullptr) {
                continue;
            }
            // Deltas add up over the frame's moves: from x = 10 to 14 and then 20 gives 4 + 6 =
            // 10, while position ends at 20.
            tracked->touch.deltaPosition += event.position - tracked->touch.position;
            tracked->touch.position = event.position;
            if (tracked->touch.phase == TouchPhase::Stationary) {
                tracked->touch.phase = TouchPhase::Moved;
            }
            break;
        case TouchEvent::Kind::End:
        case TouchEvent::Kind::Cancel:
            if (tracked == nullptr) {
                continue;
            }
            if (tracked->touch.phase == TouchPhase::Began) {
                later.push_back(event);  // a touch shows as begun for one frame before it ends
                phaseChanged.insert(event.fingerId);
                continue;
            }
            // Position and delta are left alone, so a touch ends where it last was. It stays in
            // the list for this frame, so that the game can see the final phase.
            tracked->touch.phase =
                event.kind == TouchEvent::Kind::End ? TouchPhase::Ended : TouchPhase::Canceled;
            phaseChanged.insert(event.fingerId);
            break;
        }
        if (std::find(changedFingers.begin(), changedFingers.end(), event.fingerId) == changedFingers.end()) {
            changedFingers.push_back(event.fingerId);
        }
    }
    state.pendingTouches = std::move(later);
    for (TrackedTouch& tracked : state.touches) {
        if (std::find(changedFingers.begin(), changedFingers.end(), tracked.touch.fingerId) !=
            changedFingers.end()) {
            // Time since the finger's previous change: last changed at 2.0 s and now at 2.5 s
            // gives 0.5. A touch that has just begun gets 0, as its lastChange was set to now.
            // Unchanged fingers keep their old value.
            tracked.touch.deltaTime = static_cast<float>(now - tracked.lastChange);
            tracked.lastChange = now;
        }
    }
}

// Touches act as pointers: into the UI when they begin over it, otherwise into the world.
void RoutePointers(InputState& state, const std::vector<int>& changedFingers) {
    // Goes by index, rereads the size and works on a copy of the touch, so the loop holds up if a
    // handler called from here changes the list, as Input::Reset would.
    for (size_t i = 0; i < state.touches.size(); ++i) {
        const Touch touch = state.touches[i].touch;
        if (std::find(changedFingers.begin(), changedFingers.end(), touch.fingerId) == changedFingers.end()) {
            continue;
        }
        switch (touch.phase) {
        case TouchPhase::Began: {
            const bool overUI = UIInput::PointerDown(touch.fingerId, touch.position);
            // The UI is asked first, and the world gets the press only when the UI reports that it
            // wasn't hit.
            if (!overUI) {
                Physics::SendPointerDown(touch.position, touch.fingerId);
            }
            // Looked up anew, because the handlers just called may have removed the touch.
            if (TrackedTouch* tracked = FindTouch(state, touch.fingerId)) {
                tracked->inWorld = !overUI;
            }
            break;
        }
        case TouchPhase::Moved:
            UIInput::PointerMove(touch.fingerId, touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            const TrackedTouch* tracked = FindTouch(state, touch.fingerId);
            // The release goes to the side that took the press, even if the finger has since moved
            // over the other. A canceled touch is released the same way as an ended one.
            if (tracked != nullptr && tracked->inWorld) {
                Physics::SendPointerUp(touch.position, touch.fingerId);
            } else {
                UIInput::PointerUp(touch.fingerId, touch.position);
            }
            break;
        }
        case TouchPhase::Stationary:
            break;
        }
    }
}

void Update() {
    // Sources first: what they feed applies in this frame.
    const std::vector<Source> sources = FrameSources().list;
    // This walks a copy, so sources may add or remove sources while running; one added now first
    // runs in the next frame.
    for (const Source& source : sources) {
        const auto& live = FrameSources().list;
        // Skips a source that an earlier one removed during this pass.
        if (std::any_of(live.begin(), live.end(), [&](const Source& s) { return s.id == source.id; })) {
            Runtime::Guard(source.call);
        }
    }

    InputState& state = State();
    // These touches had their frame in the final phase. They must go before new events apply, or a
    // Begin that reuses the finger id would be dropped as already down.
    std::erase_if(state.touches, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    // Stationary with no movement is the starting point for each remaining touch; ApplyTouches
    // changes it for those with events.
    for (TrackedTouch& tracked : state.touches) {
        tracked.touch.phase = TouchPhase::Stationary;
        tracked.touch.deltaPosition = glm::vec2(0, 0);
    }
    std::vector<int> changedFingers;
    ApplyTouches(state, changedFingers);
    state.keys.Apply();
    state.mouse.Apply();
    // Several moves fed within a frame leave just the last position, with no steps in between.
    if (state.mouseMoved) {
        state.mousePosition = state.pendingMousePosition;
        state.mouseMoved = false;
    }
    // Runs last, so handlers that read Input find touches, keys and mouse already up to date for
    // this frame.
    RoutePointers(state, changedFingers);
}

// Entry for the feeding calls: installs the hook first, since without it the queues would never be
// applied. The getters use State() directly and so don't install anything.
InputState& Feed() {
    EnsureInstalled();
    return State();
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    // The index is checked while still signed, so a negative one is refused before the cast below
    // could turn it into a huge number.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw ArgumentOutOfRangeException(
            fmt::format("Index out of bounds: touch {} of {}.", index, touches.size()));
    }
    return touches[static_cast<size_t>(index)].touch;
}

// Reads the applied state: a key fed after this frame's input phase shows up in the next one.
bool Input::GetKey(KeyCode key) {
    return State().keys.held.count(static_cast<int>(key)) != 0;
}
bool Input::GetKeyDown(KeyCode key) {
    return State().keys.down.count(static_cast<int>(key)) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return State().keys.up.count(static_cast<int>(key)) != 0;
}
bool Input::anyKey() {
    return !State().keys.held.empty() || !State().mouse.held.empty();
}
bool Input::anyKeyDown() {
    return !State().keys.down.empty() || !State().mouse.down.empty();
}

bool Input::GetMouseButton(int button) {
    return State().mouse.held.count(button) != 0;
}
bool Input::GetMouseButtonDown(int button) {
    return State().mouse.down.count(button) != 0;
}
bool Input::GetMouseButtonUp(int button) {
    return State().mouse.up.count(button) != 0;
}
glm::vec3 Input::mousePosition() {
    // The mouse has no depth, so z is 0.
    return glm::vec3(State().mousePosition, 0);
}

void Input::SimulateTouchBegin(int fingerId, const glm::vec2& position) {
    Feed().pendingTouches.push_back(TouchEvent{TouchEvent::Kind::Begin, fingerId, position});
}

void Input::SimulateTouchMove(int fingerId, const glm::vec2& position) {
    Feed().pendingTouches.push_back(TouchEvent{TouchEvent::Kind::Move, fingerId, position});
}

void Input::SimulateTouchEnd(int fingerId) {
    // The zero position is a filler; ending or canceling a touch doesn't read it.
    Feed().pendingTouches.push_back(TouchEvent{TouchEvent::Kind::End, fingerId, glm::vec2(0, 0)});
}

void Input::SimulateTouchCancel(int fingerId) {
    Feed().pendingTouches.push_back(TouchEvent{TouchEvent::Kind::Cancel, fingerId, glm::vec2(0, 0)});
}

void Input::SimulateTap(const glm::vec2& position) {
    InputState& state = Feed();
    // The lowest finger id neither down nor queued.
    const auto taken = [&state](int id) {
        return FindTouch(state, id) != nullptr ||
               std::any_of(state.pendingTouches.begin(), state.pendingTouches.end(),
                           [id](const TouchEvent& e) { return e.fingerId == id; });
    };
    // With finger 0 down and finger 1 only queued, the tap takes 2. Counting queued fingers lets
    // several taps fed together each get their own id.
    int fingerId = 0;
    while (taken(fingerId)) {
        ++fingerId;
    }
    // Both events are queued at once; ApplyTouches holds the End back for a frame after the Begin.
    state.pendingTouches.push_back(TouchEvent{TouchEvent::Kind::Begin, fingerId, position});
    state.pendingTouches.push_back(TouchEvent{TouchEvent::Kind::End, fingerId, position});
}

void Input::SimulateKeyDown(KeyCode key) {
    Feed().keys.pending.push_back({static_cast<int>(key), true});
}
void Input::SimulateKeyUp(KeyCode key) {
    Feed().keys.pending.push_back({static_cast<int>(key), false});
}

void Input::SimulateKeyPress(KeyCode key) {
    // The order matters: for a key that is up, an up queued first would be dropped as no change
    // and the key would stay held.
    SimulateKeyDown(key);
    SimulateKeyUp(key);
}

void Input::SimulateMouseMove(const glm::vec2& position) {
    InputState& state = Feed();
    state.pendingMousePosition = position;
    // A flag rather than a comparison of positions, so that a move to (0, 0) counts too.
    state.mouseMoved = true;
}

void Input::SimulateMouseDown(int button) {
    Feed().mouse.pending.push_back({button, true});
}
void Input::SimulateMouseUp(int button) {
    Feed().mouse.pending.push_back({button, false});
}

Input::SourceId Input::AddFrameSource(std::function<void()> source) {
    // The hook is needed even when nothing has been fed yet, because Update is what calls the
    // sources.
    EnsureInstalled();
    Sources&       sources = FrameSources();
    // Ids count up from 1 and aren't reused, so an old id can't remove a newer source.
    const SourceId id = sources.nextId++;
    sources.list.push_back(Source{id, std::move(source)});
    return id;
}

void Input::RemoveFrameSource(SourceId id) {
    // An unknown or already removed id matches nothing and has no effect.
    std::erase_if(FrameSources().list, [id](const Source& s) { return s.id == id; });
}

void Input::Reset() {
    // Leaves the frame sources and the hook in place. Touches that are down vanish without an
    // Ended or Canceled phase, and no pointer release is sent for them.
    State().Clear();
}

}  // namespace Engine
