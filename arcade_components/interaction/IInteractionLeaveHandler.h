#pragma once

namespace TembuPavro::Arcade {

class Interactor;

// An area's handler that also wants to know when an interactor walks out of the area.
class IInteractionLeaveHandler {
public:
    virtual ~IInteractionLeaveHandler() = default;
    virtual void OnInteractorLeave(Interactor* interactor) = 0;
};

}  // namespace TembuPavro::Arcade
