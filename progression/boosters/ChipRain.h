#pragma once

#include "foundation/services/PoolType.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "progression/boosters/Booster.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Collectables {
class Token;
}  // namespace Collectables

namespace Engine {
class Collider;
class Mesh;
class MeshFilter;
}  // namespace Engine

namespace ObjectPools {
template <class T>
class Poolable;
}  // namespace ObjectPools

namespace QuorVella {
class SavedData;
}  // namespace QuorVella

namespace Boosters {

// The booster that pays out at once: taken, it rains tokens around the player, three per machine
// open in the map (at least minRainTokenAmount), in the colours of the zones opened there, one
// every 50 ms from height 13, and ends itself when the rain is over. Its look follows the number
// of opened zones (datas, one record per zone count from one zone; the last record beyond them).
class ChipRain final : public Booster {
    ENGINE_COMPONENT("ChipRain")

public:
    using PoolType = Quorvella::Systems::Pool::PoolType;

    static constexpr int32_t     MultiplierForRain = 3;  // tokens per opened machine
    static constexpr float       RainRadius = 1.0f;      // spread around the player on x and on z
    static constexpr float       RainHeight = 13.0f;     // where each token starts
    static constexpr float       SpotRadius = 1.2f;      // the free-spot test's sphere
    static constexpr float       SpotTestHeight = 2.0f;  // the height it is tested at
    static constexpr int32_t     SpotTries = 52;
    static constexpr int64_t     RainStepMs = 50;
    static constexpr int64_t     DebugRainStepMs = 10;
    static constexpr const char* BoosterName = "Chip Rain";
    static constexpr const char* RainSound = "ChipRain";
    static constexpr const char* OpenedZoneCountInMapKey = "OpenedZoneCountInMap";

    struct ChipRainData {
        std::shared_ptr<Engine::Mesh>   ChipRainMesh;
        std::shared_ptr<Engine::Sprite> MeshIcon;

        void Reflect(Engine::Fields& fields);
    };

    void Reflect(Engine::Fields& fields) override;
    // The base's creation step, then the set-up.
    void Awake() override;
    // The look, the model shown, then the base's first-frame step.
    void Start() override;

    std::string                     boosterName() const override { return BoosterName; }
    std::shared_ptr<Engine::Sprite> PopupIcon() const override;
    std::string                     CustomDescription() const override { return {}; }
    Engine::Transform*              _targetTransform() const override { return nullptr; }

    // The look first, then the base's activation.
    void WhenActivated() override;
    // The base's take, then the rain (not awaited); the model hides.
    void WhenTaken(Engine::Transform* parentTransform) override;
    // The popup offers the rain, taken at the player.
    void OnPlayerStayHandler() override;

    // The machines open in the current map, read as the starter tokens read them.
    int32_t CurrentMachineCountInMap() const;
    int32_t OpenedZoneCountInMap() const;
    int32_t CalculateRainAmount() const { return CurrentMachineCountInMap() * MultiplierForRain; }
    // The record of the current zone count on the model.
    void SetChipRain();
    // Drops max(amount, minRainTokenAmount) tokens, then ends the booster, even when the rain
    // failed, so that the kind comes back.
    Engine::Task<void> StartRain(int32_t amount);

    // The colours of a rain for that many opened zones.
    static const std::vector<PoolType>& ColoursFor(int32_t openedZones);
    // The debug rain: the given counts per colour in the dictionary's order, 10 ms apart, no booster.
    static Engine::Task<void> SpawnLastTokens(Engine::Dictionary<PoolType, int32_t> tokens);
    static ObjectPools::Poolable<Collectables::Token>* GetTokenPool(PoolType type);
    // A spot within maxRanges.x / maxRanges.z of the player whose sphere of `radius` (at height 2)
    // touches nothing of the "Default" layer, tried up to 52 times (the last one is used when none
    // is free), at height 13.
    static glm::vec3 GetRandomPosCloseToPlayer(const glm::vec3& maxRanges, float radius,
                                               const Engine::Transform* player);
    static bool      CheckPos(const glm::vec3& pos, float radius);
    static glm::quat GetRandomRotation();

    int32_t                         minRainTokenAmount = 20;
    std::vector<ChipRainData>       datas;
    Engine::Ref<Engine::MeshFilter> meshFilter;

    const ChipRainData* CurrentData() const { return _currentData; }

private:
    void                  Initialize();
    QuorVella::SavedData* MapDocument() const;
    static bool           DropToken(PoolType type);

    const ChipRainData* _currentData = nullptr;
    bool                _isInitialized = false;

    static inline std::array<Engine::Collider*, 1> _hitColliders{};  // reused by every spot test
};

}  // namespace Boosters
