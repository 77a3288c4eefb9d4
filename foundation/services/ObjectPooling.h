#pragma once

#include "foundation/services/IObjectPool.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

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
//
// Each object's standing with the pool (free in the queue, handed out, or neither) is kept in a
// table indexed by its engine slot and checked against its generation, so a release finds out in
// constant time whether the object is already free, and the table stops growing once it covers
// the slots the pool's objects use.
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
                Enqueue(value);
            }
        } else {
            for (int32_t i = 0; i < initialSize; ++i) {
                Enqueue(_createObject());
            }
        }
    }

    // Raised after an object is handed out (after the init callback) and after one is given back
    // (after the recycle callback), with the object.
    Engine::Signal<T*> OnObjectAcquired;
    Engine::Signal<T*> OnObjectReleased;

    // The oldest free object, or a new one when none is free, after the init callback.
    T* Get() override {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        T*                                    obj = nullptr;
        while (obj == nullptr && !_objectQueue.empty()) {
            const Free free = _objectQueue.front();
            _objectQueue.pop_front();
            SetStanding(free.slot, free.generation, Standing::None);
            obj = free.handle.Get();
        }
        if (obj == nullptr) {
            obj = _createObject();
        }
        if (_initObject) {
            _initObject(obj);
        }
        if (obj != nullptr && StandingOf(obj) != Standing::Out) {
            SetStanding(obj->Slot(), obj->Generation(), Standing::Out);
            ++_inUse;
        }
        OnObjectAcquired.Invoke(obj);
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
        const Standing                        standing = StandingOf(obj);
        if (standing == Standing::Free) {
            throw Engine::InvalidOperationException(
                "Problem while releasing object: Element which you want to release is already released.");
        }
        if (standing == Standing::Out) {
            --_inUse;
        }
        if (_objectQueue.size() < _maxSize) {
            Enqueue(obj);
        } else {
            SetStanding(obj->Slot(), obj->Generation(), Standing::None);
        }
        if (_recycleObject) {
            _recycleObject(obj);
        }
        OnObjectReleased.Invoke(obj);
    }

    // The number of free objects (Size and Available are the same count).
    size_t Size() const {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        return _objectQueue.size();
    }
    size_t Available() const { return Size(); }
    bool   IsEmpty() const { return Size() == 0; }
    bool   IsFull() const { return _maxSize != 0 && Size() >= _maxSize; }
    // The objects handed out by Get and not given back since (one destroyed while out still
    // counts: it never came back).
    size_t InUse() const {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        return _inUse;
    }

private:
    enum class Standing : uint8_t { None, Free, Out };
    struct Mark {
        uint32_t generation = 0;
        Standing standing = Standing::None;
    };
    // A free object with the slot and generation it had when queued, so its mark can be cleared
    // even after it was destroyed.
    struct Free {
        Engine::Ref<T> handle;
        uint32_t       slot = 0;
        uint32_t       generation = 0;
    };

    void Enqueue(T* obj) {
        if (obj == nullptr || !obj->IsAlive()) {
            _objectQueue.push_back(Free{Engine::Ref<T>(obj), 0, 0});
            return;
        }
        _objectQueue.push_back(Free{Engine::Ref<T>(obj), obj->Slot(), obj->Generation()});
        SetStanding(obj->Slot(), obj->Generation(), Standing::Free);
    }

    Standing StandingOf(const T* obj) const {
        const uint32_t slot = obj->Slot();
        if (slot >= _marks.size() || _marks[slot].generation != obj->Generation()) {
            return Standing::None;
        }
        return _marks[slot].standing;
    }

    // Only the mark of this very object (slot and generation) changes: a newer object in a
    // reused slot keeps its own.
    void SetStanding(uint32_t slot, uint32_t generation, Standing standing) {
        if (generation == 0) {
            return;
        }
        if (slot >= _marks.size()) {
            if (standing == Standing::None) {
                return;
            }
            _marks.resize(slot + 1);
        }
        Mark& mark = _marks[slot];
        if (standing == Standing::None) {
            if (mark.generation == generation) {
                mark.standing = Standing::None;
            }
            return;
        }
        mark.generation = generation;
        mark.standing = standing;
    }

    CreateFunction               _createObject;
    ObjectCallback               _initObject;
    ObjectCallback               _recycleObject;
    std::deque<Free>             _objectQueue;
    std::vector<Mark>            _marks;  // by engine slot
    size_t                       _inUse = 0;
    mutable std::recursive_mutex _lock;
    uint32_t                     _maxSize;
};

}  // namespace QuorVella::Scripts::Optimization
