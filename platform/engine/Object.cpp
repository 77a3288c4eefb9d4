/*
 * Gives each Object a slot, a generation and an instance id from one shared table, and takes them
 * back when it is destroyed. Construction reuses a freed slot before the list grows; destruction
 * empties the slot and raises its generation, so a handle with the old pair finds nothing through
 * FromSlot.
 */
#include "platform/engine/Object.h"

#include <unordered_map>
#include <vector>

namespace Engine {
namespace {

struct ObjectTable {
    std::vector<Object::SlotEntry>   slots;
    std::vector<uint32_t>            freeSlots;
    std::unordered_map<int, Object*> byInstanceId;
    int                              nextInstanceId = 1;
};

// Never destroyed: objects held by static slots may be released after other statics are gone.
ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable();
    return *table;
}

}  // namespace

Object::Object() : _lifetime(std::make_shared<char>(0)) {
    ObjectTable& table = Table();
    if (!table.freeSlots.empty()) {
        _slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        _slot = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    s_slots = &table.slots;  // where the inline handle checks look
    SlotEntry& entry = table.slots[_slot];
    entry.object = this;
    _generation = entry.generation;
    _instanceId = table.nextInstanceId++;
    table.byInstanceId[_instanceId] = this;
}

Object::~Object() {
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    // An empty token means the work is done, so the destructor's call after an earlier one frees
    // nothing twice.
    if (!_lifetime) {
        return;
    }
    _lifetime.reset();
    ObjectTable& table = Table();
    SlotEntry&   entry = table.slots[_slot];
    if (entry.object == this && entry.generation == _generation) {
        entry.object = nullptr;
        // A slot first used at generation 1 goes to 2, so the pair (slot, 1) stays dead even when
        // a new object moves in.
        ++entry.generation;
        table.freeSlots.push_back(_slot);
    }
    table.byInstanceId.erase(_instanceId);
}

Object* Object::FindByInstanceId(int instanceId) {
    const ObjectTable& table = Table();
    auto               it = table.byInstanceId.find(instanceId);
    return it == table.byInstanceId.end() ? nullptr : it->second;
}

}  // namespace Engine
