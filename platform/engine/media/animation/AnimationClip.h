#pragma once

#include "platform/engine/ScriptableObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Fields;

// A call an animation clip makes at a moment of its timeline: the animator hands
// `functionName` and `stringParameter` to the components of its object (IAnimationEventReceiver).
struct AnimationEvent {
    float       time = 0;         // seconds from the start of the clip
    std::string functionName;     // the method the clip calls, "AnimationEvent" say
    std::string stringParameter;  // its text argument

    void Reflect(Fields& fields);
};

// An animation's timeline without the curves: a length, whether it loops and the events it
// calls. Clips are data assets ({"type": "AnimationClip", "fields": {"length": 0.8, "loop": true,
// "events": [{"time": 0.4, "functionName": "AnimationEvent", "stringParameter": "Hit"}]}}),
// named after their file, and shared by the controllers that play them.
class AnimationClip final : public ScriptableObject {
    ENGINE_ASSET("AnimationClip")

public:
    // Events are kept sorted by time (stable for equal times). A negative length reads as zero.
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false,
                                                 std::vector<AnimationEvent> events = {});

    void Reflect(Fields& fields) override;

    float                              length() const { return _length; }
    bool                               isLooping() const { return _loop; }
    const std::vector<AnimationEvent>& events() const { return _events; }
    void                               AddEvent(AnimationEvent event);

private:
    void Normalise();

    float                       _length = 1;  // seconds
    bool                        _loop = false;
    std::vector<AnimationEvent> _events;  // by time
};

}  // namespace Engine
