#include "arcade_components/characters/GenericAnimationEventReceiver.h"

#include "platform/engine/ComponentFactory.h"

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(GenericAnimationEventReceiver);

void GenericAnimationEventReceiver::AnimationEvent(const std::string& parameter) {
    if (OnAnimationEvent.Count() > 0) {
        OnAnimationEvent.Invoke(parameter);
    }
}

bool GenericAnimationEventReceiver::RelayAnimationEvent(std::string_view functionName,
                                                        std::string_view stringParameter) {
    if (functionName != MethodName) {
        return false;
    }
    // The text goes through the receiver's own string, so a steady swing allocates nothing; an event
    // relayed while another one is (a listener's call firing more) takes a string of its own.
    if (_relaying) {
        AnimationEvent(std::string(stringParameter));
        return true;
    }
    _relaying = true;
    _parameter.assign(stringParameter);
    try {
        AnimationEvent(_parameter);
    } catch (...) {
        _relaying = false;
        throw;
    }
    _relaying = false;
    return true;
}

}  // namespace TembuPavro::Arcade
