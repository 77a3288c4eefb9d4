// A map document of either format, as the map managers read them from content/resources/Maps:
// either reads or is refused with the reader's own error.
#include "fuzz/FuzzWorld.h"
#include "ledger/maps/mapgrid/MapGridData.h"
#include "ledger/maps/mosvane/MosvaneData.h"
#include "platform/engine/Errors.h"
#include "platform/kit/backend/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::StartEngine();
    const std::string_view text = Fuzz::Text(data, size);
    try {
        MetaKit::Json::Parse<TembuPavro::MapTool::MapGridData>(text);
    } catch (const Engine::Exception&) {
    }
    try {
        TembuPavro::Mosvane::MosvaneData::Parse(text);
    } catch (const Engine::Exception&) {
    }
    return 0;
}
