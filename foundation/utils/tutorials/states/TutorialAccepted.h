/*
 * Defines a state record that adds no data to the base's two ids, so Type() is what tells it from
 * the other records without fields.
 */
#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// The player accepted the offer; the tutorial is shown next.
class TutorialAccepted final : public TutorialStateBase {
public:
    explicit TutorialAccepted(const ITutorial& tutorial) : TutorialStateBase(tutorial) {}
    // The strings are taken by value and moved into the base.
    TutorialAccepted(std::string id, std::string tutorialId)
        : TutorialStateBase(std::move(id), std::move(tutorialId)) {}

    TutorialStateType Type() const override { return TutorialStateType::Accepted; }
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
