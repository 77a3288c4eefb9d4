#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <memory>
#include <vector>

namespace Engine {
class CanvasGroup;
class Transform;
}  // namespace Engine

namespace MetaKit {
class BackendClient;
class Session;
}  // namespace MetaKit

namespace QuorVella {

class SilentLoginUser;

// The account chooser shown when the store-games identity already belongs to a cloud account:
// one card for the account on this device (KEEP) and one for the cloud account (RESTORE). The
// sign-in instantiates it from the coordinator's template, fills it with SetUsers, waits for
// GetSelectedSessionAsync and then closes it with Destroy.
class SilentLoginUI final : public Engine::Behaviour {
    ENGINE_COMPONENT("SilentLoginUI")

public:
    static constexpr int64_t PollIntervalMs = 500;
    static constexpr float   FadeSeconds = 0.5f;

    void Reflect(Engine::Fields& fields) override;
    // Ends a wait for the selection (errors ignored).
    void OnDestroy() override;

    // Makes the device card and then the cloud card, and fades the chooser in; it takes clicks
    // once the fade is over.
    void SetUsers(std::shared_ptr<MetaKit::BackendClient> client, std::shared_ptr<MetaKit::Session> active,
                  std::shared_ptr<MetaKit::Session> cloud);
    // Polls until a card confirmed its selection or the chooser went away, and yields the
    // selected card's session: none when nothing was selected.
    Engine::Task<std::shared_ptr<MetaKit::Session>> GetSelectedSessionAsync();
    void                                            SelectSession(SilentLoginUser* card);
    void                                            CompleteSelection() { _selectionCompleted = true; }
    // Stops taking clicks, fades out, then switches itself off and is destroyed.
    void Destroy();

    // The cards made by SetUsers, device card first (those still alive).
    std::vector<SilentLoginUser*> Users() const;
    SilentLoginUser*              SelectedUser() const { return _selected.Get(); }

    Engine::Ref<SilentLoginUser>     userRef;     // the card template
    Engine::Ref<Engine::Transform>   userParent;  // where the cards go
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

private:
    Engine::Task<std::shared_ptr<MetaKit::Session>> WaitForSelectionAsync(Engine::CancellationToken token);

    std::vector<Engine::Ref<SilentLoginUser>>        _users;
    Engine::Ref<SilentLoginUser>                     _selected;
    std::unique_ptr<Engine::CancellationTokenSource> _cancellation;
    bool                                             _selectionCompleted = false;
};

}  // namespace QuorVella
