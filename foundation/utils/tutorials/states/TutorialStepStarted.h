/*
 * Holds a state record made of the base's ids and the index of one step; a later step needs a new
 * record, since the index is const.
 */
#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <cstdint>
#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// Step StepIndex is on show and waits for the player.
class TutorialStepStarted final : public TutorialStateBase {
public:
    // The index is stored as given, with no check against the tutorial's number of steps.
    TutorialStepStarted(const ITutorial& tutorial, int32_t stepIndex)
        : TutorialStateBase(tutorial), _stepIndex(stepIndex) {}
    TutorialStepStarted(std::string id, std::string tutorialId, int32_t stepIndex)
        : TutorialStateBase(std::move(id), std::move(tutorialId)), _stepIndex(stepIndex) {}

    TutorialStateType Type() const override { return TutorialStateType::StepStarted; }
    int32_t           StepIndex() const { return _stepIndex; }

private:
    const int32_t _stepIndex;  // from 0
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
