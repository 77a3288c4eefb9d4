#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorVella {
class RemoteConfigSystem;
class SaveSystem;
class SavedData;
class SceneSystem;
struct DailyRewardConfig;
}  // namespace QuorVella

namespace Quorvella::DailyReward {

class DailyReward;
class DailyRewardUI;
class PeriodicDailyReward;
class PeriodicDailyRewardUI;

// The login reward: once each time a map scene starts it decides whether today's tile of the
// seven-day calendar may be claimed. When it may, it works out the day's cash, builds and queues
// the calendar popup and runs the claim, normal or doubled after a rewarded video; when nothing is
// due it stamps today's date. Either way it then destroys its popup and itself, so a new day is
// noticed at the next scene start only.
//
// Under the calendar the strip of milestone gifts (PeriodicDailyRewardUI) counts the days claimed;
// the milestone whose day equals the milestone counter is claimed with today's tile, its grants
// applied and saved with the tile's.
//
// The player document keeps the claim date as "yyyy-MM-dd" (local calendar date, the same text
// whatever the device's culture), the tiles claimed in the current run of seven and the milestone
// counter. A claim applies the tile's grants and writes those three values in one step, before
// its animations play, so a game stopped during the animations neither pays the tile again nor
// loses it. OnInitialize runs once however the start ends (nothing due, offered, failed, or the
// component destroyed during its first wait): the lost-earnings check hangs on it.
class DailyRewardSystem final : public Engine::Behaviour,
                                public QuorVella::IEventListener,
                                public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("DailyRewardSystem")

public:
    static constexpr const char* ConfigKey = "DailyRewardConfig";
    static constexpr const char* ClaimDateKey = "DailyRewardClaimDate";
    static constexpr const char* ReceivedGiftCountKey = "DailyReceivedGiftCount";
    static constexpr const char* PeriodicReceivedGiftCountKey = "PeriodicReceivedGiftCount";
    static constexpr const char* Placement = "DailyReward";  // the rewarded video's placement
    static constexpr const char* DateFormat = "yyyy-MM-dd";
    static constexpr int32_t     TileCount = 7;        // tiles in one run
    static constexpr int64_t     StartDelayMs = 2000;  // from the first frame to the popup's build
    static constexpr int64_t     ShowDelayMs = 500;    // from queueing the popup to opening today's tile
    static constexpr int32_t     CashStep = 50;        // the cash value is raised to a multiple of this

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    // The popup's two buttons: "OnClaimClick" and "OnRvClick".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // The scene-start flow, started on the first frame.
    Engine::Task<void> Initalize();
    // The normal claim of today's tile.
    void OnClaimClick();
    // The doubled claim: asks the advertisement manager for a rewarded video and claims when its
    // reward arrives; a video that pays nothing gives the popup its input back.
    void OnRvClick();
    // Destroys the popup's object and this one.
    void DestroyEverything();

    // The day check on the player document: whether a tile is due today, given the last claim
    // date; moves the run of seven back to 0 after a finished run or a missed day, and the
    // milestone counter back to 1 when a missed day follows its last milestone.
    static bool CheckDailyGiftClaimable(QuorVella::SavedData& player, Engine::DateTime lastLoginDate,
                                        Engine::DateTime today, int32_t finalPeriodicGiftDay);
    // Today's cash: the first row covering the machine count (the last row when none does) times
    // the map's multiplier, truncated, raised to a multiple of 50. Throws ContentException without rows.
    static int32_t CalculateCashReward(const QuorVella::DailyRewardConfig& config, int32_t machineCount,
                                       std::string_view mapId);
    // 1 on map01, multiplierMap02 on map02, multiplierMap03 on every other map.
    static float GetCashRewardMultiplierByMap(const QuorVella::DailyRewardConfig& config,
                                              std::string_view                    mapId);
    // The largest milestone day. Throws ContentException without milestones.
    static int32_t GetFinalPeriodicGiftDay(const QuorVella::DailyRewardConfig& config);
    // The claim date as stored, and back; none for a text that names no date.
    static std::string                     DateText(Engine::DateTime date);
    static std::optional<Engine::DateTime> ParseDate(std::string_view text);

    // "DailyRewardConfig" as it reads now. Throws when there is none.
    QuorVella::DailyRewardConfig ReadConfig() const;

    int32_t      CashRewardAmount() const { return _cashRewardAmount; }
    int32_t      FinalPeriodicGiftDay() const { return _finalPeriodicGiftDay; }
    DailyReward* ActiveDailyReward() const;
    // The milestone claimed with today's tile: the first marker whose day is the counter, or none.
    PeriodicDailyReward* ActivePeriodicReward() const;

    // Runs once at the end of the scene-start flow, however it ends. Add handlers before the first frame.
    Engine::Signal<> OnInitialize;

    bool IsOffered() const { return _offered; }
    bool IsClaiming() const { return _claiming; }
    bool IsAwaitingVideo() const { return _awaitingVideo; }

    Engine::Ref<DailyRewardUI>         dailyRewardUI;
    Engine::Ref<PeriodicDailyRewardUI> periodicDailyRewardUI;

private:
    Engine::Task<void> StartFlow();
    Engine::Task<void> ShowPopup();
    Engine::Task<void> ClaimAsync(float multiplier, bool doubled);
    void               StartClaim(float multiplier, bool doubled);
    void               UpdateDailyGiftDatas(QuorVella::SavedData& player);
    void               SetDailyGifts(const std::vector<Engine::Ref<DailyReward>>& tiles, int32_t received);
    void    SetPeriodicGifts(const std::vector<Engine::Ref<PeriodicDailyReward>>& markers, int32_t progress);
    void    CloseOpenedInfos();
    void    SetPopupInteractable(bool interactable);
    void    OnRewardedUnpaid(const std::string& placement);
    void    StartListening();
    void    StopListening();
    void    InvokeInitialize();
    int32_t CurrentMachineCountInMap() const;
    QuorVella::SavedData& PlayerDocument() const;

    MetaKit::CachedSystem<QuorVella::SaveSystem>         _saveSystem;
    MetaKit::CachedSystem<QuorVella::RemoteConfigSystem> _remoteConfig;
    MetaKit::CachedSystem<QuorVella::SceneSystem>        _sceneSystem;
    Engine::DateTime                                     _lastLoginDate;
    Engine::Ref<DailyReward>                             _activeDailyReward;
    Engine::Ref<PeriodicDailyReward>                     _activePeriodicReward;
    int32_t                                              _activeTileIndex = -1;
    int32_t                                              _cashRewardAmount = 0;
    int32_t                                              _finalPeriodicGiftDay = 0;
    Engine::SignalToken                                  _unpaidToken;  // OnRewardedUnpaid, while offered
    bool                                                 _listening = false;
    bool                                                 _offered = false;   // the popup is built and queued
    bool                                                 _claiming = false;  // a claim has begun
    bool _awaitingVideo = false;  // the doubled claim's video is out
    bool _initializeInvoked = false;
};

}  // namespace Quorvella::DailyReward
