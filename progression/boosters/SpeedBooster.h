#pragma once

#include "progression/boosters/Booster.h"
#include "progression/boosters/SpeedBoosterData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Fields;
class Sprite;
class Transform;
}  // namespace Engine

namespace QuorVella {
class CenterLevelManager;
}  // namespace QuorVella

namespace Quorvella::VehicleSystem {

// The hoverboard booster: the player rides one of the map's vehicles for a while, faster (the
// player controller's speed effect). Which vehicle lies on the floor follows how far the centre
// has come within its prestige band: the further, the later in the map's list; at the band's cap
// each placement draws one at random. A map without vehicles places no hoverboard.
class SpeedBooster final : public Boosters::Booster {
    ENGINE_COMPONENT("SpeedBooster")

public:
    static constexpr const char* FallbackName = "Hoverboard";

    void Reflect(Engine::Fields& fields) override;
    // Keeps the vehicles of the current map; with none the booster removes itself (logged).
    void Awake() override;

    // The chosen vehicle's BoosterId ("Hoverboard" before one is chosen).
    std::string                     boosterName() const override;
    std::shared_ptr<Engine::Sprite> PopupIcon() const override;
    std::string                     CustomDescription() const override { return {}; }
    Engine::Transform*              _targetTransform() const override;

    // Every placement on the floor chooses the vehicle anew, then runs the floor timer.
    void HandleGroundState() override;
    void WhenTaken(Engine::Transform* parentTransform) override;
    void OnRewardAnimationComplete(Engine::Transform* parent) override;
    void AttachToParentTransform(Engine::Transform* parentTransform) override;
    void OnPlayerStayHandler() override;

    // Hides the vehicle shown (and its trail), then shows the one picked now, its trail hidden.
    void UpdateBooster();
    // The index of the vehicle for the centre's progress within its band, inside [0, count):
    // truncated level / cap * count, a random one at the cap, the first below the band.
    static int32_t PickIndex(const QuorVella::CenterLevelManager& levels, int32_t count);

    // The chosen vehicle, or none.
    const SpeedBoosterData*              ActiveBoosterValues() const;
    const std::vector<SpeedBoosterData>& UsableBoosters() const { return _usableBoosters; }

    std::vector<SpeedBoosterData> _boosterDatas;  // every map's vehicles, as the scene sets them

private:
    std::vector<SpeedBoosterData> _usableBoosters;           // the current map's, in scene order
    int32_t                       _activeBoosterIndex = -1;  // into _usableBoosters; -1: none
};

}  // namespace Quorvella::VehicleSystem
