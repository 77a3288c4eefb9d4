/*
 * Builds and loads animation clips, which hold a length, a loop flag and timed events. Create,
 * loading through Reflect and AddEvent all finish in Normalise, so readers find a length that is
 * not negative and events in time order.
 */
#include "platform/engine/media/animation/AnimationClip.h"

#include "platform/engine/Fields.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER_ASSET(AnimationClip);

void AnimationEvent::Reflect(Fields& fields) {
    fields.Field("time", time);
    fields.Field("functionName", functionName);
    fields.Field("stringParameter", stringParameter);
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop,
                                                     std::vector<AnimationEvent> events) {
    auto clip = std::make_shared<AnimationClip>();
    clip->set_name(std::move(name));
    clip->_length = length;
    clip->_loop = loop;
    clip->_events = std::move(events);
    clip->Normalise();
    return clip;
}

void AnimationClip::Reflect(Fields& fields) {
    fields.Field("length", _length);
    fields.Field("loop", _loop);
    fields.Field("events", _events);
    if (fields.IsLoading()) {
        Normalise();
    }
}

void AnimationClip::AddEvent(AnimationEvent event) {
    _events.push_back(std::move(event));
    Normalise();
}

// Must run after each change to the events or the length. The stable sort keeps events with equal
// times in the order they were added.
void AnimationClip::Normalise() {
    _length = std::max(_length, 0.0f);
    std::stable_sort(_events.begin(), _events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace Engine
