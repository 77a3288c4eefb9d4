#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <type_traits>

namespace Engine {

// A weak handle to a scene object, a component, or an interface a component implements.
// A destroyed target compares equal to none; dereferencing a dead handle throws
// MissingReferenceException. Resolve it where it is used; never keep the raw pointer across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        _target = target;
        _slot = 0;
        _generation = 0;
        if (target == nullptr) {
            return;
        }
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (object == nullptr || !object->IsAlive()) {
            _target = nullptr;
            return;
        }
        _slot = object->Slot();
        _generation = object->Generation();
    }

    // The target, or nullptr when there is none or it has been destroyed.
    T* Get() const {
        if (_target == nullptr || !Object::IsAlive(_slot, _generation)) {
            return nullptr;
        }
        return _target;
    }

    T*       operator->() const { return Checked(); }
    T&       operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* target = Get();
        if (target == nullptr) {
            if (_target == nullptr) {
                throw NullReferenceException();
            }
            throw MissingReferenceException(
                "The object has been destroyed but you are still trying to access it.");
        }
        return target;
    }

    T*       _target = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
