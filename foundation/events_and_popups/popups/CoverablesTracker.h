#pragma once

#include "platform/engine/Ref.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace MetaKit {
class ILogger;
}  // namespace MetaKit

namespace MetaKit::Tembu::UI::Coverables {

class ICoverable;

// The stack of coverables on the screen, bottom first and top last, with a set of the same
// entries for membership tests by identity. No entry occurs twice.
//
// Entries are held by reference; their owners keep them alive. An entry that is a scene object
// is held by weak handle: once the engine destroys it, it counts as gone (queries skip it and the
// next change to the stack drops it with a warning), so the stack never calls into a freed
// popup. Any other entry must stay alive while it is on the stack.
class CoverablesTracker {
public:
    explicit CoverablesTracker(std::shared_ptr<ILogger> logger);

    // The number of live entries.
    int Count() const;

    // Pushes `coverable` on top. Throws InvalidOperationException, and logs the same text as an
    // error, when it is already on the stack; the stack is then unchanged.
    void Add(ICoverable* coverable);
    // Pops the top entry and returns it. Throws InvalidOperationException, and logs the same text
    // as an error, when the stack is empty.
    ICoverable* RemoveTop();
    // Takes `coverable` off the stack wherever it sits (popups may close out of order). Throws
    // InvalidOperationException, and logs the same text as an error, when it is not on the stack.
    void Remove(const ICoverable* coverable);

    bool IsActive(const ICoverable* coverable) const;
    bool AnyActive() const { return Count() > 0; }
    // The top entry. Throws InvalidOperationException when the stack is empty.
    ICoverable* PeekActive() const;
    // The entry directly below the top. Throws InvalidOperationException with fewer than two.
    ICoverable* PeekSecondFromTop() const;
    // The live entry directly below `coverable`, or nullptr when it is at the bottom or not on
    // the stack.
    ICoverable* PeekBelow(const ICoverable* coverable) const;

private:
    struct Entry {
        ICoverable*             coverable;
        Engine::Ref<ICoverable> handle;       // set for scene objects only
        bool                    sceneObject;  // lives only while the engine keeps the object

        bool IsAlive() const { return !sceneObject || handle.Get() != nullptr; }
    };

    // Index of the live entry `coverable`, or -1.
    int IndexOf(const ICoverable* coverable) const;
    // Index of the nth live entry counted from the top (0 is the top), or -1.
    int IndexFromTop(int depth) const;
    // Drops entries whose scene object has been destroyed, so that its address, which a new
    // object may reuse, no longer counts as on the stack.
    void              DropDestroyed();
    [[noreturn]] void Fail(const char* message) const;

    std::shared_ptr<ILogger>              _logger;
    std::vector<Entry>                    _coverableList;  // bottom first, top last
    std::unordered_set<const ICoverable*> _coverableSet;   // the same entries, for membership
};

}  // namespace MetaKit::Tembu::UI::Coverables
