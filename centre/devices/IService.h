#pragma once

namespace QuorVella {

// Marks a device that a customer can be served by; queues and the vending service list hold
// devices by it.
class IService {
public:
    virtual ~IService() = default;
};

}  // namespace QuorVella
