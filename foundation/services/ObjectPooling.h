#pragma once

#include "foundation/services/IObjectPool.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace QuorVella::Scripts::Optimization {

// A pool of free engine objects with three callbacks: create (makes a new object when none is
// free), init (run on every object handed out) and recycle (run on every object given back).
// Free objects are handed out oldest first; there is no bound on how many are out at once, and at
// most maxSize free ones are kept (0 keeps none).
//
// The lock is recursive and held across the callbacks, so a callback may use the pool again (an
// init that releases another object, a recycle that takes one) without deadlocking; an exception
// from a callback reaches the caller and the lock is released on the way out. Free objects are
// kept as weak handles: one destroyed while it waits in the queue is dropped when its turn comes
// instead of being handed out.
template <class T>
requires std::derived_from<T, Engine::Object>
class ObjectPooling final : public IObjectPool<T> {
public:
    using CreateFunction = std::function<T*()>;
    using ObjectCallback = std::function<void(T*)>;

    // With initialValues the free queue starts as those objects in their order (initialSize is
    // then ignored, though it must still not be negative); without them it starts with
    // initialSize objects made by createObject.
    ObjectPooling(CreateFunction createObject, ObjectCallback initObject, ObjectCallback recycleObject,
                  std::optional<std::vector<T*>> initialValues, int32_t initialSize, uint32_t maxSize)
        : _createObject(std::move(createObject)), _initObject(std::move(initObject)),
          _recycleObject(std::move(recycleObject)), _maxSize(maxSize) {
        if (!_createObject) {
            throw Engine::ArgumentNullException("The createObject cannot be null");
        }
        if (initialSize < 0) {
            throw Engine::ArgumentOutOfRangeException("The initialSize cannot be negative");
        }
        if (initialValues.has_value()) {
            for (T* value : *initialValues) {
                _objectQueue.emplace_back(value);
            }
        } else {
            for (int32_t i = 0; i < initialSize; ++i) {
                _objectQueue.emplace_back(_createObject());
            }
        }
    }

    // The oldest free object, or a new one when none is free, after the init callback.
    T* Get() override {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        T*                                    obj = nullptr;
        while (obj == nullptr && !_objectQueue.empty()) {
            obj = _objectQueue.front().Get();
            _objectQueue.pop_front();
        }
        if (obj == nullptr) {
            obj = _createObject();
        }
        if (_initObject) {
            _initObject(obj);
        }
        return obj;
    }

    // Gives obj back: kept while fewer than maxSize objects are free, then the recycle callback
    // runs whether or not it was kept. Releasing an object that is already free throws and
    // changes nothing.
    void Release(Engine::Ref<T> handle) override {
        T* const obj = handle.Get();
        if (obj == nullptr) {
            throw Engine::ArgumentNullException("Object cannot be null");
        }
        std::lock_guard<std::recursive_mutex> guard(_lock);
        const bool alreadyFree = std::any_of(_objectQueue.begin(), _objectQueue.end(),
                                             [obj](const Engine::Ref<T>& free) { return free == obj; });
        if (alreadyFree) {
            throw Engine::InvalidOperationException(
                "Problem while releasing object: Element which you want to release is already released.");
        }
        if (_objectQueue.size() < _maxSize) {
            _objectQueue.emplace_back(obj);
        }
        if (_recycleObject) {
            _recycleObject(obj);
        }
    }

    // The number of free objects (Size and Available are the same count).
    size_t Size() const {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        return _objectQueue.size();
    }
    size_t Available() const { return Size(); }
    bool   IsEmpty() const { return Size() == 0; }
    bool   IsFull() const { return _maxSize != 0 && Size() >= _maxSize; }

private:
    CreateFunction               _createObject;
    ObjectCallback               _initObject;
    ObjectCallback               _recycleObject;
    std::deque<Engine::Ref<T>>   _objectQueue;
    mutable std::recursive_mutex _lock;
    uint32_t                     _maxSize;
};

}  // namespace QuorVella::Scripts::Optimization
