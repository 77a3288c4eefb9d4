#pragma once

#include "platform/engine/Errors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace Engine {

// A hash map that enumerates exactly as the C# Dictionary does, which the game's "in order" walks rely on.
//
// Entries live in one array and enumeration walks it in index order. A new key goes into the slot freed
// most recently (the free slots form a LIFO list), or else at the end. So with no removals enumeration is
// insertion order; after a removal the next insertion takes the removed entry's place. Replacing the
// value of an existing key (Set, operator[]) keeps its place. Clear forgets the free slots too.
//
// Enumeration yields `std::pair<const K, V>&`, so `for (auto& [key, value] : map)` reads as `foreach`.
// Removing entries or replacing values while enumerating is safe (the walk sees the remaining entries,
// as on .NET Core); adding during enumeration is undefined for callers and not detected.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class Dictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;

private:
    struct Entry {
        std::optional<value_type> item;       // empty while the slot is on the free list
        std::size_t               hash = 0;   // the key's hash, kept for rehashing
        int                       next = -1;  // next entry in the bucket's chain, or in the free list
    };

    template <bool IsConst>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Dictionary::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<IsConst, const value_type&, value_type&>;
        using pointer = std::conditional_t<IsConst, const value_type*, value_type*>;
        using Owner = std::conditional_t<IsConst, const Dictionary, Dictionary>;

        Iterator() = default;
        Iterator(Owner* owner, std::size_t index) : _owner(owner), _index(index) { SkipFree(); }
        // A mutable iterator converts to a const one.
        template <bool OtherConst, std::enable_if_t<IsConst && !OtherConst, int> = 0>
        Iterator(const Iterator<OtherConst>& other) : _owner(other._owner), _index(other._index) {}

        reference operator*() const { return *_owner->_entries[_index].item; }
        pointer   operator->() const { return &*_owner->_entries[_index].item; }
        Iterator& operator++() {
            ++_index;
            SkipFree();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        template <bool>
        friend class Iterator;

        // Positions are indices, not pointers, so entries removed during a walk are simply passed over.
        void SkipFree() {
            while (_index < _owner->_entries.size() && !_owner->_entries[_index].item) {
                ++_index;
            }
        }

        Owner*      _owner = nullptr;
        std::size_t _index = 0;
    };

public:
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    Dictionary() = default;
    // As a C# collection initializer: each pair is added, so a repeated key throws ArgumentException.
    Dictionary(std::initializer_list<std::pair<K, V>> items) {
        for (const auto& [key, value] : items) {
            Add(key, value);
        }
    }
    Dictionary(const Dictionary&) = default;
    // A moved-from dictionary is empty.
    Dictionary(Dictionary&& other) noexcept { Swap(other); }
    Dictionary& operator=(Dictionary&& other) noexcept {
        if (this != &other) {
            Dictionary taken(std::move(other));
            Swap(taken);
        }
        return *this;
    }
    // Entries hold a const key, so they cannot be assigned one by one; copy, then take the copy over.
    Dictionary& operator=(const Dictionary& other) {
        if (this != &other) {
            Dictionary copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    // Throws ArgumentException when the key is present.
    void Add(K key, V value) {
        // Insert moves from the key only when it adds it, so the key is still there for the message.
        if (Insert(std::move(key), std::move(value), false) == InsertResult::KeyExists) {
            throw ArgumentException(DuplicateKeyMessage(key));
        }
    }

    // False (and nothing changes) when the key is present.
    bool TryAdd(K key, V value) {
        return Insert(std::move(key), std::move(value), false) == InsertResult::Added;
    }

    // The indexer's set: replaces the value in place (keeping the entry's position) or adds the key.
    void Set(K key, V value) { Insert(std::move(key), std::move(value), true); }

    // Reads the value, adding the key with a default value when absent (a C++ convenience; the C# indexer
    // would throw on a read of a missing key, which At/Get do).
    V& operator[](const K& key) {
        if (const int index = FindIndex(key); index >= 0) {
            return _entries[index].item->second;
        }
        Insert(K(key), V{}, false);
        return _entries[_lastInserted].item->second;
    }

    // The indexer's get: throws KeyNotFoundException when the key is absent.
    V&       At(const K& key) { return _entries[IndexOrThrow(key)].item->second; }
    const V& At(const K& key) const { return _entries[IndexOrThrow(key)].item->second; }
    V&       Get(const K& key) { return At(key); }
    const V& Get(const K& key) const { return At(key); }

    // Copies the value out; on a miss sets `value` to its default, as C# does with an out parameter.
    bool TryGetValue(const K& key, V& value) const {
        if (const int index = FindIndex(key); index >= 0) {
            value = _entries[index].item->second;
            return true;
        }
        if constexpr (std::is_default_constructible_v<V>) {
            value = V{};
        }
        return false;
    }

    // The value's address, or nullptr when the key is absent (valid until the next insertion).
    V* Find(const K& key) {
        const int index = FindIndex(key);
        return index >= 0 ? &_entries[index].item->second : nullptr;
    }
    const V* Find(const K& key) const {
        const int index = FindIndex(key);
        return index >= 0 ? &_entries[index].item->second : nullptr;
    }

    V GetValueOrDefault(const K& key, V defaultValue = V{}) const {
        const V* value = Find(key);
        return value != nullptr ? *value : std::move(defaultValue);
    }

    bool ContainsKey(const K& key) const { return FindIndex(key) >= 0; }

    bool ContainsValue(const V& value) const {
        for (const Entry& entry : _entries) {
            if (entry.item && entry.item->second == value) {
                return true;
            }
        }
        return false;
    }

    bool Remove(const K& key) { return RemoveEntry(key, nullptr); }
    // Removes and moves the value out into `value`.
    bool Remove(const K& key, V& value) { return RemoveEntry(key, &value); }

    int  Count() const { return static_cast<int>(_entries.size()) - _freeCount; }
    bool IsEmpty() const { return Count() == 0; }

    // Snapshots in enumeration order.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(static_cast<std::size_t>(Count()));
        for (const auto& item : *this) {
            keys.push_back(item.first);
        }
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(static_cast<std::size_t>(Count()));
        for (const auto& item : *this) {
            values.push_back(item.second);
        }
        return values;
    }

    void Clear() {
        _entries.clear();
        _buckets.assign(_buckets.size(), 0);
        _freeList = -1;
        _freeCount = 0;
    }

    iterator       begin() { return iterator(this, 0); }
    iterator       end() { return iterator(this, _entries.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, _entries.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    enum class InsertResult { Added, Replaced, KeyExists };

    void Swap(Dictionary& other) noexcept {
        using std::swap;
        swap(_entries, other._entries);
        swap(_buckets, other._buckets);
        swap(_bucketBits, other._bucketBits);
        swap(_freeList, other._freeList);
        swap(_freeCount, other._freeCount);
        swap(_lastInserted, other._lastInserted);
        swap(_hash, other._hash);
        swap(_equal, other._equal);
    }

    std::size_t HashOf(const K& key) const { return static_cast<std::size_t>(_hash(key)); }

    // Fibonacci hashing spreads identity-like hashes (std::hash of integers) over a power-of-two table.
    std::size_t BucketOf(std::size_t hash) const {
        const std::uint64_t mixed = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> (64 - _bucketBits));
    }

    int FindIndex(const K& key) const {
        if (_buckets.empty()) {
            return -1;
        }
        const std::size_t hash = HashOf(key);
        for (int i = _buckets[BucketOf(hash)] - 1; i >= 0; i = _entries[i].next) {
            const Entry& entry = _entries[i];
            if (entry.hash == hash && _equal(entry.item->first, key)) {
                return i;
            }
        }
        return -1;
    }

    int IndexOrThrow(const K& key) const {
        const int index = FindIndex(key);
        if (index < 0) {
            throw KeyNotFoundException(MissingKeyMessage(key));
        }
        return index;
    }

    InsertResult Insert(K&& key, V&& value, bool replace) {
        if (const int found = FindIndex(key); found >= 0) {
            if (!replace) {
                return InsertResult::KeyExists;
            }
            _entries[found].item->second = std::move(value);
            return InsertResult::Replaced;
        }
        const std::size_t hash = HashOf(key);
        int               index;
        if (_freeCount > 0) {
            // The most recently freed slot first, which is what makes re-insertions land where C#'s do.
            index = _freeList;
            _freeList = _entries[index].next;
            --_freeCount;
        } else {
            if (_entries.size() >= _buckets.size()) {
                Rehash(_buckets.empty() ? 8 : _buckets.size() * 2);
            }
            index = static_cast<int>(_entries.size());
            _entries.emplace_back();
        }
        Entry& entry = _entries[index];
        entry.item.emplace(std::move(key), std::move(value));
        entry.hash = hash;
        int& head = _buckets[BucketOf(hash)];
        entry.next = head - 1;
        head = index + 1;
        _lastInserted = index;
        return InsertResult::Added;
    }

    bool RemoveEntry(const K& key, V* removedValue) {
        if (_buckets.empty()) {
            return false;
        }
        const std::size_t hash = HashOf(key);
        int&              head = _buckets[BucketOf(hash)];
        int               previous = -1;
        for (int index = head - 1; index >= 0; previous = index, index = _entries[index].next) {
            Entry& entry = _entries[index];
            if (entry.hash != hash || !_equal(entry.item->first, key)) {
                continue;
            }
            if (previous < 0) {
                head = entry.next + 1;
            } else {
                _entries[previous].next = entry.next;
            }
            if (removedValue != nullptr) {
                *removedValue = std::move(entry.item->second);
            }
            entry.item.reset();
            entry.next = _freeList;
            _freeList = index;
            ++_freeCount;
            return true;
        }
        return false;
    }

    // Grows the bucket table and rebuilds the chains; entries keep their indices, so order is untouched.
    void Rehash(std::size_t bucketCount) {
        _bucketBits = 0;
        while ((std::size_t{1} << _bucketBits) < bucketCount) {
            ++_bucketBits;
        }
        _buckets.assign(std::size_t{1} << _bucketBits, 0);
        _entries.reserve(_buckets.size());
        for (int i = 0; i < static_cast<int>(_entries.size()); ++i) {
            Entry& entry = _entries[i];
            if (entry.item) {
                int& head = _buckets[BucketOf(entry.hash)];
                entry.next = head - 1;
                head = i + 1;
            }
        }
    }

    static std::string KeyText(const K& key) {
        if constexpr (std::is_same_v<K, bool>) {
            return key ? "True" : "False";
        } else {
            return fmt::format("{}", key);
        }
    }

    static std::string DuplicateKeyMessage(const K& key) {
        if constexpr (fmt::is_formattable<K>::value) {
            return "An item with the same key has already been added. Key: " + KeyText(key);
        } else {
            return "An item with the same key has already been added.";
        }
    }

    static std::string MissingKeyMessage(const K& key) {
        if constexpr (fmt::is_formattable<K>::value) {
            return "The given key '" + KeyText(key) + "' was not present in the dictionary.";
        } else {
            return "The given key was not present in the dictionary.";
        }
    }

    std::vector<Entry>             _entries;         // enumeration order; free slots have no item
    std::vector<int>               _buckets;         // index + 1 of each chain's first entry; 0 for none
    int                            _bucketBits = 0;  // log2 of the bucket count
    int                            _freeList = -1;   // most recently freed slot, or -1
    int                            _freeCount = 0;
    int                            _lastInserted = -1;  // where the last insertion went
    [[no_unique_address]] Hash     _hash;
    [[no_unique_address]] KeyEqual _equal;
};

}  // namespace Engine
