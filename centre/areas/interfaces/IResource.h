#pragma once

namespace QuorVella::Scripts::Areas::Interfaces {

// What a spend area drains: the amount the player holds, whether he holds any, and the
// announcement of a paid step.
class IResource {
public:
    virtual ~IResource() = default;

    virtual float CurrentAmount() const = 0;
    virtual void  Deduct(float amount) = 0;
    virtual bool  HasResource() = 0;
};

}  // namespace QuorVella::Scripts::Areas::Interfaces
