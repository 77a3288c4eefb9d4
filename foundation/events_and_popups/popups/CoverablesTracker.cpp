/*
 * Keeps an ordered list of entries and a set of their addresses in step, so that membership is a
 * lookup while order comes from the list. Queries change nothing and skip entries whose scene
 * object is gone. Add, RemoveTop and Remove first purge such entries from both containers, then do
 * their own work. Misuse of these three is logged and thrown, whereas a failed peek only throws.
 */
#include "foundation/events_and_popups/popups/CoverablesTracker.h"

#include "foundation/events_and_popups/popups/ICoverable.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"
#include "platform/kit/core/ILogger.h"

#include <algorithm>
#include <utility>

namespace MetaKit::Tembu::UI::Coverables {
namespace {

constexpr const char* AlreadyActiveMessage = "Tried pushing a coverable that is already active";
constexpr const char* NoneActiveMessage = "Tried popping a coverable when none was active.";
constexpr const char* NotActiveMessage = "Tried removing a coverable that is not on the stack.";
constexpr const char* PeekEmptyMessage = "Tried peeking at the top coverable when none was active.";
constexpr const char* PeekSecondMessage =
    "Tried peeking at the coverable below the top when fewer than two were active.";

}  // namespace

CoverablesTracker::CoverablesTracker(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {
    if (!_logger) {
        throw Engine::ArgumentNullException("CoverablesTracker needs a logger.");
    }
}

// Counts by walking the list, since its size may still include destroyed entries that no change
// has purged yet.
int CoverablesTracker::Count() const {
    return static_cast<int>(std::count_if(_coverableList.begin(), _coverableList.end(),
                                          [](const Entry& e) { return e.IsAlive(); }));
}

void CoverablesTracker::Add(ICoverable* coverable) {
    if (coverable == nullptr) {
        throw Engine::ArgumentNullException("Coverable cannot be null.");
    }
    // Purging comes before the duplicate test: a new object may sit at the address of a destroyed
    // entry and would otherwise be refused as already active.
    DropDestroyed();
    if (_coverableSet.contains(coverable)) {
        Fail(AlreadyActiveMessage);
    }
    // The kind is recorded while the object is certainly there to be cast. Later a null handle
    // alone could mean either a destroyed scene object or an entry that never had a handle.
    const bool sceneObject = dynamic_cast<const Engine::Object*>(coverable) != nullptr;
    _coverableList.push_back(
        Entry{coverable, sceneObject ? Engine::Ref<ICoverable>(coverable) : nullptr, sceneObject});
    _coverableSet.insert(coverable);
}

ICoverable* CoverablesTracker::RemoveTop() {
    DropDestroyed();
    if (_coverableList.empty()) {
        Fail(NoneActiveMessage);
    }
    ICoverable* const top = _coverableList.back().coverable;
    _coverableList.pop_back();
    _coverableSet.erase(top);
    return top;
}

void CoverablesTracker::Remove(const ICoverable* coverable) {
    // Must run before the index is taken, because purging shifts the positions of later entries.
    DropDestroyed();
    const int index = IndexOf(coverable);
    if (index < 0) {
        Fail(NotActiveMessage);
    }
    _coverableList.erase(_coverableList.begin() + index);
    _coverableSet.erase(coverable);
}

bool CoverablesTracker::IsActive(const ICoverable* coverable) const {
    return _coverableSet.contains(coverable) && IndexOf(coverable) >= 0;
}

ICoverable* CoverablesTracker::PeekActive() const {
    const int index = IndexFromTop(0);
    if (index < 0) {
        throw Engine::InvalidOperationException(PeekEmptyMessage);
    }
    return _coverableList[static_cast<size_t>(index)].coverable;
}

ICoverable* CoverablesTracker::PeekSecondFromTop() const {
    const int index = IndexFromTop(1);
    if (index < 0) {
        throw Engine::InvalidOperationException(PeekSecondMessage);
    }
    return _coverableList[static_cast<size_t>(index)].coverable;
}

ICoverable* CoverablesTracker::PeekBelow(const ICoverable* coverable) const {
    // For the bottom entry, index 0, the loop starts at -1; for an unknown one, index -1, it
    // starts at -2. Either way it doesn't run and the result is nullptr.
    for (int i = IndexOf(coverable) - 1; i >= 0; --i) {
        const Entry& entry = _coverableList[static_cast<size_t>(i)];
        if (entry.IsAlive()) {
            return entry.coverable;
        }
    }
    return nullptr;
}

int CoverablesTracker::IndexOf(const ICoverable* coverable) const {
    if (coverable == nullptr || !_coverableSet.contains(coverable)) {
        return -1;
    }
    for (int i = static_cast<int>(_coverableList.size()) - 1; i >= 0; --i) {
        const Entry& entry = _coverableList[static_cast<size_t>(i)];
        if (entry.coverable == coverable) {
            // An address occurs once in the list, so the search can stop here even when the entry
            // is dead.
            return entry.IsAlive() ? i : -1;
        }
    }
    return -1;
}

// Only live entries use up depth. With A, a destroyed B and C on the stack, depth 1 passes C at
// index 2, skips B and returns 0 for A.
int CoverablesTracker::IndexFromTop(int depth) const {
    for (int i = static_cast<int>(_coverableList.size()) - 1; i >= 0; --i) {
        if (!_coverableList[static_cast<size_t>(i)].IsAlive()) {
            continue;
        }
        if (depth == 0) {
            return i;
        }
        --depth;
    }
    return -1;
}

void CoverablesTracker::DropDestroyed() {
    // The partition is stable because list order is stack order. Dead entries end up intact behind
    // the live ones, so their addresses can still be read below.
    const auto dead = std::stable_partition(_coverableList.begin(), _coverableList.end(),
                                            [](const Entry& e) { return e.IsAlive(); });
    if (dead == _coverableList.end()) {
        return;
    }
    for (auto it = dead; it != _coverableList.end(); ++it) {
        // The address serves only as a key here; the destroyed object is not touched. This has to
        // precede the list erase, which discards the addresses.
        _coverableSet.erase(it->coverable);
    }
    const auto dropped = static_cast<int>(_coverableList.end() - dead);
    _coverableList.erase(dead, _coverableList.end());
    _logger->Warning("{0} coverable(s) were destroyed while still on the stack and were taken off; close a "
                     "popup before destroying it.",
                     dropped);
}

void CoverablesTracker::Fail(const char* message) const {
    _logger->Error("{0}", message);
    throw Engine::InvalidOperationException(message);
}

}  // namespace MetaKit::Tembu::UI::Coverables
