/*
 * Passes typed reads and writes to the one active store, and groups a frame's writes into one
 * batch on it. Reads go through a lookup that treats a value of another kind as absent, so the
 * caller's default applies. BeginFrame opens the batch and keeps its store; EndFrame raises the
 * pre-commit signal when writes are pending, decides whether a sync is due, and commits on that
 * same store.
 */
#include "platform/engine/PlayerPrefs.h"

#include "platform/engine/CredentialStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PreferencesBatch.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Engine {
namespace {

std::shared_ptr<IPreferencesStore>& Active() {
    static std::shared_ptr<IPreferencesStore> store = std::make_shared<MemoryPreferencesStore>();
    return store;
}

// The open frame's batch: the store it began on (kept, so a store swapped meanwhile still gets its
// commit) and when the frames last synced.
struct FrameBatch {
    std::shared_ptr<IPreferencesStore> store;  // none between frames
    double                             lastSyncAt = 0;
    Signal<>                           beforeCommit;
};

FrameBatch& Frame() {
    static FrameBatch frame;
    return frame;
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

int32_t PlayerPrefs::GetIntWithin(std::string_view key, int32_t defaultValue, int32_t low, int32_t high) {
    const int32_t stored = GetInt(key, defaultValue);
    // The default passes through the clamp too, so it should lie within the range itself: with 1
    // to 10, an absent key and a default of 50 give 10. low must not exceed high, as std::clamp
    // requires.
    const int32_t value = std::clamp(stored, low, high);
    if (value != stored) {
        Debug::LogWarningFormat("The saved \"{}\" of {} is outside {} to {}; {} is used.", key, stored, low,
                                high, value);
    }
    return value;
}

float PlayerPrefs::GetFloatWithin(std::string_view key, float defaultValue, float low, float high) {
    const float stored = GetFloat(key, defaultValue);
    // Tested before the clamp because comparisons with NaN are false, so std::clamp would hand it
    // through. The default returned here is not clamped.
    if (!std::isfinite(stored)) {
        Debug::LogWarningFormat("The saved \"{}\" of {} is no finite number; {} is used.", key, stored,
                                defaultValue);
        return defaultValue;
    }
    const float value = std::clamp(stored, low, high);
    if (value != stored) {
        Debug::LogWarningFormat("The saved \"{}\" of {} is outside {} to {}; {} is used.", key, stored, low,
                                high, value);
    }
    return value;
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
    // Inside the batch each store's clearing joins one transaction. The explicit Commit lets a
    // failure reach the caller, where the batch's destructor would only log it.
    PreferencesBatch batch;
    Active()->DeleteAll();
    CredentialStore::Active()->DeleteAll();
    batch.Commit();
}
void PlayerPrefs::Save() {
    Active()->Sync();
}

void PlayerPrefs::BeginFrame() {
    FrameBatch& frame = Frame();
    if (frame.store) {
        // The last frame ended by an exception before its end: its writes go now.
        EndFrame();
    }
    frame.store = Active();
    frame.store->BeginBatch();
}

void PlayerPrefs::EndFrame() {
    FrameBatch& frame = Frame();
    if (!frame.store) {
        return;
    }
    // Taking the store out ends the frame before anything below can throw, so the next BeginFrame
    // does not try to end it again.
    const std::shared_ptr<IPreferencesStore> store = std::move(frame.store);
    frame.store.reset();
    if (store->HasPendingWrites()) {
        // A failing handler is logged, and the frame's own writes are still committed below.
        try {
            frame.beforeCommit.Invoke();
        } catch (const std::exception& error) {
            Debug::LogError(Debug::Describe(error));
        }
    }
    const double now = Time::unscaledTimeAsDouble();
    // A clock that went back (a new world) counts as due.
    if (now - frame.lastSyncAt >= SyncIntervalSeconds || now < frame.lastSyncAt) {
        frame.lastSyncAt = now;
        // The batch is still open, so this asks its outermost commit to sync and has to come
        // before that commit. With the last sync at 10.0, a frame ending at 11.5 commits without a
        // sync and one ending at 12.0 syncs; a clock back at 0.5 syncs too.
        store->Sync();
    }
    store->CommitBatchWithoutSync();
}

Signal<>& PlayerPrefs::BeforeFrameCommit() {
    return Frame().beforeCommit;
}

}  // namespace Engine
