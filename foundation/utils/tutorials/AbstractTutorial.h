#pragma once

#include "foundation/utils/tutorials/AbstractTutorialStep.h"
#include "foundation/utils/tutorials/ITutorial.h"
#include "foundation/utils/tutorials/ITutorialStep.h"
#include "foundation/utils/tutorials/TutorialOfferResponse.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <string>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace MetaKit::Tembu::UI::Tutorials {

// Base of a tutorial that lives in the scene: its id and its steps are set in scene data
// ("_id", "_steps"). A concrete tutorial gives Show and Hide, may override Offer to ask the
// player, and calls Abandon when the player leaves it.
class AbstractTutorial : public Engine::Behaviour, public ITutorial {
public:
    void Reflect(Engine::Fields& fields) override;

    Engine::Signal<bool>& OnAbandon() override { return _onAbandon; }
    std::string           Id() const override { return _id; }
    // The step components in order; a step whose object is gone reads as nullptr.
    std::vector<ITutorialStep*> Steps() const override;

    Engine::Task<void> Show(bool animate) override = 0;
    Engine::Task<void> Hide(bool animate) override = 0;
    // Accepts at once; a tutorial that asks the player overrides it.
    Engine::Task<TutorialOfferResponse> Offer() override;

    // Calls the OnAbandon subscribers with `animate`.
    void Abandon(bool animate);

protected:
    std::string                                    _id;     // empty until set
    std::vector<Engine::Ref<AbstractTutorialStep>> _steps;  // in the order they run

private:
    Engine::Signal<bool> _onAbandon;
};

}  // namespace MetaKit::Tembu::UI::Tutorials
