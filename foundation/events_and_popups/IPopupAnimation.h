#pragma once

namespace QuorVella {

// The opening animation of an animated popup (offers, end of day, token collect, daily tasks and
// others). Each popup calls its own operations directly; nothing calls through the interface.
class IPopupAnimation {
public:
    virtual ~IPopupAnimation() = default;
    // Puts the animated parts back where the animation starts.
    virtual void ResetAnimation() = 0;
    virtual void Animate() = 0;
};

}  // namespace QuorVella
