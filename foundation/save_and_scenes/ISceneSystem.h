#pragma once

#include <exception>
#include <functional>
#include <string>

namespace QuorVella {

// The contract by which a map scene's host (General::GameManager) drives one of the scene's own
// systems: it initialises each once when the scene starts, tells a system whose initialisation
// threw, and releases every one when the scene goes away.
class ISceneSystem {
public:
    // Told with the system once its initialisation has finished.
    using InitializeCompleteCallback = std::function<void(ISceneSystem* system)>;

    virtual ~ISceneSystem() = default;

    virtual bool IsInitialized() const = 0;
    // The concrete system's full C++ type name with its namespaces, "QuorVella::SoundManager" style.
    virtual std::string SystemName() const = 0;
    // Read and written through the returned reference; an empty callback means none is set.
    virtual InitializeCompleteCallback& OnInitializeComplete() = 0;
    virtual void                        InitializeSystem() = 0;
    // Called by the host with what InitializeSystem threw.
    virtual void OnInitializeFailed(std::exception_ptr error) = 0;
    virtual void ReleaseSystem() = 0;
};

}  // namespace QuorVella
