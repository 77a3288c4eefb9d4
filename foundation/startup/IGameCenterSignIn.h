#pragma once

#include <string>

namespace QuorVella {

// What the backend sign-in needs of the other mobile platform's game-centre service: its
// identity-verification values, passed as they are to the backend's game-centre sign-in.
// Timestamp is unix seconds as text.
class IGameCenterSignIn {
public:
    virtual ~IGameCenterSignIn() = default;
    virtual bool               IsInitialized() const = 0;
    virtual const std::string& BundleId() const = 0;
    virtual const std::string& PlayerId() const = 0;
    virtual const std::string& PublicKeyUrl() const = 0;
    virtual const std::string& Salt() const = 0;
    virtual const std::string& Signature() const = 0;
    virtual const std::string& Timestamp() const = 0;
};

}  // namespace QuorVella
