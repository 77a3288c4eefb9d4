/*
 * Runs the game's startup and hands engine events to the current container. Awake claims the
 * singleton slot and starts RunStartupAsync, which swaps the placeholder container for the built
 * one, initialises it and starts one of two hooks, unless the destroy token is cancelled first.
 * Pause and quit go to whichever container is current at that moment, so they need no check for
 * startup being finished.
 */
#include "platform/kit/core/MetaKitCoordinator.h"

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/EngineLogger.h"

#include <utility>

namespace MetaKit {

namespace {

// Unwraps one level only: if the nested error carries another one in turn, that one stays inside
// it.
std::exception_ptr InnerOrSelf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::nested_exception& nested) {
        if (nested.nested_ptr()) {
            return nested.nested_ptr();
        }
    } catch (...) {
    }
    return error;
}

// Starts a hook of the derived class and lets it run on its own; what it throws, at once or
// later, reaches the engine log.
template <class Start>
void StartUnawaited(const Start& start) {
    try {
        start().Forget();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace

Engine::Ref<MetaKitCoordinator> MetaKitCoordinator::s_instance;

MetaKitCoordinator::MetaKitCoordinator()
    : _container(std::make_shared<SystemsContainer>("", nullptr, std::make_shared<EngineLogger>())) {}

MetaKitCoordinator::~MetaKitCoordinator() = default;

MetaKitCoordinator* MetaKitCoordinator::Instance() {
    return s_instance.Get();
}

void MetaKitCoordinator::ResetInstanceForTests() {
    s_instance.Reset();
}

void MetaKitCoordinator::Awake() {
    MetaKitCoordinator* const registered = s_instance.Get();
    if (registered != nullptr && registered != this) {
        Engine::Destroy(gameObject());
        return;
    }
    s_instance.Reset(this);
    Engine::DontDestroyOnLoad(gameObject());
    RunStartupAsync(destroyCancellationToken()).Forget();
}

Engine::Task<void> MetaKitCoordinator::RunStartupAsync(Engine::CancellationToken token) {
    std::exception_ptr failure;
    try {
        std::shared_ptr<SystemsContainer> created = co_await CreateSystemsAsync();
        if (token.IsCancellationRequested()) {
            co_return;
        }
        if (created == nullptr) {
            throw Engine::InvalidOperationException(
                "CreateSystemsAsync returned no container; return the one it built.");
        }
        // Made current before initialisation, so a system that looks up another through the
        // coordinator while initialising finds the new container. The null check above keeps
        // _container set, which the pause and quit handlers rely on.
        _container = created;
        co_await created->InitializeAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before either hook, because both are virtual calls on a coordinator that may be gone
    // by now.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (failure) {
        const std::exception_ptr error = InnerOrSelf(failure);
        StartUnawaited([this, error] { return SystemsInitializeFailed(error); });
        co_return;
    }
    StartUnawaited([this] { return SystemsInitializeCompleted(); });
}

Engine::Task<void> MetaKitCoordinator::SystemsInitializeCompleted() {
    co_return;
}

Engine::Task<void> MetaKitCoordinator::SystemsInitializeFailed(std::exception_ptr error) {
    Engine::Debug::LogException(error);
    co_return;
}

void MetaKitCoordinator::OnApplicationPause(bool paused) {
    _container->OnApplicationPause(paused);
}

void MetaKitCoordinator::OnApplicationQuit() {
    const std::shared_ptr<SystemsContainer> container = _container;
    StartUnawaited([container] { return container->ShutdownAsync(); });
}

void MetaKitCoordinator::OnDestroy() {
    // A duplicate turned away by Awake gets here too and must not clear the registration of the
    // one that stays.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

}  // namespace MetaKit
