/*
 * Defines a record with no fields of its own; code holding it through the base tells it apart by
 * Type().
 */
#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// The player declined the offer: the run is over.
class TutorialDeclined final : public TutorialStateBase {
public:
    explicit TutorialDeclined(const ITutorial& tutorial) : TutorialStateBase(tutorial) {}
    // The record's own id precedes the tutorial's; the compiler cannot catch a swap of the two.
    TutorialDeclined(std::string id, std::string tutorialId)
        : TutorialStateBase(std::move(id), std::move(tutorialId)) {}

    TutorialStateType Type() const override { return TutorialStateType::Declined; }
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
