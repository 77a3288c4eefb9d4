#pragma once

#include "platform/engine/Random.h"
#include "platform/engine/Signal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Quorvella::Core {

// A list with a capacity, in insertion order: the last item is the top of a stack. The token
// stacks and the floor registry are built on it. T is a handle (the stacks keep Engine::Ref<Token>),
// and a default T stands for none.
//
// Indexes are not checked: the readers by index require one below the count, which every caller
// passes. A lowered capacity removes nothing; it only refuses further adds.
template <class T>
class Storage {
public:
    explicit Storage(int32_t maxCapacity) : _maxCapacity(maxCapacity) {
        _storage.reserve(static_cast<size_t>(std::max(maxCapacity, 0)));
    }

    // Appends and raises OnAddedItem; false, with nothing changed and nothing raised, when the
    // count has reached the capacity.
    bool AddToStorage(const T& item) {
        if (static_cast<int32_t>(_storage.size()) >= _maxCapacity) {
            return false;
        }
        _storage.push_back(item);
        OnAddedItem.Invoke();
        return true;
    }

    // Removes the item at the index (as RemoveItemFromStorageAt) and returns it.
    T GetItemFromStorageAt(int32_t index) {
        T item = _storage[static_cast<size_t>(index)];
        RemoveItemFromStorageAt(index);
        return item;
    }
    const T& PeekItemFromStorage(int32_t index) const { return _storage[static_cast<size_t>(index)]; }

    // A uniformly chosen item (the engine's Random), or none when empty.
    T GetRandomItem() const {
        if (_storage.empty()) {
            return T{};
        }
        return _storage[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_storage.size())))];
    }

    int32_t GetStorageCount() const { return static_cast<int32_t>(_storage.size()); }
    bool    HasAnyItem() const { return !_storage.empty(); }
    bool    HasSpace() const { return static_cast<int32_t>(_storage.size()) < _maxCapacity; }
    int32_t MaxCapacity() const { return _maxCapacity; }
    // The list itself, not a copy.
    std::vector<T>&       GetStorageItemsList() { return _storage; }
    const std::vector<T>& GetStorageItemsList() const { return _storage; }

    // Adds `capacity` (negative shrinks) to the capacity.
    void IncreaseStorageCapacity(int32_t capacity) { _maxCapacity += capacity; }
    void ChangeMaxCapacity(int32_t capacity) { _maxCapacity = capacity; }

    // Removes the first occurrence; nothing when absent. Raises nothing, as the stacks rely on.
    void RemoveItemFromStorage(const T& item) {
        const auto found = std::find(_storage.begin(), _storage.end(), item);
        if (found != _storage.end()) {
            _storage.erase(found);
        }
    }
    // Removes at the index and raises OnRemovedItem; nothing when the index is not below the count.
    void RemoveItemFromStorageAt(int32_t index) {
        if (index < 0 || index >= static_cast<int32_t>(_storage.size())) {
            return;
        }
        _storage.erase(_storage.begin() + index);
        OnRemovedItem.Invoke();
    }

    Engine::Signal<> OnAddedItem;
    Engine::Signal<> OnRemovedItem;

private:
    std::vector<T> _storage;  // reserved to the first capacity, so a stack's adds do not allocate
    int32_t        _maxCapacity;
};

}  // namespace Quorvella::Core
