#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Base of everything the engine tracks by handle: scene objects, components and assets.
// Each live object owns a slot in the engine's object table; a `Ref<T>` holds the slot and the
// generation it saw, so a destroyed object reads as none instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int                GetInstanceID() const { return _instanceId; }
    const std::string& name() const { return _name; }
    virtual void       set_name(std::string value) { _name = std::move(value); }

    // False once the engine has destroyed the object (its memory may live on in a holder).
    bool IsAlive() const { return static_cast<bool>(_lifetime); }

    // Expires when the object is destroyed; signals use it to drop slots of dead owners.
    std::weak_ptr<const void> LifetimeToken() const { return _lifetime; }

    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

    // One slot of the engine's object table (kept by Object.cpp).
    struct SlotEntry {
        Object*  object = nullptr;
        uint32_t generation = 1;
    };

    // Whether the slot/generation pair still names a live object.
    static bool IsAlive(uint32_t slot, uint32_t generation) { return FromSlot(slot, generation) != nullptr; }
    // The live object in a slot, or nullptr. Inline: every handle's access asks it.
    static Object* FromSlot(uint32_t slot, uint32_t generation) {
        const std::vector<SlotEntry>* const slots = s_slots;
        if (slots == nullptr || slot >= slots->size()) {
            return nullptr;
        }
        const SlotEntry& entry = (*slots)[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }
    // The live object with this instance id, or nullptr.
    static Object* FindByInstanceId(int instanceId);

protected:
    // Called by the engine when the object is destroyed: the slot is freed and handles go dead.
    void MarkDestroyed();

private:
    friend class Runtime;
    // The object table's slots (Object.cpp keeps the table); none before the first object.
    static inline const std::vector<SlotEntry>* s_slots = nullptr;

    std::string           _name;
    int                   _instanceId = 0;
    uint32_t              _slot = 0;
    uint32_t              _generation = 0;
    std::shared_ptr<void> _lifetime;
};

}  // namespace Engine
