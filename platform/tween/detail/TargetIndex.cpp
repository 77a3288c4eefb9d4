/*
 * Finds the cores filed under a target. A hash table with linear probing maps each target pointer
 * to the head of a doubly linked list threaded through the cores. File keeps the table at most
 * half full, so a probe meets an empty slot and ends.
 */
#include "platform/tween/detail/TargetIndex.h"

#include "platform/tween/detail/TweenCore.h"

#include <cstdint>

namespace Tweening::detail {

size_t TargetIndex::Home(const void* target) const {
    // Pointers share their low bits (alignment) and often their high ones: mix them all.
    uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    // The mask works as a modulo only because Reserve keeps the size a power of two.
    return static_cast<size_t>(bits) & (_slots.size() - 1);
}

// Returns the target's slot, or the empty one where it would go. The table must not be empty.
size_t TargetIndex::SlotOf(const void* target) const {
    const size_t mask = _slots.size() - 1;
    size_t       slot = Home(target);
    while (_slots[slot].target != nullptr && _slots[slot].target != target) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void TargetIndex::Reserve(size_t cores) {
    size_t size = 16;
    // Leaves at least two slots per core: 100 cores give 256, since 128 is below 200. The table
    // never shrinks.
    while (size < cores * 2) {
        size *= 2;
    }
    if (size <= _slots.size()) {
        return;
    }
    std::vector<Slot> old(size);
    old.swap(_slots);
    for (const Slot& entry : old) {
        if (entry.target != nullptr) {
            // Homes depend on the table size, so entries are placed afresh. The lists stay intact
            // because their links live in the cores.
            _slots[SlotOf(entry.target)] = entry;
        }
    }
}

TweenCore* TargetIndex::First(const void* target) const {
    if (target == nullptr || _slots.empty()) {
        return nullptr;
    }
    return _slots[SlotOf(target)].head;
}

void TargetIndex::File(TweenCore* core, const void* target) {
    if (core->filedTarget == target) {
        return;
    }
    Unfile(core);
    if (target == nullptr) {
        return;
    }
    if ((_used + 1) * 2 > _slots.size()) {
        Reserve(_used + 1);  // only when more targets are filed than the manager made room for
    }
    // Taken after Reserve, which replaces the slots and would leave an earlier reference dangling.
    Slot& slot = _slots[SlotOf(target)];
    if (slot.target == nullptr) {
        slot.target = target;
        ++_used;
    }
    core->filedTarget = target;
    core->previousOfTarget = nullptr;
    core->nextOfTarget = slot.head;
    if (slot.head != nullptr) {
        slot.head->previousOfTarget = core;
    }
    // New cores go in front, so a walk meets the latest filed first.
    slot.head = core;
}

void TargetIndex::Unfile(TweenCore* core) {
    if (core->filedTarget == nullptr) {
        return;
    }
    if (core->nextOfTarget != nullptr) {
        core->nextOfTarget->previousOfTarget = core->previousOfTarget;
    }
    if (core->previousOfTarget != nullptr) {
        core->previousOfTarget->nextOfTarget = core->nextOfTarget;
    } else {
        // Only the head of a list is known to the table, so a core with a predecessor needs no
        // look-up.
        const size_t slot = SlotOf(core->filedTarget);
        _slots[slot].head = core->nextOfTarget;
        if (_slots[slot].head == nullptr) {
            EraseSlot(slot);
        }
    }
    core->filedTarget = nullptr;
    core->nextOfTarget = nullptr;
    core->previousOfTarget = nullptr;
}

void TargetIndex::EraseSlot(size_t slot) {
    // Backward-shift deletion: later entries of the probe run move into the gap when their home
    // does not lie between the gap and where they stand, so look-ups never need tombstones.
    const size_t mask = _slots.size() - 1;
    size_t       gap = slot;
    for (size_t next = (gap + 1) & mask; _slots[next].target != nullptr; next = (next + 1) & mask) {
        const size_t home = Home(_slots[next].target);
        // With the gap at 3 and an entry at 5, home 4 stays but home 3 moves, or the gap would cut
        // its probe short. The second form handles a run that wraps past the table's end.
        const bool   homeInRange = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
        if (!homeInRange) {
            _slots[gap] = _slots[next];
            gap = next;
        }
    }
    _slots[gap] = Slot{};
    --_used;
}

}  // namespace Tweening::detail
