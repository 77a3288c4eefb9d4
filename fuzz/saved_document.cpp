// A saved document as the save system reads it back (the saved-data dictionary) and as the kit's
// JSON reads loose documents: either reads, and writes back, or is refused with a FormatException.
#include "foundation/save_and_scenes/SavedData.h"
#include "fuzz/FuzzWorld.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    try {
        const auto saved = QuorVella::SavedData::FromJson(text);
        QuorVella::SavedData::ToJson(saved);
    } catch (const Engine::FormatException&) {
    }
    try {
        const auto loose = MetaKit::Json::ParseObject(text);
        MetaKit::Json::Write(loose);
    } catch (const Engine::FormatException&) {
    }
    return 0;
}
