#pragma once

#include "platform/engine/Errors.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace QuorVella {

// A binary-heap priority queue of (element, priority) pairs. The entry at the top is the one
// whose priority the comparer puts first: with the default comparer the smallest priority, with
// a reversed one (as the popup queue uses) the largest.
//
// Ties are not kept in request order. Equal priorities never pass each other when an entry
// rises, a falling entry never sinks below an equal child, and of two children that both beat
// their parent by the same priority the left one is taken; so entries A, B, C of one priority
// come out A, C, B, and A, B, C, D come out A, D, C, B.
template <class TElement, class TPriority>
class PriorityQueue {
public:
    using Pair = std::pair<TElement, TPriority>;
    // Three-way comparison of two priorities: below 0 when the first comes out first.
    using Comparer = std::function<int(const TPriority& x, const TPriority& y)>;

    // Walks the storage in storage order (not priority order). It throws once the queue has been
    // changed since the walk began.
    class Enumerator {
    public:
        bool MoveNext() {
            CheckVersion();
            if (_next >= _queue->_heap.size()) {
                return false;
            }
            _current = _next++;
            return true;
        }
        const Pair& Current() const {
            CheckVersion();
            return _queue->_heap.at(_current);
        }

    private:
        friend class PriorityQueue;
        explicit Enumerator(const PriorityQueue* queue) : _queue(queue), _version(queue->_version) {}
        void CheckVersion() const {
            if (_version != _queue->_version) {
                throw Engine::InvalidOperationException(
                    "Collection was modified; enumeration operation may not execute.");
            }
        }

        const PriorityQueue* _queue;
        uint64_t             _version;
        size_t               _next = 0;
        size_t               _current = 0;
    };

    PriorityQueue() : PriorityQueue(Comparer{}) {}
    explicit PriorityQueue(Comparer comparer)
        : _comparer(comparer ? std::move(comparer) : DefaultComparer()) {}
    explicit PriorityQueue(const std::vector<Pair>& pairs) : PriorityQueue(pairs, Comparer{}) {}
    PriorityQueue(const std::vector<Pair>& pairs, Comparer comparer) : PriorityQueue(std::move(comparer)) {
        EnqueueRange(pairs);
    }
    explicit PriorityQueue(int capacity) : PriorityQueue(capacity, Comparer{}) {}
    PriorityQueue(int capacity, Comparer comparer) : PriorityQueue(std::move(comparer)) {
        if (capacity < 0) {
            throw Engine::ArgumentOutOfRangeException("The capacity of a priority queue cannot be negative.");
        }
        _heap.reserve(static_cast<size_t>(capacity));
    }

    const Comparer& GetComparer() const { return _comparer; }
    int             Count() const { return static_cast<int>(_heap.size()); }
    bool            IsEmpty() const { return _heap.empty(); }
    int             Capacity() const { return static_cast<int>(_heap.capacity()); }

    void Clear() {
        _heap.clear();
        ++_version;
    }

    void Enqueue(TElement element, TPriority priority) {
        _heap.emplace_back(std::move(element), std::move(priority));
        ++_version;
        BubbleUp(_heap.size() - 1);
    }

    // Each element in order, all with the same priority.
    void EnqueueRange(const std::vector<TElement>& elements, const TPriority& priority) {
        for (const TElement& element : elements) {
            Enqueue(element, priority);
        }
    }

    // Each pair in order.
    void EnqueueRange(const std::vector<Pair>& pairs) {
        for (const Pair& pair : pairs) {
            Enqueue(pair.first, pair.second);
        }
    }

    // The top pair, taken out. Throws InvalidOperationException when the queue is empty.
    Pair Dequeue() {
        ThrowIfEmpty();
        Swap(0, _heap.size() - 1);
        Pair top = std::move(_heap.back());
        _heap.pop_back();
        ++_version;
        BubbleDown(0);
        return top;
    }

    // The top pair, left in place. Throws InvalidOperationException when the queue is empty.
    const Pair& Peek() const {
        ThrowIfEmpty();
        return _heap.front();
    }

    // False, with default values, when the queue is empty.
    bool TryDequeue(TElement& element, TPriority& priority) {
        if (IsEmpty()) {
            element = TElement{};
            priority = TPriority{};
            return false;
        }
        Pair top = Dequeue();
        element = std::move(top.first);
        priority = std::move(top.second);
        return true;
    }

    bool TryPeek(TElement& element, TPriority& priority) const {
        if (IsEmpty()) {
            element = TElement{};
            priority = TPriority{};
            return false;
        }
        element = _heap.front().first;
        priority = _heap.front().second;
        return true;
    }

    // Enqueues the pair and dequeues the top in one step. An element that would come out first
    // (or any element of an empty queue) is handed back at once and the queue stays as it was.
    TElement EnqueueDequeue(TElement element, TPriority priority) {
        if (IsEmpty() || _comparer(priority, _heap.front().second) < 0) {
            return element;
        }
        Pair top = Dequeue();
        Enqueue(std::move(element), std::move(priority));
        return std::move(top.first);
    }

    bool Contains(const TElement& element) const { return IndexOf(element) >= 0; }

    // True when an entry holds an equal element with a priority the comparer finds equal.
    bool Contains(const TElement& element, const TPriority& priority) const {
        for (const Pair& pair : _heap) {
            if (pair.first == element && _comparer(pair.second, priority) == 0) {
                return true;
            }
        }
        return false;
    }

    // Takes out the first entry, in storage order, whose element equals `element`, and restores
    // the heap order of the rest. False when no entry holds it.
    bool Remove(const TElement& element) {
        const std::ptrdiff_t found = IndexOf(element);
        if (found < 0) {
            return false;
        }
        const size_t index = static_cast<size_t>(found);
        const size_t last = _heap.size() - 1;
        if (index != last) {
            Swap(index, last);
        }
        _heap.pop_back();
        ++_version;
        if (index < _heap.size()) {
            // The entry moved in from the end may belong higher or lower than the removed one.
            if (BubbleDown(index) == index) {
                BubbleUp(index);
            }
        }
        return true;
    }

    // The live storage, in storage order.
    const std::vector<Pair>& UnorderedItems() const { return _heap; }
    Enumerator               GetEnumerator() const { return Enumerator(this); }
    auto                     begin() const { return _heap.begin(); }
    auto                     end() const { return _heap.end(); }
    // A copy of the storage, in storage order.
    std::vector<Pair> ToArray() const { return _heap; }

    // Gives back the spare room when less than 90% of it is used.
    void TrimExcess() {
        const int threshold = static_cast<int>(static_cast<double>(Capacity()) * 0.9);
        if (Count() < threshold) {
            Reallocate(_heap.size());
        }
    }
    void TrimToSize() { Reallocate(_heap.size()); }
    void EnsureCapacity(int capacity) {
        if (Capacity() < capacity) {
            Reallocate(static_cast<size_t>(capacity));
        }
    }
    // Throws ArgumentOutOfRangeException below the current count.
    void SetCapacity(int capacity) {
        if (capacity < Count()) {
            throw Engine::ArgumentOutOfRangeException(
                "Capacity cannot be set to a value less than the current count.");
        }
        Reallocate(static_cast<size_t>(capacity));
    }

    // A new queue with the same comparer, filled by enqueuing this queue's pairs in storage order.
    PriorityQueue ShallowCopy() const { return PriorityQueue(_heap, _comparer); }

private:
    static Comparer DefaultComparer() {
        return [](const TPriority& x, const TPriority& y) {
            const auto order = std::compare_weak_order_fallback(x, y);
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        };
    }

    void ThrowIfEmpty() const {
        if (_heap.empty()) {
            throw Engine::InvalidOperationException("The queue is empty.");
        }
    }

    std::ptrdiff_t IndexOf(const TElement& element) const {
        for (size_t i = 0; i < _heap.size(); ++i) {
            if (_heap[i].first == element) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }

    int Compare(size_t a, size_t b) const { return _comparer(_heap[a].second, _heap[b].second); }

    void Swap(size_t index1, size_t index2) { std::swap(_heap[index1], _heap[index2]); }

    void BubbleUp(size_t index) {
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (Compare(index, parent) >= 0) {
                return;
            }
            Swap(index, parent);
            index = parent;
        }
    }

    // Sinks the entry at `index` below every child that beats it; returns where it ended.
    size_t BubbleDown(size_t index) {
        while (true) {
            size_t       best = index;
            const size_t left = 2 * index + 1;
            const size_t right = left + 1;
            if (left < _heap.size() && Compare(left, best) < 0) {
                best = left;
            }
            if (right < _heap.size() && Compare(right, best) < 0) {
                best = right;
            }
            if (best == index) {
                return index;
            }
            Swap(index, best);
            index = best;
        }
    }

    void Reallocate(size_t capacity) {
        std::vector<Pair> resized;
        resized.reserve(capacity);
        for (Pair& pair : _heap) {
            resized.push_back(std::move(pair));
        }
        _heap = std::move(resized);
    }

    std::vector<Pair> _heap;
    Comparer          _comparer;
    uint64_t          _version = 0;  // bumped by every change, so a walk can tell it went stale
};

}  // namespace QuorVella
