#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Fields;
}  // namespace Engine

namespace QuorVella::Examples {

// Shows the file helpers: on its first frame it reads "deneme.json" from the data folder
// (writing an empty record first when the file is missing), logs the money and the level, sets
// new random values and two machines, and writes the record back.
class ReadFromFile final : public Engine::Behaviour {
    ENGINE_COMPONENT("ReadFromFile")

public:
    static constexpr const char* FileName = "deneme.json";

    struct Machines {
        std::int32_t id = 0;
        std::int32_t openMoney = 0;

        void Reflect(Engine::Fields& fields);
    };

    struct GameData {
        std::int32_t          money = 0;
        std::int32_t          level = 0;
        std::vector<Machines> values;

        void Reflect(Engine::Fields& fields);
    };

    void Start() override;

private:
    // A failure (an unreadable file, bad JSON) is logged by the engine, as for any flow nobody awaits.
    static Engine::Task<void> RunAsync();
};

}  // namespace QuorVella::Examples
