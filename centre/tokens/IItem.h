#pragma once

#include <string>

namespace Quorvella::Interfaces {

// An item of the world with an id and a name (scene data).
class IItem {
public:
    virtual ~IItem() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::string& Name() const = 0;
};

}  // namespace Quorvella::Interfaces
