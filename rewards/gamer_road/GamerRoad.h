#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Fields;
class GameObject;
class RectTransform;
class ScrollRect;
class Sprite;
class TextLabel;
class Transform;
}  // namespace Engine

namespace MetaKit {
class EconomySystem;
}  // namespace MetaKit

namespace QuorVella::Scripts::Core::UI {
class Store;
}  // namespace QuorVella::Scripts::Core::UI

namespace QuorVella {

class GamerRoadItem;
class GamerRoadLevelManager;
class GamerRoadReward;
class SaveSystem;
class SavedData;

// The gamer road pass: a vertical road of reward rows, one per gamer road level, each with a free
// and a premium cell. Rows up to the player's displayed level can be claimed, one by one or all at
// once per track; the premium track needs the pass "gamer_road", bought in the shop at "Items".
// The number of rows claimed on each track is kept in the player's document ("GamerRoadClaimedFreeItem",
// "GamerRoadClaimedPremiumItem"), so the cells are rebuilt from those counts at every map load.
//
// Rows are claimed in order on each track (a later row waits until the rows before it are taken),
// so a count always names exactly the claimed rows. The lasting rewards of claimed rows (the
// player's and the gamer-road robot's capacity and speed) are announced again once the road is
// built, so a map load loses none of them.
//
// The level manager builds the road when it is created (SetUp, then Initialize); an opening builds
// it when that failed. A build that fails leaves no row behind, so the next one builds the road once.
class GamerRoad final : public Scripts::Core::UI::AbstractPopup, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("GamerRoad")

public:
    static constexpr const char* Id = "GamerRoad";
    static constexpr const char* RewardsKey = "GamerRoadRewards";
    static constexpr const char* ClaimedFreeKey = "GamerRoadClaimedFreeItem";
    static constexpr const char* ClaimedPremiumKey = "GamerRoadClaimedPremiumItem";
    static constexpr const char* ItemsCategory = "Items";
    static constexpr const char* PurchaseText = "Purchase";
    static constexpr const char* CancelButtonSound = "CancelButton";
    static constexpr float       GlideSeconds = 1.0f;
    static constexpr float       CloseDelaySeconds = 0.25f;

    GamerRoad();
    ~GamerRoad() override;

    void Reflect(Engine::Fields& fields) override;
    // Scene bindings: ClaimAllFreeReward, ClaimAllPremiumReward, PurchaseButton, OpenInfoButton,
    // CloseInfoButton, OkInfoButton, OnCloseButton, and TriggerShow / TriggerHide (the HUD's gamer
    // road button and the close button ask the popup queue).
    void OnUIEvent(std::string_view method, std::string_view argument) override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return true; }
    std::string PopupId() const override { return Id; }
    // The opening (started by the popup queue, not awaited): the first scroll position, the build
    // when the road is not built, the refresh, the price text once, then the popup on show.
    void               Show() override;
    void               Hide() override;
    Engine::Task<void> ShowFlow();

    // Run once by the level manager: the save system, the shown and hidden steps.
    void SetUp();
    // Sizes the locked area, builds the rows and draws the claim-all buttons; throws when the store
    // refresh or the record fails, leaving the road unbuilt.
    Engine::Task<void> Initialize();
    // The kit's economy store refreshed, under the loading overlay until the road is first built.
    Engine::Task<void> RefreshRewards();
    // The refresh, the buy button, every row from the counts, the claim-all buttons.
    Engine::Task<void> RefreshList(bool refreshClaim);

    // Whether a reached row of a track the player can claim is still unclaimed. Only the rows that
    // exist count, and a row whose reward cannot be granted ends its track.
    bool HasClaimableItem() const;

    // The claim steps of the rows' cells: one more row claimed on the track.
    void ClaimFreeRewards();
    void ClaimPremiumRewards();
    void CheckAllButtonState();
    void CheckFreeButtonState();
    void CheckPremiumButtonState();
    // Flushes the device preferences and starts the backend save (not awaited).
    void SaveData();

    // Button handlers (their flows are started, not awaited).
    void               ClaimAllFreeReward();
    Engine::Task<void> ClaimAllFreeRewardAsync();
    void               ClaimAllPremiumReward();
    Engine::Task<void> ClaimAllPremiumRewardAsync();
    // Claims `track`'s reachable cells in row order, saves, redraws and closes the road.
    // Claims the track's claimable rows in order, each reported with the track's claimed count
    // right after it.
    Engine::Task<void> ClaimTrackAsync(const std::vector<Engine::Ref<GamerRoadItem>>& track, bool premium,
                                       Engine::Button* button, const Engine::Ref<Engine::GameObject>& warning,
                                       const Engine::Ref<Engine::GameObject>& tick);
    void               PurchaseButton();
    void               OpenInfoButton();
    void               CloseInfoButton();
    void               OkInfoButton();
    void               OnCloseButton();

    int32_t ClaimedFreeIndex() const;
    void    set_ClaimedFreeIndex(int32_t value);
    int32_t ClaimedPremiumIndex() const;
    void    set_ClaimedPremiumIndex(int32_t value);

    // The reward sprite `index`, or none outside rewardsImages.
    std::shared_ptr<Engine::Sprite> RewardSprite(int32_t index) const;
    // Whether `item` is its track's first unclaimed cell.
    bool IsNextToClaim(const GamerRoadItem* item) const;
    // The last test of the pass.
    bool HasGamerRoadPass() const { return _hasGamerRoadPass; }
    bool IsInitialized() const { return _initialized; }
    bool IsShownOnce() const { return _isShown; }
    // The price text of the pass: its store item's localised price, else "Purchase".
    std::string PriceText() const;

    // The scroll positions of an opening (0 the bottom, 1 the top), with m the larger claimed count
    // and `rows` the number of rows: where it starts, where the glide starts and where it ends.
    static float FirstScrollPosition(int32_t m, size_t rows);
    static float GlideStart(int32_t m, size_t rows);
    static float GlideTarget(int32_t m, size_t rows);
    // The glide's position `elapsed` seconds in (smooth step, lifted by a fifth of what is left).
    static float GlidePosition(float start, float target, float elapsed);

    // For the gamer road tutorial: the buttons, the cells and the level manager; GamerRoadOnShown
    // is invoked when the first glide of a scene has ended.
    Engine::Button*                                  FreeClaimButton() const;
    Engine::Button*                                  PremiumClaimButton() const;
    Engine::Button*                                  CloseButton() const;
    const std::vector<Engine::Ref<GamerRoadItem>>&   FreeRewardList() const { return _freeRewardList; }
    const std::vector<Engine::Ref<GamerRoadItem>>&   PremiumRewardList() const { return _premiumRewardList; }
    const std::vector<Engine::Ref<GamerRoadReward>>& Rewards() const { return _rewards; }
    QuorVella::GamerRoadLevelManager*                GamerRoadLevelManager() const;
    Engine::Signal<>                                 GamerRoadOnShown;

    Engine::Ref<Engine::GameObject>               gamePlayScreenUI;
    Engine::Ref<Engine::GameObject>               loadingPopUp;
    Engine::Ref<QuorVella::GamerRoadLevelManager> gamerRoadLevelManager;
    Engine::Ref<Scripts::Core::UI::Store>         store;
    Engine::Ref<GamerRoadReward>                  gamerRoadReward;  // the row template
    Engine::Ref<Engine::Transform>                panel;            // the rows' parent
    Engine::Ref<Engine::ScrollRect>               scrollRect;
    Engine::Ref<Engine::RectTransform>            lockedArea;
    Engine::Ref<Engine::RectTransform>            lineSample;  // one row's height
    Engine::Ref<Engine::GameObject>               premiumBuyButton;
    Engine::Ref<Engine::Button>                   freeClaimButton;
    Engine::Ref<Engine::Button>                   premiumClaimButton;
    Engine::Ref<Engine::GameObject>               freeButtonTickIcon;
    Engine::Ref<Engine::GameObject>               freeButtonWarningIcon;
    Engine::Ref<Engine::GameObject>               premiumButtonTickIcon;
    Engine::Ref<Engine::GameObject>               premiumButtonWarningIcon;
    Engine::Ref<Engine::Button>                   closeButton;
    Engine::Ref<Engine::TextLabel>                purchasePriceText;
    std::vector<std::shared_ptr<Engine::Sprite>>  rewardsImages;  // a reward's imageId indexes it
    Engine::Ref<Engine::GameObject>               passPanel;
    Engine::Ref<Engine::GameObject>               infoPanel;

private:
    SavedData* PlayerData() const;
    int32_t    Level() const;
    // The pass owned now (the scene's inventory); records it.
    bool TestPass();
    // The rows the road has: those built, else the record's.
    size_t RowCount() const;
    void   SizeLockedArea();
    void   HideInfoPanelIfNeeded();
    // Builds every row from the record, or none: a failure takes the rows built so far away again.
    Engine::Task<void> FirstSpawnGamerRoad();
    void               DestroyRows();
    // Announces the lasting rewards of the claimed rows again.
    void ReannounceLastingRewards() const;
    void OnShown();
    void OnHidden();
    void OpenShop();
    // Asks the popup queue to hide this popup, wherever it is queued.
    void HideSelf();
    // The close after a claim-all: 0.25 s of game time, then the popup queue hides this popup.
    void            StartClose();
    Engine::Routine Glide();
    Engine::Routine CloseAfterDelay();

    std::weak_ptr<SaveSystem>                     _saveSystem;
    MetaKit::CachedSystem<MetaKit::EconomySystem> _economySystem;
    std::vector<Engine::Ref<GamerRoadReward>>     _rewards;
    std::vector<Engine::Ref<GamerRoadItem>>       _freeRewardList;
    std::vector<Engine::Ref<GamerRoadItem>>       _premiumRewardList;
    Engine::SignalToken                           _onShowToken{};
    Engine::SignalToken                           _onHideToken{};
    bool                                          _setUp = false;
    bool                                          _initialized = false;
    bool                                          _building = false;
    bool                                          _hasGamerRoadPass = false;
    bool                                          _isShown = false;
    bool                                          _priceShown = false;
    uint64_t                                      _openings = 0;  // Show and Hide calls: a late opening stops
};

}  // namespace QuorVella
