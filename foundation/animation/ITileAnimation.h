#pragma once

namespace QuorVella {

// A tile's appearance glow.
class ITileAnimation {
public:
    virtual ~ITileAnimation() = default;
    virtual void ResetVariables() = 0;
    virtual void Animate() = 0;
};

}  // namespace QuorVella
