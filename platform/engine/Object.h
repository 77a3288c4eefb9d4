#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
    bool IsAlive() const;

    // Expires when the object is destroyed; signals use it to drop slots of dead owners.
    std::weak_ptr<const void> LifetimeToken() const { return _lifetime; }

    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

    // Whether the slot/generation pair still names a live object.
    static bool IsAlive(uint32_t slot, uint32_t generation);
    // The live object in a slot, or nullptr.
    static Object* FromSlot(uint32_t slot, uint32_t generation);
    // The live object with this instance id, or nullptr.
    static Object* FindByInstanceId(int instanceId);

protected:
    // Called by the engine when the object is destroyed: the slot is freed and handles go dead.
    void MarkDestroyed();

private:
    friend class Runtime;
    std::string           _name;
    int                   _instanceId = 0;
    uint32_t              _slot = 0;
    uint32_t              _generation = 0;
    std::shared_ptr<void> _lifetime;
};

}  // namespace Engine
