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
    AnimationEvent(std::string(stringParameter));
    return true;
}

}  // namespace TembuPavro::Arcade
