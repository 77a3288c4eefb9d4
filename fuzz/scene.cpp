// A scene file, then the same text as a prefab instantiated into it: either builds or is refused
// with the engine's ContentException, leaving nothing behind.
#include "fuzz/FuzzWorld.h"
#include "platform/engine/Errors.h"
#include "platform/engine/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartEngine();
    const std::string_view text = Fuzz::Text(data, size);
    try {
        Engine::SceneLoader::LoadSceneText(text, "fuzz.json",
                                           Engine::SceneManager::GetActiveScene().handle());
    } catch (const Engine::ContentException&) {
    }
    try {
        const auto prefab = Engine::Prefab::FromText("Fuzz", text);
        Engine::Instantiate(*prefab);
    } catch (const Engine::ContentException&) {
    }
    Engine::Runtime::Reset();
    return 0;
}
