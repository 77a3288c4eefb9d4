#pragma once

#include "platform/engine/Ref.h"

namespace QuorVella::Scripts::Optimization {

// The two operations a pool's users need: take an object ready to use, give it back when done.
// Objects are engine objects, passed as raw pointers that live within the call; Release takes a
// weak handle so that an object destroyed meanwhile reads as absent rather than dangling.
template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;

    virtual T*   Get() = 0;
    virtual void Release(Engine::Ref<T> obj) = 0;
};

}  // namespace QuorVella::Scripts::Optimization
