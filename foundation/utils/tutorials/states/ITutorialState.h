#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"

#include <string>

namespace MetaKit::Tembu::UI::Tutorials::States {

// One recorded stage of a tutorial run. Records are immutable once made, so a run can be
// inspected, stored and continued later, and copies of a run can share them.
class ITutorialState {
public:
    virtual ~ITutorialState() = default;

    virtual TutorialStateType Type() const = 0;
    // The record's own id: a GUID text made when the record was created.
    virtual const std::string& Id() const = 0;
    // The id of the tutorial the record belongs to.
    virtual const std::string& TutorialId() const = 0;
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
