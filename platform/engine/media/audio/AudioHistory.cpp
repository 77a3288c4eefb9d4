/*
 * Keeps one log of started sounds for the whole process behind static functions: a bounded queue
 * and a running total that share one function-local static. Record adds at the back, while the
 * total goes on growing past the queue's size until Clear resets both.
 */
#include "platform/engine/media/audio/AudioHistory.h"

#include <algorithm>

namespace Engine {
namespace {

struct HistoryState {
    std::deque<AudioPlayRecord> entries;
    uint64_t                    total = 0;
};

HistoryState& State() {
    static HistoryState state;
    return state;
}

}  // namespace

const std::deque<AudioPlayRecord>& AudioHistory::Entries() {
    return State().entries;
}

uint64_t AudioHistory::TotalCount() {
    return State().total;
}

size_t AudioHistory::Count(std::string_view clip) {
    const auto& entries = State().entries;
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                             [clip](const AudioPlayRecord& r) { return r.clip == clip; }));
}

void AudioHistory::Clear() {
    State().entries.clear();
    State().total = 0;
}

void AudioHistory::Record(AudioPlayRecord record) {
    HistoryState& state = State();
    // Dropping before the push keeps the size within kCapacity: the 4097th record pushes out the
    // first.
    if (state.entries.size() >= kCapacity) {
        state.entries.pop_front();
    }
    state.entries.push_back(std::move(record));
    ++state.total;
}

}  // namespace Engine
