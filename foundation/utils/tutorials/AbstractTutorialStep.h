#pragma once

#include "foundation/utils/tutorials/ITutorialStep.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

namespace MetaKit::Tembu::UI::Tutorials {

// Base of a tutorial step that lives in the scene. A concrete step gives Show and Hide and calls
// Complete() or Skip() when the player finishes or skips it.
class AbstractTutorialStep : public Engine::Behaviour, public ITutorialStep {
public:
    Engine::Signal<>& OnSkip() override { return _onSkip; }
    Engine::Signal<>& OnComplete() override { return _onComplete; }

    Engine::Task<void> Show(bool animate) override = 0;
    Engine::Task<void> Hide(bool animate) override = 0;

    // Calls the OnSkip / OnComplete subscribers, in subscription order.
    void Skip();
    void Complete();

private:
    Engine::Signal<> _onSkip;
    Engine::Signal<> _onComplete;
};

}  // namespace MetaKit::Tembu::UI::Tutorials
