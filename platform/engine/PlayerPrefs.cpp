#include "platform/engine/PlayerPrefs.h"

#include "platform/engine/CredentialStore.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PreferencesBatch.h"

#include <utility>

namespace Engine {
namespace {

std::shared_ptr<IPreferencesStore>& Active() {
    static std::shared_ptr<IPreferencesStore> store = std::make_shared<MemoryPreferencesStore>();
    return store;
}

// The value under the key when it is of kind T; none when absent or of another kind.
template <class T>
std::optional<T> Read(std::string_view key) {
    std::optional<PreferenceValue> value = Active()->Get(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto* typed = std::get_if<T>(&*value)) {
        return std::move(*typed);
    }
    return std::nullopt;
}

}  // namespace

void PlayerPrefs::UseStore(std::shared_ptr<IPreferencesStore> store) {
    Active() = store ? std::move(store) : std::make_shared<MemoryPreferencesStore>();
}

std::shared_ptr<IPreferencesStore> PlayerPrefs::ActiveStore() {
    return Active();
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Active()->Set(key, value);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Read<int32_t>(key).value_or(defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Active()->Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Read<float>(key).value_or(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Active()->Set(key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> value = Read<std::string>(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Active()->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Active()->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    PreferencesBatch batch;
    Active()->DeleteAll();
    CredentialStore::Active()->DeleteAll();
    batch.Commit();
}
void PlayerPrefs::Save() {}

}  // namespace Engine
