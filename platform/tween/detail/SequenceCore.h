#pragma once

#include "platform/tween/detail/TweenCore.h"

#include <functional>
#include <vector>

namespace Tweening::detail {

// A timeline of nested tweens and callbacks, which it owns. Items are kept in order of their start
// time (insertion order among equal starts), and a step that passes several of them handles each in
// that order: a frame long enough to jump over segments still applies every segment's final value
// and fires its callbacks, one segment after the other.
//
// A sequence runs linear unless given an ease, which then warps its whole timeline (clamped to it).
// Callbacks placed on the timeline fire when it passes them going forward; a yoyo loop going back
// rewinds the tweens without firing them.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        TweenCore*            tween = nullptr;  // none for a callback
        std::function<void()> callback;
        double                start = 0.0;
        double                end = 0.0;
    };

    SequenceCore() : TweenCore(CoreKind::Sequence) {}

    void Insert(double at, TweenCore* tween);
    void InsertCallback(double at, std::function<void()> callback);
    void Prepend(double interval);

    bool HasTarget(const void* identity) const override;
    bool HasId(const std::string* textId, const int* intId) const override;
    void MarkKilled() override;
    void MarkKilledSilently() override;
    void ResetForReuse() override;

    const std::vector<Item>& items() const { return _items; }

    double lastInsertTime = 0.0;  // where a joined tween goes

protected:
    void Startup() override {}
    void Apply(int64_t fromLoop, double fromPosition, int64_t toLoop, double toPosition,
               bool backwards) override;
    void ApplyStart() override { RewindItems(); }

private:
    // The timeline time shown at a position of a loop (eased, mirrored on yoyo's way back).
    double Local(int64_t loop, double position) const;
    // Moves the items from one timeline time to another; -1 is before the beginning.
    void Traverse(double from, double to, bool fireCallbacks);
    void RewindItems();
    void InsertItem(Item item);

    std::vector<Item> _items;
};

}  // namespace Tweening::detail
