#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "platform/engine/media/animation/IAnimationEventReceiver.h"

#include <string>
#include <string_view>

namespace TembuPavro::Arcade {

namespace detail {
// Takes the engine's animation-event call under another name, so that the receiver's own event
// may carry the name the framework gives it.
class AnimationEventRelay : public Engine::IAnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view functionName, std::string_view stringParameter) final {
        return RelayAnimationEvent(functionName, stringParameter);
    }

protected:
    virtual bool RelayAnimationEvent(std::string_view functionName, std::string_view stringParameter) = 0;
};
}  // namespace detail

// Sits on a character's animated model and passes the model's animation events (clips call
// "AnimationEvent" with the event's text) on to listeners.
class GenericAnimationEventReceiver final : public Engine::Behaviour, public detail::AnimationEventRelay {
    ENGINE_COMPONENT("GenericAnimationEventReceiver")

public:
    static constexpr const char* MethodName = "AnimationEvent";

    Engine::Signal<const std::string&> OnAnimationEvent;

    // Raises OnAnimationEvent with the text when anyone listens.
    void AnimationEvent(const std::string& parameter);

protected:
    bool RelayAnimationEvent(std::string_view functionName, std::string_view stringParameter) override;

private:
    std::string _parameter;  // the text being relayed
    bool        _relaying = false;
};

}  // namespace TembuPavro::Arcade
