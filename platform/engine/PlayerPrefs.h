#pragma once

#include "platform/engine/PreferencesStore.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// The game's access to the device preferences, over the active store. Before a store is chosen
// an in-memory one is used, so code that runs before boot (and every test) works unchanged.
//
// A key holds one value of one kind: setting it with another kind replaces the value, and reading
// it as another kind returns the default, as the engine does.
class PlayerPrefs {
public:
    // Makes `store` the active store; none goes back to a fresh in-memory store.
    static void                               UseStore(std::shared_ptr<IPreferencesStore> store);
    static std::shared_ptr<IPreferencesStore> ActiveStore();

    static void        SetInt(std::string_view key, int32_t value);
    static int32_t     GetInt(std::string_view key, int32_t defaultValue = 0);
    static void        SetFloat(std::string_view key, float value);
    static float       GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void        SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // An integer the game relies on, held to [low, high]: a stored value outside that (a damaged or
    // edited store) comes back clamped, with a warning naming the key. Writes nothing.
    static int32_t GetIntWithin(std::string_view key, int32_t defaultValue, int32_t low, int32_t high);
    // A float the game relies on: a stored value that is not finite reads as the default, and one
    // outside [low, high] is clamped, each with a warning naming the key. Writes nothing.
    static float GetFloatWithin(std::string_view key, float defaultValue, float low, float high);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Clears the active credential store as well: the device's protected credentials go with every
    // clearing of all its preferences.
    static void DeleteAll();
    // Syncs what is written so far, so a power cut cannot take it back either: at once outside a
    // frame, with the frame's commit inside one. The engine calls it when the application pauses or
    // quits; the game calls it where it flushes the preferences (a map change), and before it hands
    // the backend something that the preferences must already hold.
    static void Save();

    // The frame's batch. The engine begins one at the start of every frame and ends it at its end,
    // so everything a frame writes reaches the store as one commit: a crash leaves the preferences
    // as some frame left them, never half of a frame. A frame's commit survives a crash of the
    // process at once; it is synced against a power cut when Save asked for it, or when the last
    // sync is SyncIntervalSeconds (unscaled time) old, so a busy game costs at most one sync that
    // often. Both calls do nothing when there is no frame to begin or end.
    static void BeginFrame();
    // Throws what the store's commit throws; the frame is over either way.
    static void             EndFrame();
    static constexpr double SyncIntervalSeconds = 2.0;
    // Raised at the end of a frame that wrote something, just before its commit, for what must be
    // saved with every commit (the headless runner's calendar). Writes made here join the commit.
    static Signal<>& BeforeFrameCommit();
};

}  // namespace Engine
