#pragma once

#include "foundation/events_and_popups/tasks/IObjectRepository.h"
#include "foundation/utils/stack/CollisionHandler.h"
#include "foundation/utils/stack/ICollectable.h"
#include "foundation/utils/stack/IItemTakeAble.h"
#include "foundation/utils/stack/PlayerStackBase.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <memory>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::StackSystem {

// The template's example stack. It names the abstract handler base as its handler type, so the
// scene supplies the concrete handler on the same object.
//
// Collect takes the newest object out of the source and puts it on top of the stack; it checks
// neither the stack's capacity nor the source's CheckRepo (the handler's query decides).
// Drop starts the drop routine: while the player stays in drop range and the stack holds items,
// it drops the topmost item the sink takes, then pauses 50 ms, and keeps polling also when no
// item matches. One drop routine runs at a time: a Drop while it runs hands it the new sink.
class PlayerStackExample final : public PlayerStackBase<CollisionHandler> {
    ENGINE_COMPONENT("PlayerStackExample")

public:
    static constexpr int64_t DropIntervalMs = 50;

    // With an `IItemGiveAble*`; anything else is ignored. Fails, changing nothing, when the
    // source's repository is empty or its newest object carries no ICollectable.
    void Collect(const std::any& giveAble) override;
    // Needs an `IItemTakeAble*` that is a scene component (ArgumentException otherwise).
    void Drop(const std::any& takeAble) override;

    // Takes the item off the stack, starts its Drop, lays the rest out again, stores its object
    // in the repository and moves it under parent (null: the top level), keeping its world place.
    void DropObject(ICollectable* item, const std::shared_ptr<QuorVella::SceneObjectRepository>& repo,
                    Engine::Transform* parent);

    bool IsDropRoutineRunning() const { return _dropRoutineRunning; }

private:
    Engine::Task<void> DropRoutine();

    Engine::Ref<IItemTakeAble> _dropTarget;  // the sink the running drop routine drops into
    bool                       _dropRoutineRunning = false;
};

}  // namespace QuorVella::Scripts::StackSystem
