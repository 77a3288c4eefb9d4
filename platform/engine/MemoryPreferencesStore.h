#pragma once

#include "platform/engine/PreferencesStore.h"

#include <functional>
#include <map>

namespace Engine {

// A store that lives only as long as the object: what tests use, and what PlayerPrefs falls back
// to before a device store is chosen.
class MemoryPreferencesStore final : public IPreferencesStore {
public:
    void                           Set(std::string_view key, PreferenceValue value) override;
    std::optional<PreferenceValue> Get(std::string_view key) const override;
    bool                           HasKey(std::string_view key) const override;
    void                           DeleteKey(std::string_view key) override;
    void                           DeleteAll() override;
    std::vector<std::string>       Keys() const override;

private:
    // Ordered so Keys() comes out in byte order without sorting; std::less<> finds by string_view.
    std::map<std::string, PreferenceValue, std::less<>> _values;
};

}  // namespace Engine
