/*
 * Keeps preferences in one ordered in-memory map that the lookups, writes and deletions all search
 * by string_view. Setting a key a second time replaces its value, type included, and deleting a
 * missing key does nothing.
 */
#include "platform/engine/MemoryPreferencesStore.h"

#include <utility>

namespace Engine {

void MemoryPreferencesStore::Set(std::string_view key, PreferenceValue value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        found->second = std::move(value);
        return;
    }
    // The map must own its key text, since the viewed characters may be gone after the call; the
    // string is built only for new keys.
    _values.emplace(std::string(key), std::move(value));
}

std::optional<PreferenceValue> MemoryPreferencesStore::Get(std::string_view key) const {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool MemoryPreferencesStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferencesStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        _values.erase(found);
    }
}

void MemoryPreferencesStore::DeleteAll() {
    _values.clear();
}

std::vector<std::string> MemoryPreferencesStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace Engine
