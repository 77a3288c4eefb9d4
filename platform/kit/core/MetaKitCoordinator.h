#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/SystemsContainer.h"

#include <exception>
#include <memory>

namespace MetaKit {

// Base of the game's composition root: a scene component of the boot scene that exists once per
// process. When it is created (Awake) it registers itself as the singleton (a second coordinator
// destroys its own scene object and does nothing else) and keeps its scene object across scene
// loads. It then awaits CreateSystemsAsync, makes the returned container current, awaits the
// container's initialisation and starts SystemsInitializeCompleted; an exception from those two
// awaits starts SystemsInitializeFailed instead. Both are started without being awaited; what
// escapes them is logged. The flow ends quietly when the coordinator is destroyed meanwhile.
//
// Until CreateSystemsAsync returns, the current container is an empty placeholder: lookups answer
// none and it is not initialised (its own initialisation completes at once).
//
// A derived class that overrides Awake, OnApplicationPause, OnApplicationQuit or OnDestroy calls
// the base's version.
class MetaKitCoordinator : public Engine::Behaviour {
public:
    MetaKitCoordinator();
    ~MetaKitCoordinator() override;

    // The registered coordinator, or nullptr when there is none (or it has been destroyed).
    static MetaKitCoordinator* Instance();
    // Forgets the registered coordinator, so a test can create a new one.
    static void ResetInstanceForTests();

    // The current container; never none.
    const std::shared_ptr<SystemsContainer>& Container() const { return _container; }

    // The current container's first system of type T (or derived from it), or none.
    template <class T>
    std::shared_ptr<T> GetSystem() const {
        return _container->GetSystem<T>();
    }

    void Awake() override;
    // Forwards the pause or resume to the container's pause systems.
    void OnApplicationPause(bool paused) override;
    // Shuts the container's systems down; failures are only logged.
    void OnApplicationQuit() override;
    void OnDestroy() override;

protected:
    // Builds the global systems into a new container and returns it (not yet initialised).
    virtual Engine::Task<std::shared_ptr<SystemsContainer>> CreateSystemsAsync() = 0;
    // The container's initialisation finished (it may hold systems that failed). Does nothing here.
    virtual Engine::Task<void> SystemsInitializeCompleted();
    // CreateSystemsAsync or the container's initialisation threw; `error` is the nested error when
    // the exception carries one, else the exception itself. Logs it to the engine log here.
    virtual Engine::Task<void> SystemsInitializeFailed(std::exception_ptr error);

private:
    // Takes the destroy token by value and reads it before touching the coordinator after each
    // await, so a destroyed coordinator is never resumed into.
    Engine::Task<void> RunStartupAsync(Engine::CancellationToken token);

    static Engine::Ref<MetaKitCoordinator> s_instance;

    std::shared_ptr<SystemsContainer> _container;  // the placeholder until CreateSystemsAsync returns
};

}  // namespace MetaKit
