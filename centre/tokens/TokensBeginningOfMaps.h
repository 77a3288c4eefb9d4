#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstdint>

#include <glm/vec3.hpp>

namespace QuorVella {
class SaveSystem;
class SavedData;
}  // namespace QuorVella

namespace TokenAndMoneySystem {

// Where the starter tokens fall: a map with fewer than two opened machines gets 25 red tokens
// here each time it loads (enough for the first machine), and a player whose every opened machine
// is broken and who cannot pay the cheapest repair gets red tokens worth the missing cash.
class TokensBeginningOfMaps final : public Engine::Behaviour {
    ENGINE_COMPONENT("TokensBeginningOfMaps")

public:
    static constexpr int32_t     BeginningTokenAmount = 25;
    static constexpr const char* TokenCollectTutorialId = "TokenCollectTutorial";
    static constexpr int32_t     CashPerHelpToken = 20;
    static constexpr int64_t     HelpDelayMs = 1000;
    static constexpr const char* CurrentOpenedMachineCountKey = "CurrentOpenedMachineCountInMap";
    static constexpr const char* OpenedMachineCountKey = "OpenedMachineCountInMap";
    static constexpr const char* PrestigeLevelKey = "PrestigeLevel";

    void Start() override;

    // The machines opened in this map, from the map document; an older document that only counts
    // every machine ever opened is migrated (and the result saved). Never below 0.
    int32_t CurrentMachineCountInMap();
    // The same reading of a map document (0 without one); the chip rain counts with it too.
    static int32_t CurrentMachineCountInMap(QuorVella::SavedData* document);
    // Drops that many red tokens around this object.
    void SpawnTokens(int32_t amount);
    // (random in [-x, x], y, random in [-z, z]).
    static glm::vec3 GetRandomVec(float xRange, float yRange, float zRange);
    // The red tokens that cover a repair the wallet cannot pay: (cost - cash) / 20 + 1.
    static int32_t HelpTokenCount(float repairCost, int32_t cash);

private:
    Engine::Task<void> StartAsync();

    MetaKit::CachedSystem<QuorVella::SaveSystem> _saveSystem;
};

}  // namespace TokenAndMoneySystem
