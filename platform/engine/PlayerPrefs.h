#pragma once

#include "platform/engine/PreferencesStore.h"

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

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Clears the active credential store as well: the device's protected credentials go with every
    // clearing of all its preferences.
    static void DeleteAll();
    // Every write is already durable when it returns; kept because the game calls it after writes.
    static void Save();
};

}  // namespace Engine
