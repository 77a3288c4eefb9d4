#pragma once

#include "platform/engine/Component.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Engine::detail {

// Where a cast from a component to a type it may implement lands, remembered per concrete type.
// `dynamic_cast` walks the concrete type's bases and compares type names on the way (a string
// compare per base with this toolchain), while the scene's lookups (GetComponent,
// FindObjectsOfType, a collider's body, a trigger's handlers) ask the same few questions many
// times a frame. The offset of a base within an object is fixed by the object's concrete type, so
// one dynamic_cast per concrete type answers them all. Main thread only, as the scene is.
class CastOffsets {
public:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;  // the type is no T

    // The offset known for `type`; false when it was never asked.
    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (_capacity == 0) {
            return false;
        }
        const size_t mask = _capacity - 1;
        for (size_t at = Slot::Hash(type) & mask;; at = (at + 1) & mask) {
            const Slot& slot = _slots[at];
            if (slot.type == type) {
                offset = slot.offset;
                return true;
            }
            if (slot.type == nullptr) {
                return false;
            }
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t        offset = 0;

        static size_t Hash(const std::type_info* type) {
            return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >>
                                       32);
        }
    };

    // Open addressing, a power of two long and at most half full. Never freed: a lookup made while
    // the program's statics are torn down still finds a table (it is reachable, not a leak).
    Slot*  _slots = nullptr;
    size_t _capacity = 0;
    size_t _used = 0;
};

template <class T>
inline CastOffsets g_castOffsets{};

// `dynamic_cast<T*>(component)` for a live or dying component (not null), answered from the table
// of T after the first time a concrete type is asked.
template <class T>
T* ComponentCast(const Component* component) {
    using Target = std::remove_cv_t<T>;
    Component* const mutableComponent = const_cast<Component*>(component);
    if constexpr (std::is_base_of_v<Target, Component>) {
        return mutableComponent;
    } else {
        CastOffsets&                table = g_castOffsets<Target>;
        const std::type_info* const type = &typeid(*component);
        std::ptrdiff_t              offset = 0;
        if (!table.Find(type, offset)) {
            Target* const cast = dynamic_cast<Target*>(mutableComponent);
            offset = cast == nullptr
                         ? CastOffsets::kNone
                         : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(mutableComponent);
            table.Add(type, offset);
        }
        if (offset == CastOffsets::kNone) {
            return nullptr;
        }
        return reinterpret_cast<Target*>(reinterpret_cast<char*>(mutableComponent) + offset);
    }
}

}  // namespace Engine::detail
