/*
 * Shows two sessions as cards and gives the chosen one to an awaiting caller. SetUsers builds the
 * cards and fades the chooser in, SelectSession remembers the picked card, and
 * GetSelectedSessionAsync polls until the selection is completed or cancelled. SetUsers belongs
 * before the wait, since it replaces the token source and clears the selection. Destroy fades the
 * chooser out, and OnDestroy cancels a wait still running.
 */
#include "foundation/startup/SilentLoginUI.h"

#include "foundation/startup/SilentLoginUser.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/Session.h"
#include "platform/tween/UiShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SilentLoginUI);

void SilentLoginUI::Reflect(Engine::Fields& fields) {
    fields.Field("userRef", userRef);
    fields.Field("userParent", userParent);
    fields.Field("canvasGroup", canvasGroup);
}

void SilentLoginUI::OnDestroy() {
    if (!_cancellation) {
        return;
    }
    try {
        _cancellation->Cancel();
    } catch (...) {
        // The chooser is going away either way; a waiter that failed to unwind cleanly is not
        // its concern.
    }
}

void SilentLoginUI::SetUsers(std::shared_ptr<MetaKit::BackendClient> client,
                             std::shared_ptr<MetaKit::Session>       active,
                             std::shared_ptr<MetaKit::Session>       cloud) {
    // The state of an earlier round is reset before new cards are made, so an old choice cannot be
    // returned for the new pair.
    _cancellation = std::make_unique<Engine::CancellationTokenSource>();
    _selectionCompleted = false;
    _selected.Reset();
    _users.clear();
    const SilentLoginUser* const card = userRef.Get();
    if (card == nullptr) {
        throw Engine::InvalidOperationException(
            "SilentLoginUI has no card template: set its userRef to a SilentLoginUser.");
    }
    // The order matters: index 0 is the active session and index 1 the cloud one, which is how i
    // == 1 below marks the cloud card.
    const std::shared_ptr<MetaKit::Session> sessions[] = {std::move(active), std::move(cloud)};
    for (int i = 0; i < 2; ++i) {
        SilentLoginUser* const user = Engine::Instantiate(card, userParent.Get());
        // A clone takes over the template's active state, so a template kept switched off still
        // gives visible cards.
        user->gameObject()->SetActive(true);
        user->Initalize(client, sessions[i], this, i == 1);
        _users.emplace_back(user);
    }

    Engine::CanvasGroup* const group = canvasGroup.Get();
    if (group == nullptr) {
        gameObject()->SetActive(true);
        return;
    }
    // Alpha drops to 0 before the object is switched on, so it does not flash up at full strength.
    // Input stays off until the fade has ended.
    group->set_alpha(0);
    gameObject()->SetActive(true);
    group->set_interactable(false);
    // The group may be destroyed before the fade ends, so the callback holds a Ref and checks it.
    const Engine::Ref<Engine::CanvasGroup> faded(group);
    Tweening::DOFade(group, 1, FadeSeconds).OnComplete([faded] {
        if (Engine::CanvasGroup* const target = faded.Get()) {
            target->set_interactable(true);
        }
    });
}

Engine::Task<std::shared_ptr<MetaKit::Session>> SilentLoginUI::GetSelectedSessionAsync() {
    // Without an earlier SetUsers there is no source yet, and OnDestroy needs one to end this
    // wait.
    if (!_cancellation) {
        _cancellation = std::make_unique<Engine::CancellationTokenSource>();
    }
    return WaitForSelectionAsync(_cancellation->Token());
}

Engine::Task<std::shared_ptr<MetaKit::Session>>
SilentLoginUI::WaitForSelectionAsync(Engine::CancellationToken token) {
    // A destroyed chooser cancels the token inside its OnDestroy, so every resumption below runs
    // while the chooser still exists.
    while (!token.IsCancellationRequested() && !_selectionCompleted) {
        try {
            co_await Engine::Owned(this, Engine::Delay(PollIntervalMs, token));
        } catch (const Engine::OperationCanceledException&) {
            // Cancellation is a normal end here: the caller gets a result instead of an exception.
            break;
        }
    }
    // Runs after a cancellation too: a card already picked still gives its session, while no card
    // or a destroyed one gives null.
    const SilentLoginUser* const selected = _selected.Get();
    co_return selected != nullptr ? selected->GetSession() : nullptr;
}

void SilentLoginUI::SelectSession(SilentLoginUser* card) {
    // Picking the same card again leaves its background alone. The pick by itself does not end the
    // wait.
    if (SilentLoginUser* const previous = _selected.Get(); previous != nullptr && previous != card) {
        previous->ShowBaseBackground();
    }
    _selected.Reset(card);
}

void SilentLoginUI::Destroy() {
    Engine::CanvasGroup* const            group = canvasGroup.Get();
    const Engine::Ref<Engine::GameObject> self(gameObject());
    // Used at once without a canvas group, otherwise when the fade ends. By then the object may
    // already be gone, hence the Ref.
    const auto                            close = [self] {
        if (Engine::GameObject* const object = self.Get()) {
            object->SetActive(false);
            Engine::Destroy(object);
        }
    };
    if (group == nullptr) {
        close();
        return;
    }
    // Blocks clicks on the cards while they fade out.
    group->set_interactable(false);
    Tweening::DOFade(group, 0, FadeSeconds).OnComplete(close);
}

std::vector<SilentLoginUser*> SilentLoginUI::Users() const {
    std::vector<SilentLoginUser*> users;
    for (const Engine::Ref<SilentLoginUser>& user : _users) {
        // Destroyed cards are skipped, so the list can be shorter than two. The pointers are not
        // owning and should not be kept.
        if (SilentLoginUser* const live = user.Get()) {
            users.push_back(live);
        }
    }
    return users;
}

}  // namespace QuorVella
