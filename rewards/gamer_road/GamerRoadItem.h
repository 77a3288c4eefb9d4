#pragma once

#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/tween/Tween.h"
#include "rewards/gamer_road/GamerRoadItemState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Engine {
class Button;
class Fields;
class GameObject;
class Image;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace QuorVella {

class GamerRoad;
class UIFlyAnimation;

// One reward cell of a gamer road row, on the free or the premium track. It shows its reward, draws
// itself for its state and, when claimed, grants the reward: gems and player coins to the wallet,
// magnet and hoverboard boosters to the booster manager (with the cell's own time and effect, set
// in the scene), and every lasting effect (a skin, the player's or the gamer-road robot's capacity
// or speed, the robot itself) as "GamerRoadReward" with a copy of the reward record.
//
// A cell whose reward kind is none the road knows, or whose sprite index lies outside the popup's
// reward sprites, is found when it is built: it is logged and never becomes claimable, so nothing
// is counted for a reward that cannot be granted.
class GamerRoadItem final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("GamerRoadItem")

public:
    static constexpr const char* GamerRoadRewardEvent = "GamerRoadReward";
    static constexpr const char* ClaimSound = "Claim";
    static constexpr int32_t     MaxFlyIcons = 10;
    static constexpr int64_t     CurrencyWaitMs = 1250;
    static constexpr int64_t     BoosterWaitMs = 500;
    static constexpr int64_t     EffectDelayMs = 100;
    static constexpr int64_t     EffectWaitMs = 500;
    static constexpr float       PassiveAlpha = 0.5f;
    static constexpr float       GlowTurnSeconds = 5.0f;

    GamerRoadItem();
    ~GamerRoadItem() override;

    void Reflect(Engine::Fields& fields) override;
    // Scene binding: "ClaimRewardButton" (the cell's claim button).
    void OnUIEvent(std::string_view method, std::string_view argument) override;
    void OnDestroy() override;

    // Keeps the reward and the claim step the row gives, fills the texts, badges and sprite, and
    // draws the cell. Checks the reward against the road (see the class note).
    void Init(const GamerRoadItemData& itemData, std::function<void()> whenClaimed, GamerRoad* gamerRoad);

    GamerRoadItemState CurrentState() const { return _currentState; }
    // A cell that cannot be granted stays Locked where it would become claimable.
    void set_CurrentState(GamerRoadItemState state);
    void SetState(GamerRoadItemState state);
    // Draws the cell for CurrentState.
    void CheckState();

    // The claim button: only a claimable cell that is the next one of its track to claim (the
    // rows are claimed in order, so the saved count always names the claimed rows) claims; then
    // the save, the store refresh and the claim-all buttons' states.
    void               ClaimRewardButton();
    Engine::Task<void> ClaimRewardButtonAsync();
    // Marks the cell claimed, runs the row's claim step at once, then grants (an own claim flies
    // gems and coins to the HUD; a claim-all does not) and plays the tick.
    Engine::Task<void> ClaimReward(bool selfClaim);
    Engine::Task<void> CheckRewardTypes(bool selfClaim);

    // What a cell of this reward can be granted with: a kind of 0 to 9 and a sprite of the road.
    bool                     IsGrantable() const { return _grantable; }
    const GamerRoadItemData& RewardItemData() const { return _rewardItemData; }
    Engine::Button*          ItemClaimButton() const;

    Engine::Ref<Engine::Image>      backgroundImage;
    Engine::Ref<Engine::GameObject> glow;
    Engine::Ref<Engine::Image>      rewardImage;
    Engine::Ref<Engine::Image>      tickImage;
    Engine::Ref<Engine::GameObject> lockImage;
    Engine::Ref<Engine::TextLabel>  itemDescription;
    Engine::Ref<Engine::Button>     itemClaimButton;
    Engine::Ref<Engine::GameObject> buttonImageObj;
    Engine::Ref<Engine::GameObject> speedIcon;
    Engine::Ref<Engine::TextLabel>  speedAmountText;
    Engine::Ref<Engine::GameObject> stackIcon;
    Engine::Ref<Engine::TextLabel>  stackAmountText;
    Engine::Ref<Engine::GameObject> boosterTimeIcon;
    int32_t                         timeAddedToHoverboard = 0;         // seconds
    int32_t                         hoverboardRewardEffectAmount = 0;  // percent, 0 = none
    int32_t                         timeAddedToMagnet = 0;             // seconds
    int32_t                         magnetRewardEffectAmount = 0;      // percent, 0 = none
    std::shared_ptr<Engine::Sprite> activeBg;
    std::shared_ptr<Engine::Sprite> passiveBg;

private:
    // The reward sprite flown off the screen: what a lasting reward shows as it is taken.
    void               CollectFlight();
    Engine::Task<void> CurrencyFlight(bool gems);
    void               RaiseReward() const;
    void               TickAnimation();
    Engine::Task<void> Wait(int64_t ms);

    GamerRoadItemData               _rewardItemData;
    Engine::Ref<GamerRoad>          _gamerRoad;
    std::function<void()>           _whenClaimed;
    std::unique_ptr<UIFlyAnimation> _flyAnimation;
    GamerRoadItemState              _currentState = GamerRoadItemState::Locked;
    bool                            _grantable = false;
    Tweening::Tween                 _glowTurn;
};

}  // namespace QuorVella
