// A remote-config text read into the game's records: either reads or is refused with an
// RCDataException. A few records of different shapes (dictionaries keyed by enumerations, lists of
// records, optional members) cover the reader's paths.
#include "foundation/save_and_scenes/AdsConfig.h"
#include "foundation/save_and_scenes/BoosterConfig.h"
#include "foundation/save_and_scenes/CenterLevelConfig.h"
#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RCDataReader.h"
#include "fuzz/FuzzWorld.h"

namespace {

template <class T>
void Read(std::string_view text) {
    try {
        QuorVella::RCDataReader::Parse<QuorVella::RCData<T>>(text);
    } catch (const QuorVella::RCDataException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    Read<QuorVella::AdsConfig>(text);
    Read<QuorVella::BoosterConfig>(text);
    Read<QuorVella::CenterLevelConfig>(text);
    Read<QuorVella::DailyRewardConfig>(text);
    return 0;
}
