/*
 * Supplies the shared parts of a scene tutorial: reflected fields, raw step pointers taken from
 * the weak handles, a default offer answer and the abandon signal.
 */
#include "foundation/utils/tutorials/AbstractTutorial.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace MetaKit::Tembu::UI::Tutorials {

void AbstractTutorial::Reflect(Engine::Fields& fields) {
    fields.Field("_id", _id);
    fields.Field("_steps", _steps);
}

std::vector<ITutorialStep*> AbstractTutorial::Steps() const {
    std::vector<ITutorialStep*> steps;
    steps.reserve(_steps.size());
    for (const Engine::Ref<AbstractTutorialStep>& step : _steps) {
        // Null entries are kept, so positions here match those in _steps.
        steps.push_back(step.Get());
    }
    return steps;
}

Engine::Task<TutorialOfferResponse> AbstractTutorial::Offer() {
    // The task is already finished, so awaiting it yields Accepted at once.
    return Engine::Task<TutorialOfferResponse>::FromResult(TutorialOfferResponse::Accepted);
}

void AbstractTutorial::Abandon(bool animate) {
    _onAbandon.Invoke(animate);
}

}  // namespace MetaKit::Tembu::UI::Tutorials
