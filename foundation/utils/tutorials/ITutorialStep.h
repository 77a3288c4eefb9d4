#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <functional>

namespace MetaKit::Tembu::UI::Tutorials {

// Handlers of a step's two events; they take no arguments.
using TutorialStepSkipHandler = std::function<void()>;
using TutorialStepCompleteHandler = std::function<void()>;

// One step of a tutorial: shown, then waited on until the player completes or skips it, then
// hidden. The step raises OnComplete or OnSkip itself when the player finishes or skips it.
class ITutorialStep {
public:
    virtual ~ITutorialStep() = default;

    // Subscribing returns a token; unsubscribing takes it back.
    virtual Engine::Signal<>& OnSkip() = 0;
    virtual Engine::Signal<>& OnComplete() = 0;

    virtual Engine::Task<void> Show(bool animate) = 0;
    virtual Engine::Task<void> Hide(bool animate) = 0;
};

}  // namespace MetaKit::Tembu::UI::Tutorials
