#pragma once

namespace Quorvella::Interfaces {

// Something that can be torn down on request; a second request does nothing.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void Destroy() = 0;
};

}  // namespace Quorvella::Interfaces
