/*
 * Defines a record with nothing beyond the base's ids, where the reported type carries the whole
 * meaning.
 */
#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// Every step was completed or skipped: the run is over.
class TutorialCompleted final : public TutorialStateBase {
public:
    // Explicit, so a tutorial never turns into a finished-run record through an implicit
    // conversion.
    explicit TutorialCompleted(const ITutorial& tutorial) : TutorialStateBase(tutorial) {}
    TutorialCompleted(std::string id, std::string tutorialId)
        : TutorialStateBase(std::move(id), std::move(tutorialId)) {}

    TutorialStateType Type() const override { return TutorialStateType::Completed; }
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
