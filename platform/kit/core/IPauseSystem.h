#pragma once

namespace MetaKit {

// The pause role: a system told when the application goes to the background and comes back.
class IPauseSystem {
public:
    virtual ~IPauseSystem() = default;
    // True when the application was paused, false when it resumed.
    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace MetaKit
