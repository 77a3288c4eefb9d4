/*
 * Holds a state record made of the base's ids and one step index, fixed at construction and
 * readable only through the concrete type.
 */
#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <cstdint>
#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// The player completed step StepIndex.
class TutorialStepCompleted final : public TutorialStateBase {
public:
    TutorialStepCompleted(const ITutorial& tutorial, int32_t stepIndex)
        : TutorialStateBase(tutorial), _stepIndex(stepIndex) {}
    // Keeps the given ids instead of generating one, so a restored record has the same identity as
    // the stored one.
    TutorialStepCompleted(std::string id, std::string tutorialId, int32_t stepIndex)
        : TutorialStateBase(std::move(id), std::move(tutorialId)), _stepIndex(stepIndex) {}

    TutorialStateType Type() const override { return TutorialStateType::StepCompleted; }
    int32_t           StepIndex() const { return _stepIndex; }

private:
    const int32_t _stepIndex;  // from 0
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
