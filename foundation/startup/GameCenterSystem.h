#pragma once

#include "foundation/startup/IGameCenterSignIn.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"

#include <exception>
#include <string>
#include <utility>

namespace MetaKit {
class ILogger;
}

namespace QuorVella {

// The other mobile platform's game-centre service: the identity-verification values that its
// sign-in yields, passed as they are to the backend's game-centre sign-in. This platform has no
// game centre, so it never counts as initialised and the backend sign-in never takes that branch;
// the start-up list does not build it.
class GameCenterSystem final : public MetaKit::IGlobalSystem, public IGameCenterSignIn {
public:
    static constexpr const char* SystemName = "GameCenterSystem";

    explicit GameCenterSystem(std::string bundleId) : _bundleId(std::move(bundleId)) {}

    std::string Name() const override { return SystemName; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Completes at once and leaves the system uninitialised.
    Engine::Task<void> InitializeAsync() override;
    // Logs the failure as an error with this system's name.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    const std::string& BundleId() const override { return _bundleId; }
    const std::string& PlayerId() const override { return _playerId; }
    const std::string& PublicKeyUrl() const override { return _publicKeyUrl; }
    const std::string& Salt() const override { return _salt; }
    const std::string& Signature() const override { return _signature; }
    const std::string& Timestamp() const override { return _timestamp; }

    void SetPlayerId(std::string value) { _playerId = std::move(value); }
    void SetPublicKeyUrl(std::string value) { _publicKeyUrl = std::move(value); }
    void SetSalt(std::string value) { _salt = std::move(value); }
    void SetSignature(std::string value) { _signature = std::move(value); }
    void SetTimestamp(std::string value) { _timestamp = std::move(value); }

private:
    std::string _bundleId;
    std::string _playerId;      // none until the service signs in
    std::string _publicKeyUrl;  // where the service's public key is published
    std::string _salt;
    std::string _signature;
    std::string _timestamp;  // unix seconds as text
    bool        _isInitialized = false;
};

}  // namespace QuorVella
