/*
 * Defines a record that carries only the base's ids and reports its type, with no step index
 * because no step is involved yet.
 */
#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// A run that has not offered its tutorial yet.
class TutorialUnstarted final : public TutorialStateBase {
public:
    explicit TutorialUnstarted(const ITutorial& tutorial) : TutorialStateBase(tutorial) {}
    // Both ids are moved into the base, which stores them unchanged.
    TutorialUnstarted(std::string id, std::string tutorialId)
        : TutorialStateBase(std::move(id), std::move(tutorialId)) {}

    TutorialStateType Type() const override { return TutorialStateType::Unstarted; }
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
