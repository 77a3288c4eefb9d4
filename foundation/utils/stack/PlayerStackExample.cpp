/*
 * Moves items from a source onto the stack one per Collect call, and from the stack into a sink
 * one per pass of a timed coroutine. Drop only records the sink and starts that coroutine if none
 * is running. Each pass reads the handler, the sink and the carried items afresh, because all of
 * them may change during the pause. DropObject then does the move itself, and StackReplacer closes
 * the gap left in the pile.
 */
#include "foundation/utils/stack/PlayerStackExample.h"

#include "foundation/utils/stack/IItemGiveAble.h"
#include "foundation/utils/stack/StackReplacer.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"

#include <string>
#include <vector>

namespace QuorVella::Scripts::StackSystem {

ENGINE_REGISTER_COMPONENT(PlayerStackExample);

void PlayerStackExample::Collect(const std::any& giveAble) {
    // The pointer form of any_cast gives null instead of throwing, and it matches the exact type
    // only: a pointer to a derived class stored in the any counts as a mismatch.
    IItemGiveAble* const* const source = std::any_cast<IItemGiveAble*>(&giveAble);
    if (source == nullptr || *source == nullptr) {
        return;
    }
    const std::shared_ptr<QuorVella::SceneObjectRepository> repo = (*source)->GetRepository();
    if (repo == nullptr) {
        throw Engine::InvalidOperationException("The source offered to collect from has no repository.");
    }
    const Engine::Ref<Engine::GameObject> obj = repo->RemoveAndGet();
    Engine::GameObject* const             taken = obj.Get();
    ICollectable* const item = taken != nullptr ? taken->GetComponent<ICollectable>() : nullptr;
    if (item == nullptr) {
        // Nothing to carry: the object goes back where it was rather than being lost.
        repo->Add(obj);
        throw Engine::InvalidOperationException(
            "The object taken from the source (" +
            (taken != nullptr ? taken->name() : std::string("destroyed")) +
            ") has no ICollectable component; it was put back.");
    }
    PruneDestroyed();
    CollectBeginEvent(item);
    const std::vector<ICollectable*> carried = CollectedObjects();
    // Measured before the item is appended, since afterwards the top of the stack would be the
    // item itself. With a top item at 0.5 that adds 0.2, the new one gets 0.7; on an empty stack
    // it gets 0.
    item->set_TargetY(carried.empty() ? 0.0f : carried.back()->TargetY() + DistanceBetweenObjects());
    _collectedObjects.emplace_back(item);
    item->Collect(std::any(parentObj.Get())).Forget();
    CollectEndEvent(item);
}

void PlayerStackExample::Drop(const std::any& takeAble) {
    IItemTakeAble* const* const sink = std::any_cast<IItemTakeAble*>(&takeAble);
    if (sink == nullptr || *sink == nullptr) {
        throw Engine::ArgumentException(
            "PlayerStackExample.Drop needs the sink to drop into, as IItemTakeAble*.");
    }
    // Stored before the running check, so a routine already in its pause finds the new sink on its
    // next pass. A sink that fails the next check has already replaced the previous one.
    _dropTarget.Reset(*sink);
    if (_dropTarget == nullptr) {
        throw Engine::ArgumentException(
            "PlayerStackExample.Drop needs a sink that is a live scene component.");
    }
    // A second routine would drop twice as fast and race the first over the same items; the
    // running one carries on with the newest sink instead.
    if (_dropRoutineRunning) {
        return;
    }
    DropRoutine().Forget();
}

Engine::Task<void> PlayerStackExample::DropRoutine() {
    // Clears the running mark however the routine ends: done, failed, or cancelled because the
    // stack is being destroyed (which unwinds it while the stack still exists).
    struct RunningMark {
        bool& running;
        bool& dropping;
        RunningMark(bool& runningFlag, bool& droppingFlag) : running(runningFlag), dropping(droppingFlag) {
            running = true;
        }
        ~RunningMark() {
            running = false;
            dropping = false;
        }
        RunningMark(const RunningMark&) = delete;
        RunningMark& operator=(const RunningMark&) = delete;
    };
    // Must stay a named local: its destructor clears both flags when the coroutine frame unwinds.
    // The constructor sets only the running flag, as a drop step has not begun yet.
    const RunningMark               mark(_dropRoutineRunning, _isDropping);
    const Engine::CancellationToken token = destroyCancellationToken();
    while (true) {
        CollisionHandler* const handler = collisionHandler();
        IItemTakeAble* const    sink = _dropTarget.Get();
        PruneDestroyed();
        if (handler == nullptr || sink == nullptr || !handler->IsPlayerInDropRange() || !HasObject()) {
            break;
        }
        const std::vector<ICollectable*> carried = CollectedObjects();
        // Walks from the top down and stops at the first match, so at most one item leaves per
        // pass. With kinds 1, 2, 1 from the bottom and a sink that takes only 2, the middle item
        // goes and the upper one moves down.
        for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
            ICollectable* const item = *it;
            if (!sink->CheckRepo(item->Type())) {
                continue;
            }
            const std::shared_ptr<QuorVella::SceneObjectRepository> repo = sink->GetRepository(item->Type());
            if (repo == nullptr) {
                throw Engine::InvalidOperationException("The sink takes items of type " +
                                                        std::to_string(static_cast<int32_t>(item->Type())) +
                                                        " but has no repository for them.");
            }
            // Set ahead of the begin event so that its subscribers already see IsDropping as true.
            // If a later call in this step throws, the mark resets it.
            _isDropping = true;
            DropBeginEvent(item);
            DropObject(item, repo, nullptr);
            DropEndEvent(item);
            break;
        }
        // Reached also when nothing matched, which keeps the loop from spinning while the player
        // waits in range.
        co_await Engine::Owned(this, Engine::Delay(DropIntervalMs, token));
        _isDropping = false;
    }
}

void PlayerStackExample::DropObject(ICollectable*                                            item,
                                    const std::shared_ptr<QuorVella::SceneObjectRepository>& repo,
                                    Engine::Transform*                                       parent) {
    // Looked up first, because it throws for an item that is not a scene component, and at this
    // point the stack is still unchanged.
    Engine::Transform* const itemTransform = StackReplacer::TransformOf(item);
    RemoveItem(item);
    item->Drop(std::any(parent)).Forget();
    // Has to follow RemoveItem, or the leaving item would be laid out again and keep its place in
    // the heights.
    StackReplacer::Apply(CollectedObjects());
    repo->Add(itemTransform->gameObject());
    itemTransform->SetParent(parent, true);
}

}  // namespace QuorVella::Scripts::StackSystem
