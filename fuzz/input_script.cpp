// An input script (`arcade-centre play --input FILE`): any text either reads or is refused with the
// engine's ContentException.
#include "fuzz/FuzzWorld.h"
#include "platform/engine/Errors.h"
#include "platform/engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Engine::InputScript::Parse(Fuzz::Text(data, size), "fuzz.json");
    } catch (const Engine::ContentException&) {
    }
    return 0;
}
