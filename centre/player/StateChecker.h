#pragma once

#include "centre/player/IAnimatorController.h"

#include <memory>

namespace QuorVella::Scripts::PlayerMovement {

// Holds the animator parameters of a character; its check is kept empty, as the character's states
// follow the animator's own transitions.
class StateChecker final {
public:
    explicit StateChecker(std::shared_ptr<IAnimatorController> animatorController)
        : _animatorController(std::move(animatorController)) {}

    void CheckState() {}

private:
    std::shared_ptr<IAnimatorController> _animatorController;
};

}  // namespace QuorVella::Scripts::PlayerMovement
