#pragma once

#include "foundation/utils/tutorials/ITutorialStep.h"
#include "foundation/utils/tutorials/TutorialOfferResponse.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace MetaKit::Tembu::UI::Tutorials {

// Handler of a tutorial's abandonment: whether the tutorial should hide with animation.
using TutorialAbandonHandler = std::function<void(bool animate)>;

// A tutorial the runner can drive: a non-empty id, an ordered list of at least one step, and a
// way to offer, show and hide it. It raises OnAbandon when the player leaves it.
class ITutorial {
public:
    virtual ~ITutorial() = default;

    virtual Engine::Signal<bool>& OnAbandon() = 0;
    virtual std::string           Id() const = 0;
    // The steps in order, valid for the current call only; a missing step reads as nullptr.
    virtual std::vector<ITutorialStep*>         Steps() const = 0;
    virtual Engine::Task<TutorialOfferResponse> Offer() = 0;
    virtual Engine::Task<void>                  Show(bool animate) = 0;
    virtual Engine::Task<void>                  Hide(bool animate) = 0;
};

}  // namespace MetaKit::Tembu::UI::Tutorials
