/*
 * Stores objects in a shared list whose back is the newest, and matches list positions to slot
 * transforms by index. Add and RemoveAndGet change the list before raising their signal, so
 * handlers already see the new count. GetAll returns a view that shares ownership of the same
 * list, so it stays readable even after the repository is gone.
 */
#include "foundation/events_and_popups/tasks/DefaultObjectRepository.h"

#include "platform/engine/Errors.h"

#include <algorithm>
#include <string>
#include <utility>

namespace QuorVella {

DefaultObjectRepository::DefaultObjectRepository(
    const std::vector<Engine::Ref<Engine::Transform>>& positonTransforms, std::shared_ptr<ObjectList> repo)
    : _repo(repo != nullptr ? std::move(repo) : std::make_shared<ObjectList>()),
      _positionTransforms(positonTransforms) {}

void DefaultObjectRepository::Add(Engine::Ref<Engine::GameObject> obj) {
    _repo->push_back(std::move(obj));
    OnAddItem.Invoke();
}

Engine::Ref<Engine::GameObject> DefaultObjectRepository::RemoveAndGet() {
    if (_repo->empty()) {
        throw Engine::IndexOutOfRangeException(
            "The repository is empty: there is no object to remove. Check HasItem() before RemoveAndGet().");
    }
    // Copied out because the erase below destroys a list element. For the list A, B, A this takes
    // A, and the search then removes index 0, leaving B, A.
    Engine::Ref<Engine::GameObject> last = _repo->back();
    // The first occurrence goes, as List.Remove does: an object stored twice keeps its later place.
    const auto found = std::find(_repo->begin(), _repo->end(), last);
    _repo->erase(found);
    OnRemoveItem.Invoke();
    return last;
}

bool DefaultObjectRepository::Update(Engine::Ref<Engine::GameObject> /*item*/) {
    return false;
}

RepositorySequence<Engine::Ref<Engine::GameObject>> DefaultObjectRepository::GetAll(Query query) {
    return RepositorySequence<Engine::Ref<Engine::GameObject>>(_repo, std::move(query));
}

Engine::Transform* DefaultObjectRepository::GetFirstAvailableTransform() const {
    // Checked first, since size() - 1 on an empty list would wrap to the largest size_t.
    if (_repo->empty()) {
        throw Engine::IndexOutOfRangeException(
            "This index is outside of the array. First add element than take transform value");
    }
    const size_t index = _repo->size() - 1;
    // Three objects give index 2, which needs at least three slots; with two slots, 2 >= 2 throws.
    if (index >= _positionTransforms.size()) {
        throw Engine::ArgumentOutOfRangeException(
            "The repository holds " + std::to_string(_repo->size()) + " objects but only " +
            std::to_string(_positionTransforms.size()) + " slots: the newest object has no slot transform.");
    }
    return _positionTransforms[index].Get();
}

}  // namespace QuorVella
