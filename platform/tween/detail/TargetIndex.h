#pragma once

#include <cstddef>
#include <vector>

namespace Tweening::detail {

class TweenCore;

// The cores filed by their target, so that a kill or a look-up by target visits that target's
// cores only, not every tween. A target's cores form a list threaded through the cores themselves;
// the table of list heads is open addressing with linear probing, kept at most half full and grown
// only when the manager makes more cores, so filing and unfiling never allocate.
class TargetIndex {
public:
    // Room for `cores` cores filed at once.
    void Reserve(size_t cores);
    // Files `core` under `target` (none: unfiled), leaving whatever it was filed under before.
    void File(TweenCore* core, const void* target);
    void Unfile(TweenCore* core);
    // The first core filed under `target`; the others follow through `TweenCore::nextOfTarget`.
    TweenCore* First(const void* target) const;

private:
    struct Slot {
        const void* target = nullptr;
        TweenCore*  head = nullptr;
    };

    // The slot holding `target`, or the empty slot where it would go.
    size_t SlotOf(const void* target) const;
    size_t Home(const void* target) const;
    void   EraseSlot(size_t slot);

    std::vector<Slot> _slots;  // a power of two long
    size_t            _used = 0;
};

}  // namespace Tweening::detail
