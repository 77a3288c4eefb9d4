#pragma once

#include "foundation/events_and_popups/tasks/IObjectRepository.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QuorVella {

// A list of scene objects bound to a fixed set of slot transforms: the slot count is the
// repository's capacity, and the newest object belongs to the slot at its position in the list.
// Add does not check the capacity; HasSpace and GetRemainingSpace tell the caller whether to.
// Main thread only.
class DefaultObjectRepository final : public SceneObjectRepository {
public:
    using ObjectList = std::vector<Engine::Ref<Engine::GameObject>>;

    // The slots are copied in order. A given list is used itself, shared with the caller (what
    // either side changes, the other sees); without one the repository starts empty.
    explicit DefaultObjectRepository(const std::vector<Engine::Ref<Engine::Transform>>& positonTransforms,
                                     std::shared_ptr<ObjectList>                        repo = nullptr);

    // Appends the object, then raises OnAddItem.
    void Add(Engine::Ref<Engine::GameObject> obj) override;
    // Takes the newest object out, raises OnRemoveItem and returns it. On an empty repository it
    // throws IndexOutOfRangeException and changes nothing.
    Engine::Ref<Engine::GameObject> RemoveAndGet() override;
    // The repository keeps no per-object state to update: changes nothing, returns false.
    bool                                                Update(Engine::Ref<Engine::GameObject> item) override;
    RepositorySequence<Engine::Ref<Engine::GameObject>> GetAll(Query query = nullptr) override;

    // The slot of the newest object. Throws IndexOutOfRangeException when there is no object, and
    // ArgumentOutOfRangeException when there are more objects than slots.
    Engine::Transform* GetFirstAvailableTransform() const;
    bool               HasSpace() const { return Count() < GetMax(); }
    bool               HasItem() const { return !_repo->empty(); }
    int32_t            GetMax() const { return static_cast<int32_t>(_positionTransforms.size()); }
    int32_t            GetRemainingSpace() const { return GetMax() - Count(); }
    int32_t            Count() const { return static_cast<int32_t>(_repo->size()); }

    // Raised after an object was added / removed; handlers run in the order they were added.
    Engine::Signal<> OnAddItem;
    Engine::Signal<> OnRemoveItem;

private:
    std::shared_ptr<ObjectList>                 _repo;  // in the order the objects were added
    std::vector<Engine::Ref<Engine::Transform>> _positionTransforms;
};

}  // namespace QuorVella
