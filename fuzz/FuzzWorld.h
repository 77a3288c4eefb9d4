#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Fuzz {

// The engine as a reader needs it: the shipped content (prefabs, resources), in-memory
// preferences and a quiet log, set up once per process; each input starts from an empty world.
inline void StartEngine() {
    static const bool started = [] {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::SetLevel(Engine::LogLevel::Off);
        Engine::Application::ResetForTests();
        Engine::Application::SetContentPath(ARCADE_FUZZ_CONTENT_DIR);
        Engine::PlayerPrefs::UseStore(nullptr);
        Engine::Runtime::Reset();
        return true;
    }();
    (void)started;
    Engine::Runtime::Reset();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
