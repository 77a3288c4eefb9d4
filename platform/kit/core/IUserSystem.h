#pragma once

#include <string>

namespace MetaKit {

// A system that knows the signed-in player (the backend system). The container makes it the user
// of its analytics and crash-log groups once it has initialised.
class IUserSystem {
public:
    virtual ~IUserSystem() = default;
    // The signed-in user's id; empty while nobody is signed in.
    virtual std::string UserId() const = 0;
};

}  // namespace MetaKit
