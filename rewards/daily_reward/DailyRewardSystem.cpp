/*
 * Decides at scene start whether the player gets a daily reward, shows the calendar if so, and
 * carries out the claim. Start runs StartFlow, which compares the saved date with today, then
 * either stamps the date and destroys the objects or builds the tiles and milestone markers and
 * shows the popup. A claim comes from the claim button, or from a rewarded video's event with a
 * multiplier of 2. Both paths meet in ClaimAsync, which pays and updates the saved counters before
 * it plays animations and closes the popup. The flags _offered, _awaitingVideo and _claiming keep
 * these paths from overlapping.
 */
#include "rewards/daily_reward/DailyRewardSystem.h"

#include "centre/tokens/TokensBeginningOfMaps.h"
#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/DailyRewardConfig.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "rewards/daily_reward/DailyReward.h"
#include "rewards/daily_reward/DailyRewardReport.h"
#include "rewards/daily_reward/DailyRewardUI.h"
#include "rewards/daily_reward/PeriodicDailyReward.h"
#include "rewards/daily_reward/PeriodicDailyRewardUI.h"
#include "shop/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace Quorvella::DailyReward {

ENGINE_REGISTER_COMPONENT(DailyRewardSystem);

using QuorVella::DailyRewardConfig;
using QuorVella::SavedData;
using QuorVella::Scripts::Core::UI::AbstractPopup;

void DailyRewardSystem::Reflect(Engine::Fields& fields) {
    fields.Field("dailyRewardUI", dailyRewardUI);
    fields.Field("periodicDailyRewardUI", periodicDailyRewardUI);
}

void DailyRewardSystem::Start() {
    // Not awaited: Initalize handles the flow's errors itself, so nobody has to observe the task.
    Initalize().Forget();
}

void DailyRewardSystem::OnDestroy() {
    // Covers the ways out that involve no claim, such as an error after listening began; after a
    // claim it finds nothing left to remove.
    StopListening();
}

DailyReward* DailyRewardSystem::ActiveDailyReward() const {
    return _activeDailyReward.Get();
}

PeriodicDailyReward* DailyRewardSystem::ActivePeriodicReward() const {
    return _activePeriodicReward.Get();
}

// --- The rules -------------------------------------------------------------------------------

bool DailyRewardSystem::CheckDailyGiftClaimable(SavedData& player, Engine::DateTime lastLoginDate,
                                                Engine::DateTime today, int32_t finalPeriodicGiftDay) {
    // Besides answering, this check rewrites the saved counters, so it is meant to run once per
    // start. A difference of 0 days, or a negative one after the clock was set back, gives false
    // and changes nothing.
    const int32_t days = (today - lastLoginDate).Days();
    if (days == 1) {
        // The claim of the last tile leaves the count at TileCount. The next day puts it back to
        // 0, so the calendar begins again at the first tile and the count stays a valid tile
        // index.
        if (player.GetInt(ReceivedGiftCountKey, 0) >= TileCount) {
            player.SetData(ReceivedGiftCountKey, QuorVella::SaveValue(int32_t{0}));
        }
        return true;
    }
    if (days >= 2) {
        // A missed day restarts the tiles, but milestone progress survives unless it has reached
        // the final day. With a final day of 28, a progress of 5 stays 5, while 28 goes back to 1.
        player.SetData(ReceivedGiftCountKey, QuorVella::SaveValue(int32_t{0}));
        if (player.GetInt(PeriodicReceivedGiftCountKey, 1) >= finalPeriodicGiftDay) {
            player.SetData(PeriodicReceivedGiftCountKey, QuorVella::SaveValue(int32_t{1}));
        }
        return true;
    }
    return false;
}

float DailyRewardSystem::GetCashRewardMultiplierByMap(const DailyRewardConfig& config,
                                                      std::string_view         mapId) {
    if (mapId == "map01") {
        return 1.0f;
    }
    if (mapId == "map02") {
        return config.multiplierMap02;
    }
    // Any id other than the two above takes this multiplier, so a new map needs its own branch to
    // be paid differently.
    return config.multiplierMap03;
}

int32_t DailyRewardSystem::CalculateCashReward(const DailyRewardConfig& config, int32_t machineCount,
                                               std::string_view mapId) {
    if (config.cashDatas.empty()) {
        throw Engine::ContentException(
            "DailyRewardConfig has no \"cashDatas\": give at least one cash row for the daily reward.");
    }
    // The rows ascend by machine count; a count past the last row takes the last.
    const QuorVella::DailyRewardCashDatas* row = &config.cashDatas.back();
    // The first row whose MaxDevice is not below the count wins. With rows for 5, 10 and 20
    // machines, a count of 7 takes the row for 10, and 10 still takes that same row.
    for (const QuorVella::DailyRewardCashDatas& candidate : config.cashDatas) {
        if (candidate.MaxDevice >= machineCount) {
            row = &candidate;
            break;
        }
    }
    const float product = static_cast<float>(row->RewardAmount) * GetCashRewardMultiplierByMap(config, mapId);
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() - CashStep);
    const int32_t   amount = static_cast<int32_t>(std::clamp(std::trunc(product), -kLimit, kLimit));
    const int32_t   remainder = amount % CashStep;
    // Rounds a positive amount up to a multiple of CashStep and leaves exact multiples alone. If
    // the step were 10, 123 would become 123 - 3 + 10 = 130, and 120 would stay 120.
    return remainder != 0 ? amount - remainder + CashStep : amount;
}

int32_t DailyRewardSystem::GetFinalPeriodicGiftDay(const DailyRewardConfig& config) {
    if (config.periodicDailyRewardItemDatas.empty()) {
        throw Engine::ContentException("DailyRewardConfig has no \"periodicRewardItemDatas\": give at least "
                                       "one milestone for the daily reward.");
    }
    // Takes the largest day instead of the last row, so the milestones may be listed in any order.
    int32_t last = std::numeric_limits<int32_t>::min();
    for (const QuorVella::PeriodicDailyRewardData& milestone : config.periodicDailyRewardItemDatas) {
        last = std::max(last, milestone.RewardDay);
    }
    return last;
}

std::string DailyRewardSystem::DateText(Engine::DateTime date) {
    return date.ToString(DateFormat);
}

std::optional<Engine::DateTime> DailyRewardSystem::ParseDate(std::string_view text) {
    Engine::DateTime date;
    // Reports a bad text as an empty optional instead of throwing, which lets StartFlow go on as
    // if it were a first start.
    if (!Engine::DateTime::TryParse(text, date)) {
        return std::nullopt;
    }
    return date;
}

// --- The scene-start flow --------------------------------------------------------------------

Engine::Task<void> DailyRewardSystem::Initalize() {
    try {
        co_await Engine::Owned(this, StartFlow());
    } catch (const Engine::OperationCanceledException&) {
        Engine::Debug::LogWarning(
            "DailyRewardSystem was destroyed before it decided; no daily reward is offered this time.");
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format(
            "DailyRewardSystem could not run its start check, and offers no daily reward this time: {}",
            error.what()));
        // The objects are removed only if this one is not already being destroyed. Without this
        // step a failed start would leave a calendar in the scene that can never be claimed.
        if (!destroyCancellationToken().IsCancellationRequested()) {
            DestroyEverything();
        }
    }
    // Reached after an offer, after no offer and after the errors caught above, so listeners of
    // OnInitialize are not left waiting when there is no reward.
    InvokeInitialize();
}

Engine::Task<void> DailyRewardSystem::StartFlow() {
    SavedData&              player = PlayerDocument();
    const DailyRewardConfig config = ReadConfig();
    const Engine::DateTime  today = Engine::DateTime::Today();

    const std::string               stored = player.GetString(ClaimDateKey, "");
    std::optional<Engine::DateTime> lastClaim;
    if (!stored.empty()) {
        lastClaim = ParseDate(stored);
        if (!lastClaim) {
            Engine::Debug::LogError(fmt::format(
                "DailyRewardSystem: \"{}\" holds \"{}\", which is no date; taken as a first start.",
                ClaimDateKey, stored));
        }
    }
    // Without a usable date this is only a placeholder: the test below stops on the missing
    // lastClaim before it compares days.
    _lastLoginDate = lastClaim.value_or(today);
    _finalPeriodicGiftDay = GetFinalPeriodicGiftDay(config);

    // The order matters: on a first start the check is skipped, so the counters stay untouched.
    // Stamping today makes the next day the first with an offer: a first start on the 10th gives a
    // difference of 1 on the 11th. When a reward is due, the date is not stamped here but at the
    // claim, so leaving without claiming does not use up the day.
    if (!lastClaim || !CheckDailyGiftClaimable(player, _lastLoginDate, today, _finalPeriodicGiftDay)) {
        player.SetData(ClaimDateKey, QuorVella::SaveValue(DateText(today)));
        DestroyEverything();
        co_return;
    }

    const std::shared_ptr<QuorVella::SceneSystem> scenes = _sceneSystem.Get();
    // Worked out before ui->Initalize hands this system to the popup.
    _cashRewardAmount = CalculateCashReward(config, CurrentMachineCountInMap(),
                                            scenes != nullptr ? scenes->CurrentSceneId() : "");
    co_await Engine::Owned(this, Engine::Delay(StartDelayMs, destroyCancellationToken()));

    // Looked up only after the delay, since scene objects can go away while the flow waits.
    DailyRewardUI* const         ui = dailyRewardUI.Get();
    PeriodicDailyRewardUI* const strip = periodicDailyRewardUI.Get();
    if (ui == nullptr || strip == nullptr) {
        throw Engine::MissingReferenceException(
            "DailyRewardSystem needs its dailyRewardUI and periodicDailyRewardUI set in the scene.");
    }
    // If a step below throws, Initalize destroys this object and OnDestroy takes the listeners off
    // again.
    StartListening();
    const std::vector<Engine::Ref<DailyReward>> tiles = ui->Initalize(this);
    // Read after CheckDailyGiftClaimable, which may have reset it. The count of tiles already
    // claimed is also the index of today's tile: 0 claimed means tile 0.
    const int32_t                               received = PlayerDocument().GetInt(ReceivedGiftCountKey, 0);
    if (received < 0 || received >= static_cast<int32_t>(tiles.size())) {
        throw Engine::InvalidOperationException(
            fmt::format("DailyRewardSystem: \"{}\" is {}, which names no tile of the {}.",
                        ReceivedGiftCountKey, received, tiles.size()));
    }
    SetDailyGifts(tiles, received);
    _activeDailyReward = tiles[static_cast<size_t>(received)];
    _activeTileIndex = received;
    const int32_t progress = PlayerDocument().GetInt(PeriodicReceivedGiftCountKey, 1);
    SetPeriodicGifts(strip->Initalize(progress), progress);
    // Set last, because the click handlers refuse to work until it is true; by then today's tile
    // and milestone are chosen.
    _offered = true;
    DailyRewardRunRecord::Current().offered = true;
    // Not awaited, so OnInitialize fires without waiting for the popup's opening animation.
    ShowPopup().Forget();
}

void DailyRewardSystem::SetDailyGifts(const std::vector<Engine::Ref<DailyReward>>& tiles, int32_t received) {
    // With 2 tiles received, tiles 0 and 1 look received, tile 2 is unlocked and the rest are
    // locked. An empty slot is skipped but still keeps its index.
    for (size_t i = 0; i < tiles.size(); ++i) {
        DailyReward* const tile = tiles[i].Get();
        if (tile == nullptr) {
            continue;
        }
        const int32_t index = static_cast<int32_t>(i);
        if (index < received) {
            tile->MakeGiftReceived();
        } else if (index == received) {
            tile->UnlockTheGift();
        } else {
            tile->LockTheGift();
        }
    }
    // The doubled claim is not offered on the final day.
    if (received == TileCount - 1) {
        if (DailyRewardUI* const ui = dailyRewardUI.Get()) {
            ui->CloseAdsButton();
        }
    }
}

void DailyRewardSystem::SetPeriodicGifts(const std::vector<Engine::Ref<PeriodicDailyReward>>& markers,
                                         int32_t                                              progress) {
    _activePeriodicReward.Reset();
    for (const Engine::Ref<PeriodicDailyReward>& ref : markers) {
        PeriodicDailyReward* const marker = ref.Get();
        if (marker == nullptr) {
            continue;
        }
        // With a progress of 7 and markers for days 3, 7 and 14, day 3 is shown as received, day 7
        // becomes the active milestone and day 14 is left as it is. If two markers share the day,
        // the first is used. If none matches, the claim pays no milestone.
        const int32_t day = marker->PeriodicRewardData().RewardDay;
        if (day < progress) {
            marker->MakeGiftReceived();
        } else if (day == progress && _activePeriodicReward.Get() == nullptr) {
            _activePeriodicReward.Reset(marker);
        }
    }
}

void DailyRewardSystem::CloseOpenedInfos() {
    if (PeriodicDailyRewardUI* const strip = periodicDailyRewardUI.Get()) {
        strip->CloseOpenedInfos();
    }
}

Engine::Task<void> DailyRewardSystem::ShowPopup() {
    DailyRewardUI* const ui = dailyRewardUI.Get();
    if (ui == nullptr) {
        co_return;
    }
    ui->TriggerShow();
    co_await Engine::Owned(this, Engine::Delay(ShowDelayMs, destroyCancellationToken()));
    // Fetched after the wait, not before it, so the cover is opened on the tile that is current by
    // then.
    if (DailyReward* const tile = ActiveDailyReward()) {
        co_await Engine::Owned(this, tile->OpenRewardAnimation());
    }
}

void DailyRewardSystem::InvokeInitialize() {
    // OnInitialize is raised at most once for this object.
    if (_initializeInvoked) {
        return;
    }
    _initializeInvoked = true;
    OnInitialize.Invoke();
}

// --- The claims ------------------------------------------------------------------------------

void DailyRewardSystem::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    // The names must match the strings the buttons send; any other name is ignored.
    if (method == "OnClaimClick") {
        OnClaimClick();
    } else if (method == "OnRvClick") {
        OnRvClick();
    }
}

void DailyRewardSystem::OnClaimClick() {
    if (!_offered || _claiming) {
        return;
    }
    // Done before the claim starts, so a video reward that arrives late finds no listener and
    // cannot start a second, doubled claim.
    StopListening();
    AbstractPopup::PlayPopupSound(AbstractPopup::ButtonClickSound);
    SetPopupInteractable(false);
    CloseOpenedInfos();
    StartClaim(1.0f, false);
}

void DailyRewardSystem::OnRvClick() {
    // A second press while a video is pending would ask for another one, so _awaitingVideo blocks
    // it as well.
    if (!_offered || _claiming || _awaitingVideo) {
        return;
    }
    QuorVella::AdsManager* const ads = QuorVella::AdsManager::Instance();
    // Returns before anything is changed, so the popup stays usable and the normal claim is still
    // open.
    if (ads == nullptr) {
        Engine::Debug::LogWarning("DailyRewardSystem found no AdsManager; the doubled claim waits for one.");
        return;
    }
    AbstractPopup::PlayPopupSound(AbstractPopup::ButtonClickSound);
    SetPopupInteractable(false);
    // The video's reward comes back as "RewardAdsEvent" with this placement; a video that pays
    // nothing comes back through OnRewardedUnpaid, perhaps before Reward returns.
    _awaitingVideo = true;
    ads->Reward(Placement);
}

void DailyRewardSystem::OnRewardedUnpaid(const std::string& placement) {
    // The signal carries a placement name, so answers for other placements are dropped, as are
    // those that come when no video is awaited.
    if (placement != Placement || !_awaitingVideo || _claiming) {
        return;
    }
    // The popup is the player's again: the normal claim, or the video once more.
    _awaitingVideo = false;
    SetPopupInteractable(true);
}

void DailyRewardSystem::OnEvent(std::string_view /*eventType*/, const std::any& eventData) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so an unexpected event is just ignored.
    const std::string* const placement = std::any_cast<std::string>(&eventData);
    if (placement == nullptr || *placement != Placement || !_awaitingVideo || _claiming) {
        return;
    }
    // Cleared first, so the same reward event delivered twice starts one claim.
    _awaitingVideo = false;
    StopListening();
    CloseOpenedInfos();
    StartClaim(2.0f, true);
}

void DailyRewardSystem::StartClaim(float multiplier, bool doubled) {
    // Set before the coroutine starts, so a click or event during the claim is refused. Nothing
    // here clears it again, because a finished claim ends with this object being destroyed.
    _claiming = true;
    ClaimAsync(multiplier, doubled).Forget();
}

Engine::Task<void> DailyRewardSystem::ClaimAsync(float multiplier, bool doubled) {
    // Checked before anything is granted, so a lost tile means that nothing is paid and no counter
    // moves.
    DailyReward* const tile = ActiveDailyReward();
    if (tile == nullptr) {
        throw Engine::MissingReferenceException("DailyRewardSystem lost today's tile before the claim.");
    }
    // The rewards and the claim are kept together: a game stopped during the animations below
    // finds today claimed and paid.
    tile->GrantRewards(multiplier);
    // The milestone is paid with the same multiplier as the tile. There is no co_await between the
    // first grant and the counter update, so no other game code gets a turn between paying and
    // recording.
    PeriodicDailyReward* const milestone = ActivePeriodicReward();
    if (milestone != nullptr) {
        milestone->GrantRewards(multiplier);
    }
    UpdateDailyGiftDatas(PlayerDocument());
    DailyRewardRunRecord& record = DailyRewardRunRecord::Current();
    // Uses the index kept from StartFlow, because the saved count has just moved on to the next
    // tile.
    record.claimedTile = _activeTileIndex;
    record.doubled = doubled;
    if (milestone != nullptr) {
        record.milestonesClaimed.push_back(milestone->PeriodicRewardData().RewardDay);
    }

    try {
        co_await Engine::Owned(this, tile->OnClaimClickAsync(multiplier));
        // Looked up again instead of using the pointer from above, since the marker may have gone
        // while the tile's animation ran.
        if (PeriodicDailyReward* const shown = ActivePeriodicReward()) {
            co_await Engine::Owned(this, shown->OnClaimClickAsync(multiplier));
        }
    } catch (const Engine::OperationCanceledException&) {
        // A cancel that comes from this object's own destruction must end the claim here. A cancel
        // from elsewhere only cuts the animation short, and the popup is still closed below.
        if (destroyCancellationToken().IsCancellationRequested()) {
            throw;
        }
    } catch (const std::exception& error) {
        // The claim is paid and saved; only its show stopped.
        Engine::Debug::LogError(
            fmt::format("DailyRewardSystem: the claim's animation failed: {}", error.what()));
    }
    if (DailyRewardUI* const ui = dailyRewardUI.Get()) {
        co_await Engine::Owned(this, ui->ClosePopupAsync());
    }
    DestroyEverything();
}

void DailyRewardSystem::UpdateDailyGiftDatas(SavedData& player) {
    // Stamping today is what makes the next start on the same day see a difference of 0 and offer
    // nothing.
    player.SetData(ClaimDateKey, QuorVella::SaveValue(DateText(Engine::DateTime::Today())));
    // Both counters move by one per claim, but from different defaults: a new player goes from 0
    // to 1 tiles received here and from day 1 to day 2 on the milestone strip. The tile count may
    // reach TileCount and stays there until the next start check resets it.
    player.SetData(ReceivedGiftCountKey, QuorVella::SaveValue(player.GetInt(ReceivedGiftCountKey, 0) + 1));
    player.SetData(PeriodicReceivedGiftCountKey,
                   QuorVella::SaveValue(player.GetInt(PeriodicReceivedGiftCountKey, 1) + 1));
}

void DailyRewardSystem::DestroyEverything() {
    // The popup's object is destroyed separately from this system's own, and a popup that is
    // already gone is no obstacle.
    if (DailyRewardUI* const ui = dailyRewardUI.Get()) {
        Engine::Destroy(ui->gameObject());
    }
    Engine::Destroy(gameObject());
}

// --- Helpers ---------------------------------------------------------------------------------

void DailyRewardSystem::SetPopupInteractable(bool interactable) {
    if (DailyRewardUI* const ui = dailyRewardUI.Get()) {
        ui->SetUIInteractability(interactable);
    }
}

void DailyRewardSystem::StartListening() {
    if (_listening) {
        return;
    }
    // Without a bus _listening stays false, yet the unpaid signal below is still subscribed. That
    // is why StopListening treats the two separately.
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(QuorVella::AdsManager::RewardAdsEvent, this);
        _listening = true;
    }
    _unpaidToken = QuorVella::AdsManager::OnRewardedUnpaid.Subscribe(
        [this](const std::string& placement) { OnRewardedUnpaid(placement); }, LifetimeToken());
}

void DailyRewardSystem::StopListening() {
    // Handled before the _listening test, since the token can be valid even when no bus was found.
    // Clearing the token and the flag makes repeated calls harmless, and both a claim and
    // OnDestroy make them.
    if (_unpaidToken.IsValid()) {
        QuorVella::AdsManager::OnRewardedUnpaid.Unsubscribe(_unpaidToken);
        _unpaidToken = {};
    }
    if (!_listening) {
        return;
    }
    _listening = false;
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        // The listener is removed only while the bus still knows the event.
        if (bus->HasEvent(QuorVella::AdsManager::RewardAdsEvent)) {
            bus->RemoveListener(QuorVella::AdsManager::RewardAdsEvent, this);
        }
    }
}

SavedData& DailyRewardSystem::PlayerDocument() const {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    SavedData* const                             player = saves != nullptr ? saves->PlayerData() : nullptr;
    // Throws instead of returning null, so callers can use the reference directly. During the
    // start flow Initalize catches this, logs it and offers no reward.
    if (player == nullptr) {
        throw Engine::InvalidOperationException(
            "DailyRewardSystem needs the save system's player document; start the game's systems first.");
    }
    return *player;
}

int32_t DailyRewardSystem::CurrentMachineCountInMap() const {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    // Without a save system the count is asked for with a null map document.
    return TokenAndMoneySystem::TokensBeginningOfMaps::CurrentMachineCountInMap(
        saves != nullptr ? saves->MapSavedData() : nullptr);
}

DailyRewardConfig DailyRewardSystem::ReadConfig() const {
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remote = _remoteConfig.Get();
    if (remote == nullptr) {
        throw Engine::InvalidOperationException(
            "DailyRewardSystem needs the remote-config system; start the game's systems first.");
    }
    std::optional<QuorVella::RCData<DailyRewardConfig>> record =
        remote->GetData<DailyRewardConfig>(ConfigKey);
    // A missing record is an error here, not a reason for default values: Initalize logs it and no
    // calendar is shown.
    if (!record) {
        throw Engine::ContentException("DailyRewardSystem found no \"DailyRewardConfig\" record.");
    }
    // Moved out of the local record, so the caller owns its own config for the whole start flow.
    return std::move(record->data);
}

}  // namespace Quorvella::DailyReward
