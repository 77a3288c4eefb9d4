#include "foundation/startup/CheckNetworkSystem.h"

#include "foundation/startup/NoConnectionPopUp.h"
#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/web/WebRequest.h"

#include <utility>

namespace QuorVella {

CheckNetworkSystem::CheckNetworkSystem(Engine::Ref<NoConnectionPopUp> noConnectionPopUp)
    : _cancellation(std::make_unique<Engine::CancellationTokenSource>()),
      _noConnectionPopUp(std::move(noConnectionPopUp)) {}

CheckNetworkSystem::~CheckNetworkSystem() = default;

Engine::Task<void> CheckNetworkSystem::InitializeAsync() {
    while (!_isInitialized) {
        Engine::Task<bool> check = CheckNetworkAndHandleUI();
        const bool         online = co_await check;
        if (online) {
            _isInitialized = true;
            break;
        }
        // The wait takes the source that is current now: the next check, whoever starts it,
        // cancels exactly this one.
        bool canceled = IsCancelled();
        if (!canceled) {
            const Engine::CancellationToken token = _cancellation->Token();
            try {
                co_await Engine::Delay(RetryDelayMs, token);
            } catch (const Engine::OperationCanceledException&) {
                canceled = true;
            }
        }
        if (canceled) {
            // Start-up goes on without a confirmed connection; the dialog stays up until a check
            // finds one.
            Engine::Debug::LogError("Initialization canceled");
            break;
        }
    }
}

Engine::Task<void> CheckNetworkSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                             std::exception_ptr /*error*/) {
    co_return;
}

Engine::Task<void> CheckNetworkSystem::ShutdownAsync() {
    CancelOperations();
    co_return;
}

void CheckNetworkSystem::CancelOperations() {
    // Cancelling resumes a waiting start-up inline, and that may start the next check: the
    // source is taken out of the member first, so whatever the resumed flows do with the member
    // stays theirs.
    std::unique_ptr<Engine::CancellationTokenSource> current = std::move(_cancellation);
    _cancellation.reset();
    if (current) {
        current->Cancel();
        current->Dispose();
    }
}

bool CheckNetworkSystem::IsCancelled() const {
    return !_cancellation || _cancellation->IsCancellationRequested();
}

Engine::Task<bool> CheckNetworkSystem::CheckConnectionAsync() {
    CancelOperations();
    _cancellation = std::make_unique<Engine::CancellationTokenSource>();
    try {
        // Airplane mode and the like: no request is sent at all.
        if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
            co_return false;
        }
        Engine::WebRequest request = Engine::WebRequest::Get(ProbeUrl);
        request.SendWebRequest();
        while (!request.isDone()) {
            if (IsCancelled()) {
                request.Dispose();
                co_return false;
            }
            co_await Engine::NextFrame();
        }
        const bool online = request.result() == Engine::WebRequestResult::Success;
        request.Dispose();
        co_return online;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("İnternet connection error: ") + error.what());
    }
    co_return false;
}

Engine::Task<bool> CheckNetworkSystem::CheckNetworkAndHandleUI() {
    Engine::Task<bool>       check = CheckConnectionAsync();
    const bool               online = co_await check;
    NoConnectionPopUp* const dialog = _noConnectionPopUp.Get();
    if (online) {
        if (dialog != nullptr) {
            dialog->HideNoConnectionPopUp();
        }
        co_return true;
    }
    if (IsCancelled()) {
        co_return false;
    }
    if (dialog != nullptr) {
        dialog->ShowNoConnectionPopUp();
    } else {
        Engine::Debug::LogWarning(
            "CheckNetworkSystem is offline and has no NoConnectionPopUp to show: set the coordinator's "
            "noConnectionPopUp to the boot scene's dialog.");
    }
    co_return false;
}

}  // namespace QuorVella
