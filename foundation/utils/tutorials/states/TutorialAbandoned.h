/*
 * Holds a state record that adds a step index and an animate flag to the two ids kept by the base;
 * every field is const, so a finished record cannot be assigned over.
 */
#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <cstdint>
#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// The player left the tutorial during step StepIndex; Animate tells how the tutorial hides.
class TutorialAbandoned final : public TutorialStateBase {
public:
    TutorialAbandoned(const ITutorial& tutorial, int32_t stepIndex, bool animate)
        : TutorialStateBase(tutorial), _stepIndex(stepIndex), _animate(animate) {}
    // Record id first, then tutorial id: both are plain strings, so swapping them would still
    // compile.
    TutorialAbandoned(std::string id, std::string tutorialId, int32_t stepIndex, bool animate)
        : TutorialStateBase(std::move(id), std::move(tutorialId)), _stepIndex(stepIndex), _animate(animate) {}

    TutorialStateType Type() const override { return TutorialStateType::Abandoned; }
    int32_t           StepIndex() const { return _stepIndex; }
    bool              Animate() const { return _animate; }

private:
    const int32_t _stepIndex;  // from 0
    const bool    _animate;
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
