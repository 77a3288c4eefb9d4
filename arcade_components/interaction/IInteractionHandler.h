#pragma once

#include <string>

namespace TembuPavro::Arcade {

class Interactor;

// The owner of an interaction area (a device): told of every interaction the area fires.
class IInteractionHandler {
public:
    virtual ~IInteractionHandler() = default;
    virtual void Interaction(Interactor* interactor, const std::string& interactionType) = 0;
};

}  // namespace TembuPavro::Arcade
