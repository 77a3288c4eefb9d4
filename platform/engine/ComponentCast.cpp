/*
 * Fills and grows the table of cast offsets that ComponentCast consults.
 */
#include "platform/engine/ComponentCast.h"

namespace Engine::detail {

void CastOffsets::Add(const std::type_info* type, std::ptrdiff_t offset) {
    // Counts the coming entry too: 16 slots take 8 entries and the ninth doubles them. The empty
    // slots left over are what end the probe loops here and in Find.
    if ((_used + 1) * 2 > _capacity) {
        const size_t bigger = _capacity == 0 ? 16 : _capacity * 2;
        Slot* const  slots = new Slot[bigger];
        for (size_t at = 0; at < _capacity; ++at) {
            if (_slots[at].type != nullptr) {
                // The mask changes with the size, so each entry needs a new position.
                size_t to = Slot::Hash(_slots[at].type) & (bigger - 1);
                while (slots[to].type != nullptr) {
                    to = (to + 1) & (bigger - 1);
                }
                slots[to] = _slots[at];
            }
        }
        delete[] _slots;
        _slots = slots;
        _capacity = bigger;
    }
    size_t at = Slot::Hash(type) & (_capacity - 1);
    while (_slots[at].type != nullptr && _slots[at].type != type) {
        at = (at + 1) & (_capacity - 1);
    }
    if (_slots[at].type == nullptr) {
        ++_used;
    }
    _slots[at] = Slot{type, offset};
}

}  // namespace Engine::detail
