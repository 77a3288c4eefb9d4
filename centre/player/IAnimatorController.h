#pragma once

namespace QuorVella::Scripts::PlayerMovement {

// The animator parameters of a walking character.
class IAnimatorController {
public:
    virtual ~IAnimatorController() = default;

    virtual void SetVelocity(float velocity) = 0;
    virtual void SetCarryState(bool carrying) = 0;
};

}  // namespace QuorVella::Scripts::PlayerMovement
