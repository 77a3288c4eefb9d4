#pragma once

#include <any>
#include <string_view>

namespace QuorVella {

// Everything that hears events on the bus. A listener tells events apart by `eventType` and
// reads `eventData` as the type its event carries.
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void OnEvent(std::string_view eventType, const std::any& eventData) = 0;
};

}  // namespace QuorVella
