/*
 * Runs one load, log, change and save cycle on a JSON record, started from Start and not awaited.
 * The logged numbers are those found in the file, because the new random ones are set afterwards
 * and show up only on the next run.
 */
#include "foundation/utils/studio/examples/ReadFromFile.h"

#include "foundation/utils/studio/FileUtils.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace QuorVella::Examples {

ENGINE_REGISTER_COMPONENT(ReadFromFile);

void ReadFromFile::Machines::Reflect(Engine::Fields& fields) {
    fields.Field("id", id);
    fields.Field("openMoney", openMoney);
}

void ReadFromFile::GameData::Reflect(Engine::Fields& fields) {
    fields.Field("money", money);
    fields.Field("level", level);
    fields.Field("values", values);
}

void ReadFromFile::Start() {
    RunAsync().Forget();
}

// Holds nothing of the component, so it is safe whenever the component goes.
Engine::Task<void> ReadFromFile::RunAsync() {
    Scripts::Core::Files::FileUtils<GameData> file(FileName);
    if (!file.FileExists()) {
        // The load below needs a file to read, so a first run logs 0 and 0 from this default
        // record.
        co_await file.WriteToFileAsync(GameData{});
    }
    GameData data = co_await file.LoadFileAsync();
    Engine::Debug::Log(std::to_string(data.money));
    Engine::Debug::Log(std::to_string(data.level));
    data.money = Engine::Random::Range(0, 100);
    data.level = Engine::Random::Range(0, 500);
    // Assignment replaces the loaded list, so repeated runs still leave two machines.
    data.values = {Machines{1, 3}, Machines{2, 15}};
    co_await file.WriteToFileAsync(data);
}

}  // namespace QuorVella::Examples
