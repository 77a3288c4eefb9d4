/*
 * Runs the reward road popup: it builds one row per configured level, tracks how far the free and
 * premium tracks have been claimed, and animates the scroll on opening. ShowFlow is the way in: it
 * builds the rows on the first opening, refreshes them on every opening and only then lets the
 * base popup appear, after which OnShown starts the glide. Two saved counts drive the claim logic,
 * each serving both as the number of claimed rows and as the index of the next cell, so cells must
 * be claimed in row order. Awaits let a hide or a second opening slip in, which _openings detects.
 */
#include "rewards/gamer_road/GamerRoad.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/kit/systems/EconomySystem.h"
#include "rewards/gamer_road/GamerRoadItem.h"
#include "rewards/gamer_road/GamerRoadLevelManager.h"
#include "rewards/gamer_road/GamerRoadReward.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/Store.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GamerRoad);

namespace {

using Quorvella::Systems::Inventory::InventoryManager;

// Null when there is no GameManager or it holds no inventory; the callers treat both cases as not
// owning the pass.
InventoryManager* SceneInventory() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(shown);
    }
}

// The capacity and speed rewards, which ReannounceLastingRewards sends out again after a build. A
// new reward type that must be announced again has to be added here.
bool IsLasting(GamerRoadRewardType type) {
    return type == GamerRoadRewardType::PlayerStackCapacity || type == GamerRoadRewardType::PlayerSpeed ||
           type == GamerRoadRewardType::HelperRobotStackCapacity ||
           type == GamerRoadRewardType::HelperRobotSpeed;
}

}  // namespace

GamerRoad::GamerRoad() = default;
GamerRoad::~GamerRoad() = default;

void GamerRoad::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("gamePlayScreenUI", gamePlayScreenUI);
    fields.Field("loadingPopUp", loadingPopUp);
    fields.Field("gamerRoadLevelManager", gamerRoadLevelManager);
    fields.Field("store", store);
    fields.Field("gamerRoadReward", gamerRoadReward);
    fields.Field("panel", panel);
    fields.Field("scrollRect", scrollRect);
    fields.Field("lockedArea", lockedArea);
    fields.Field("lineSample", lineSample);
    fields.Field("premiumBuyButton", premiumBuyButton);
    fields.Field("freeClaimButton", freeClaimButton);
    fields.Field("premiumClaimButton", premiumClaimButton);
    fields.Field("freeButtonTickIcon", freeButtonTickIcon);
    fields.Field("freeButtonWarningIcon", freeButtonWarningIcon);
    fields.Field("premiumButtonTickIcon", premiumButtonTickIcon);
    fields.Field("premiumButtonWarningIcon", premiumButtonWarningIcon);
    fields.Field("closeButton", closeButton);
    fields.Field("purchasePriceText", purchasePriceText);
    fields.Field("rewardsImages", rewardsImages);
    fields.Field("passPanel", passPanel);
    fields.Field("infoPanel", infoPanel);
}

// Maps a method name given as text to its handler and ignores the argument. A name without a
// branch does nothing but log a warning, so a new handler needs a branch here and a mention in the
// message.
void GamerRoad::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "ClaimAllFreeReward") {
        ClaimAllFreeReward();
    } else if (method == "ClaimAllPremiumReward") {
        ClaimAllPremiumReward();
    } else if (method == "PurchaseButton") {
        PurchaseButton();
    } else if (method == "OpenInfoButton") {
        OpenInfoButton();
    } else if (method == "CloseInfoButton") {
        CloseInfoButton();
    } else if (method == "OkInfoButton") {
        OkInfoButton();
    } else if (method == "OnCloseButton") {
        OnCloseButton();
    } else if (method == "TriggerShow") {
        TriggerShow();
    } else if (method == "TriggerHide") {
        TriggerHide();
    } else {
        Engine::Debug::LogWarning(fmt::format(
            "GamerRoad has no method '{}' to bind: use ClaimAllFreeReward, ClaimAllPremiumReward, "
            "PurchaseButton, OpenInfoButton, CloseInfoButton, OkInfoButton, OnCloseButton, TriggerShow or "
            "TriggerHide.",
            method));
    }
}

void GamerRoad::OnDestroy() {
    // The tokens are set only by SetUp, so there is nothing to unsubscribe unless it ran.
    if (_setUp) {
        OnShow().Unsubscribe(_onShowToken);
        OnHide().Unsubscribe(_onHideToken);
        _setUp = false;
    }
    AbstractPopup::OnDestroy();
}

// --- Saved counts ------------------------------------------------------------------------------------

SavedData* GamerRoad::PlayerData() const {
    // The save system is held weakly. If SetUp has not stored it or it has gone, it is looked up
    // again through the coordinator, and the result is not kept. Callers must expect null.
    std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    if (saves == nullptr) {
        if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
            saves = coordinator->GetSystem<SaveSystem>();
        }
    }
    return saves != nullptr ? saves->PlayerData() : nullptr;
}

// The count doubles as the zero-based index of the next cell: 3 means that cells 0 to 2 are
// claimed and cell 3 is next. Without player data it reads as 0.
int32_t GamerRoad::ClaimedFreeIndex() const {
    SavedData* const player = PlayerData();
    return player != nullptr ? player->GetInt(ClaimedFreeKey, 0) : 0;
}

// Without player data the new count is dropped silently.
void GamerRoad::set_ClaimedFreeIndex(int32_t value) {
    if (SavedData* const player = PlayerData()) {
        player->SetData(ClaimedFreeKey, SaveValue(value));
    }
}

int32_t GamerRoad::ClaimedPremiumIndex() const {
    SavedData* const player = PlayerData();
    return player != nullptr ? player->GetInt(ClaimedPremiumKey, 0) : 0;
}

void GamerRoad::set_ClaimedPremiumIndex(int32_t value) {
    if (SavedData* const player = PlayerData()) {
        player->SetData(ClaimedPremiumKey, SaveValue(value));
    }
}

// Moves the count by one whichever cell was claimed, so it stays true only while claims follow row
// order.
void GamerRoad::ClaimFreeRewards() {
    set_ClaimedFreeIndex(ClaimedFreeIndex() + 1);
}

void GamerRoad::ClaimPremiumRewards() {
    set_ClaimedPremiumIndex(ClaimedPremiumIndex() + 1);
}

// Starts the save without waiting for it. Unlike PlayerData it has no fallback lookup: if SetUp
// found no save system, only the preferences are written.
void GamerRoad::SaveData() {
    Engine::PlayerPrefs::Save();
    if (const std::shared_ptr<SaveSystem> saves = _saveSystem.lock()) {
        saves->Save(std::nullopt).Forget();
    }
}

int32_t GamerRoad::Level() const {
    const QuorVella::GamerRoadLevelManager* const manager = gamerRoadLevelManager.Get();
    return manager != nullptr ? manager->Level() : 0;
}

QuorVella::GamerRoadLevelManager* GamerRoad::GamerRoadLevelManager() const {
    return gamerRoadLevelManager.Get();
}

Engine::Button* GamerRoad::FreeClaimButton() const {
    return freeClaimButton.Get();
}

Engine::Button* GamerRoad::PremiumClaimButton() const {
    return premiumClaimButton.Get();
}

Engine::Button* GamerRoad::CloseButton() const {
    return closeButton.Get();
}

// An index outside the list gives null, so callers need a check before they use the sprite.
std::shared_ptr<Engine::Sprite> GamerRoad::RewardSprite(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= rewardsImages.size()) {
        return nullptr;
    }
    return rewardsImages[static_cast<size_t>(index)];
}

// Also stores the answer in _hasGamerRoadPass, which the purchase button, the premium claim-all
// and ShowFlow read without asking the inventory again. Call it after anything that may change
// ownership.
bool GamerRoad::TestPass() {
    const InventoryManager* const inventory = SceneInventory();
    _hasGamerRoadPass = inventory != nullptr && inventory->HasItem(InventoryManager::GamerRoadId);
    return _hasGamerRoadPass;
}

// --- Set-up and building ------------------------------------------------------------------------------

void GamerRoad::SetUp() {
    // The save system is looked up on each call, while the guard below keeps a repeated call from
    // subscribing twice.
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _saveSystem = coordinator->GetSystem<SaveSystem>();
    }
    if (_setUp) {
        return;
    }
    _setUp = true;
    // The listeners hold a Ref and not a bare pointer, so a call that arrives once the popup is
    // gone finds null and does nothing.
    const Engine::Ref<GamerRoad> self(this);
    _onShowToken = OnShow().Subscribe([self]() {
        if (GamerRoad* const road = self.Get()) {
            road->OnShown();
        }
    });
    _onHideToken = OnHide().Subscribe([self]() {
        if (GamerRoad* const road = self.Get()) {
            road->OnHidden();
        }
    });
}

void GamerRoad::SizeLockedArea() {
    Engine::RectTransform* const                  area = lockedArea.Get();
    Engine::RectTransform* const                  sample = lineSample.Get();
    const QuorVella::GamerRoadLevelManager* const manager = gamerRoadLevelManager.Get();
    if (area == nullptr || sample == nullptr || manager == nullptr) {
        return;
    }
    // Level counts from zero, so Level() + 1 rows are reached and the rest are covered. With a
    // maximum of 30 and level 4 the area is 30 - 4 - 1 = 25 sample lines high; at the last level
    // the floor of 0 keeps the height from going negative.
    const int32_t rowsBeyond = std::max(0, manager->MaxLevel() - Level() - 1);
    area->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                    sample->rect().height * static_cast<float>(rowsBeyond));
}

void GamerRoad::HideInfoPanelIfNeeded() {
    const Engine::GameObject* const pass = passPanel.Get();
    const Engine::GameObject* const info = infoPanel.Get();
    // A missing panel takes no part in the decision, as each test first checks for null.
    if ((pass != nullptr && !pass->activeSelf()) || (info != nullptr && info->activeSelf())) {
        SetShown(infoPanel, false);
    }
}

// _initialized is set last: if the build throws, it stays false and the next opening builds again.
// The buttons are checked after the build because their state is read from the cells.
Engine::Task<void> GamerRoad::Initialize() {
    SizeLockedArea();
    HideInfoPanelIfNeeded();
    co_await Engine::Owned(this, FirstSpawnGamerRoad());
    CheckAllButtonState();
    _initialized = true;
}

Engine::Task<void> GamerRoad::RefreshRewards() {
    // The loading popup belongs to the first build alone; once _initialized is set, later
    // refreshes run without it.
    if (!_initialized) {
        SetShown(loadingPopUp, true);
    }
    const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get();
    if (economy == nullptr) {
        throw Engine::InvalidOperationException(
            "The gamer road found no economy system to refresh the store with.");
    }
    co_await Engine::Owned(this, economy->RefreshAsync());
    if (!_initialized) {
        SetShown(loadingPopUp, false);
    }
}

Engine::Task<void> GamerRoad::FirstSpawnGamerRoad() {
    // The build suspends at its await, so a second call could start in the middle and fill the
    // same lists. This throw stands outside the try block, so the refused call does not clear the
    // flag or destroy the rows of the one in progress.
    if (_building) {
        throw Engine::InvalidOperationException("The gamer road is being built already.");
    }
    _building = true;
    try {
        co_await Engine::Owned(this, RefreshRewards());
        SetShown(premiumBuyButton, !TestPass());
        const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
        const std::shared_ptr<RemoteConfigSystem> config =
            coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
        if (config == nullptr) {
            throw Engine::InvalidOperationException(
                "The gamer road found no remote configuration to read \"GamerRoadRewards\" from.");
        }
        const std::optional<RCData<GamerRoadRewardConfig>> record =
            config->GetData<GamerRoadRewardConfig>(RewardsKey);
        if (!record) {
            throw Engine::ContentException(
                "The remote record \"GamerRoadRewards\" is missing; the road has no rows.");
        }
        const GamerRoadReward* const rowTemplate = gamerRoadReward.Get();
        Engine::Transform* const     parent = panel.Get();
        if (rowTemplate == nullptr || parent == nullptr) {
            throw Engine::MissingReferenceException(
                "GamerRoad needs its row template (gamerRoadReward) and the rows' parent (panel).");
        }
        // Old rows and cells go first, since a cell's position in its list must match the claimed
        // count. Leftovers would shift every index.
        DestroyRows();
        // Read once, so that all rows are set up against the same counts.
        const int32_t claimedFree = ClaimedFreeIndex();
        const int32_t claimedPremium = ClaimedPremiumIndex();
        const auto&   rows = record->data.gamerRoadItems;
        for (size_t i = 0; i < rows.size(); ++i) {
            GamerRoadReward* const row = Engine::Instantiate(rowTemplate, parent, false);
            // Names and level numbers start at 1 while the lists start at 0: cell 0 belongs to
            // "Level1".
            row->gameObject()->set_name(fmt::format("Level{}", i + 1));
            row->gameObject()->SetActive(true);
            _rewards.emplace_back(row);
            // Both cell lists are handed over here, and nothing else in the build adds to them.
            row->Init(rows[i].free, rows[i].premium, static_cast<int32_t>(i + 1), claimedFree, claimedPremium,
                      this, _freeRewardList, _premiumRewardList);
        }
    } catch (...) {
        // A failed build leaves no half-filled road: the flag is released, the rows are removed
        // and the error goes on to ShowFlow, which logs it.
        _building = false;
        DestroyRows();
        throw;
    }
    _building = false;
    ReannounceLastingRewards();
}

void GamerRoad::DestroyRows() {
    // Rows that are already gone give null and are skipped. The three lists are cleared together,
    // as the cells belong to the rows being destroyed.
    for (const Engine::Ref<GamerRoadReward>& row : _rewards) {
        if (GamerRoadReward* const live = row.Get()) {
            Engine::Destroy(live->gameObject());
        }
    }
    _rewards.clear();
    _freeRewardList.clear();
    _premiumRewardList.clear();
}

// Sends the reward event again for cells already claimed, in both tracks, but only for the
// capacity and speed types. The other types are left out so that a new build does not announce
// them a second time. Without an event manager nothing is sent.
void GamerRoad::ReannounceLastingRewards() const {
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr) {
        return;
    }
    const auto announce = [bus](const std::vector<Engine::Ref<GamerRoadItem>>& cells) {
        for (const Engine::Ref<GamerRoadItem>& cell : cells) {
            const GamerRoadItem* const item = cell.Get();
            if (item != nullptr && item->CurrentState() == GamerRoadItemState::Claimed &&
                IsLasting(item->RewardItemData().rewardType)) {
                bus->TriggerEvent(GamerRoadItem::GamerRoadRewardEvent, item->RewardItemData());
            }
        }
    };
    announce(_freeRewardList);
    announce(_premiumRewardList);
}

// The order matters: the store refresh comes first, then the pass check, then the rows, and the
// claim-all buttons last because they look at the cells' states. The counts are read after the
// await, so a claim made during the refresh is included.
Engine::Task<void> GamerRoad::RefreshList(bool refreshClaim) {
    co_await Engine::Owned(this, RefreshRewards());
    SetShown(premiumBuyButton, !TestPass());
    const int32_t claimedFree = ClaimedFreeIndex();
    const int32_t claimedPremium = ClaimedPremiumIndex();
    for (const Engine::Ref<GamerRoadReward>& row : _rewards) {
        if (GamerRoadReward* const live = row.Get()) {
            live->Refresh(claimedFree, claimedPremium, refreshClaim);
        }
    }
    CheckAllButtonState();
}

size_t GamerRoad::RowCount() const {
    // Before the first build there are no rows to count, so the number comes from the remote
    // configuration. That lets HasClaimableItem answer before the popup has ever been opened. A
    // missing or unreadable record counts as 0 rows.
    if (_initialized) {
        return _rewards.size();
    }
    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<RemoteConfigSystem> config =
        coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
    if (config == nullptr) {
        return 0;
    }
    try {
        const std::optional<RCData<GamerRoadRewardConfig>> record =
            config->GetData<GamerRoadRewardConfig>(RewardsKey);
        return record ? record->data.gamerRoadItems.size() : 0;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("GamerRoad cannot read \"GamerRoadRewards\": {}", error.what()));
        return 0;
    }
}

bool GamerRoad::HasClaimableItem() const {
    const size_t  rows = RowCount();
    // Rows open to the player, capped by the length of the road. At level 4 on a road of 30 rows
    // this is min(30, 5) = 5, so a track with 3 claimed has something left and one with 5 claimed
    // has not.
    const int32_t reached = static_cast<int32_t>(std::min<size_t>(rows, static_cast<size_t>(Level()) + 1));
    const auto    trackClaimable = [this, reached](int32_t                                        claimed,
                                                const std::vector<Engine::Ref<GamerRoadItem>>& cells) {
        if (claimed >= reached) {
            return false;
        }
        // A built road knows its cells: a next row that cannot be granted ends the track.
        if (_initialized && claimed >= 0 && static_cast<size_t>(claimed) < cells.size()) {
            const GamerRoadItem* const next = cells[static_cast<size_t>(claimed)].Get();
            return next != nullptr && next->IsGrantable();
        }
        return true;
    };
    if (trackClaimable(ClaimedFreeIndex(), _freeRewardList)) {
        return true;
    }
    const InventoryManager* const inventory = SceneInventory();
    // Asks the inventory directly because this method is const, while TestPass would change the
    // stored flag.
    const bool hasPass = inventory != nullptr && inventory->HasItem(InventoryManager::GamerRoadId);
    return hasPass && trackClaimable(ClaimedPremiumIndex(), _premiumRewardList);
}

// Finds the cell's position in its track and compares it with that track's count. With 3 free
// rewards claimed, only the free cell at index 3 passes. A cell found in neither list gives false.
bool GamerRoad::IsNextToClaim(const GamerRoadItem* item) const {
    const auto position = [item](const std::vector<Engine::Ref<GamerRoadItem>>& cells) -> int32_t {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].Get() == item) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    };
    const int32_t free = position(_freeRewardList);
    if (free >= 0) {
        return free == ClaimedFreeIndex();
    }
    const int32_t premium = position(_premiumRewardList);
    return premium >= 0 && premium == ClaimedPremiumIndex();
}

// --- Claim-all buttons ------------------------------------------------------------------------------

namespace {

// A claim-all button is on, with its warning sign, while one of its track's cells can be claimed;
// otherwise it is off and ticked.
void ShowClaimAllState(Engine::Button* button, const Engine::Ref<Engine::GameObject>& warning,
                       const Engine::Ref<Engine::GameObject>&         tick,
                       const std::vector<Engine::Ref<GamerRoadItem>>& track) {
    const bool any = std::any_of(track.begin(), track.end(), [](const auto& cell) {
        const GamerRoadItem* const item = cell.Get();
        return item != nullptr && item->CurrentState() == GamerRoadItemState::CanClaimable;
    });
    if (button != nullptr) {
        button->set_interactable(any);
    }
    SetShown(warning, any);
    SetShown(tick, !any);
}

}  // namespace

void GamerRoad::CheckFreeButtonState() {
    ShowClaimAllState(freeClaimButton.Get(), freeButtonWarningIcon, freeButtonTickIcon, _freeRewardList);
}

void GamerRoad::CheckPremiumButtonState() {
    // Without the pass both icons are hidden and the button is left as it is: ShowFlow keeps it
    // tappable so that it can lead to the shop.
    if (!TestPass()) {
        SetShown(premiumButtonWarningIcon, false);
        SetShown(premiumButtonTickIcon, false);
        return;
    }
    ShowClaimAllState(premiumClaimButton.Get(), premiumButtonWarningIcon, premiumButtonTickIcon,
                      _premiumRewardList);
}

void GamerRoad::CheckAllButtonState() {
    CheckFreeButtonState();
    CheckPremiumButtonState();
}

void GamerRoad::ClaimAllFreeReward() {
    ClaimAllFreeRewardAsync().Forget();
}

Engine::Task<void> GamerRoad::ClaimAllFreeRewardAsync() {
    co_await Engine::Owned(this, ClaimTrackAsync(_freeRewardList, false, freeClaimButton.Get(),
                                                 freeButtonWarningIcon, freeButtonTickIcon));
}

void GamerRoad::ClaimAllPremiumReward() {
    ClaimAllPremiumRewardAsync().Forget();
}

Engine::Task<void> GamerRoad::ClaimAllPremiumRewardAsync() {
    // Relies on the flag stored by the last TestPass call. Without the pass the tap opens the
    // shop, and nothing is claimed or saved.
    if (!_hasGamerRoadPass) {
        PlayPopupSound(ButtonClickSound);
        OpenShop();
        co_return;
    }
    co_await Engine::Owned(this, ClaimTrackAsync(_premiumRewardList, true, premiumClaimButton.Get(),
                                                 premiumButtonWarningIcon, premiumButtonTickIcon));
}

Engine::Task<void> GamerRoad::ClaimTrackAsync(const std::vector<Engine::Ref<GamerRoadItem>>& track,
                                              bool premium, Engine::Button* button,
                                              const Engine::Ref<Engine::GameObject>& warning,
                                              const Engine::Ref<Engine::GameObject>& tick) {
    // In row order, up to the first cell that cannot be claimed: the count then names the rows.
    for (const Engine::Ref<GamerRoadItem>& cell : track) {
        GamerRoadItem* const item = cell.Get();
        // Claimed cells are passed over and do not end the run. For claimed, claimed, claimable,
        // claimable, not claimable, the loop starts two claims and stops at the fifth cell.
        if (item == nullptr || item->CurrentState() == GamerRoadItemState::Claimed) {
            continue;
        }
        if (item->CurrentState() != GamerRoadItemState::CanClaimable) {
            break;
        }
        // The claim is started without being awaited, so the loop does not wait for its task to
        // finish.
        item->ClaimReward(false).Forget();
        if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
            analytics->GamerRoadClaim(premium ? "Premium" : "Free",
                                      premium ? ClaimedPremiumIndex() : ClaimedFreeIndex(), Level());
        }
    }
    PlayPopupSound(ButtonClickSound);
    SaveData();
    // A bare pointer could dangle if the button were destroyed during the await, so it is held as
    // a Ref and checked again afterwards.
    const Engine::Ref<Engine::Button> buttonRef(button);
    co_await Engine::Owned(this, RefreshList(true));
    if (Engine::Button* const live = buttonRef.Get()) {
        // Comes after RefreshList on purpose, since that call sets the button and icons from the
        // cells. Here the finished look is forced for the time until the popup closes, even if no
        // cell was claimed.
        live->set_interactable(false);
    }
    SetShown(warning, false);
    SetShown(tick, true);
    // Until the gamer road tutorial is part of the game every player counts as having completed it.
    StartClose();
}

void GamerRoad::StartClose() {
    if (!isActiveAndEnabled()) {
        return;  // hidden already (a shop came on top): nothing to close
    }
    // The popup is on its way out: its premium claim-all takes no tap meanwhile.
    if (Engine::Button* const button = premiumClaimButton.Get()) {
        button->set_interactable(false);
    }
    StartCoroutine(CloseAfterDelay());
}

Engine::Routine GamerRoad::CloseAfterDelay() {
    // The popup stays up for this delay before the queue is asked to hide it.
    co_await Engine::WaitForSeconds(CloseDelaySeconds);
    HideSelf();
}

void GamerRoad::HideSelf() {
    // The hide goes through the UIManager, which queues the popups, and not straight to Hide.
    // Without a manager nothing happens.
    const General::GameManager* const host = General::GameManager::Instance();
    if (UIManager* const queue = host != nullptr ? host->GetSystem<UIManager>() : nullptr) {
        queue->TryHidePopup(this);
    }
}

void GamerRoad::OpenShop() {
    // The assigned store is preferred; the shop in the scene is the fallback, opened on the same
    // category.
    if (Scripts::Core::UI::Store* const shop = store.Get()) {
        shop->SetTargetCategoryAndShowShop(ItemsCategory);
    } else {
        Scripts::Core::UI::Store::ShowSceneShop(ItemsCategory);
    }
}

// --- Other buttons ------------------------------------------------------------------------------------

void GamerRoad::PurchaseButton() {
    PlayPopupSound(ButtonClickSound);
    // With the pass already owned the tap only makes its sound.
    if (!_hasGamerRoadPass) {
        OpenShop();
    }
}

void GamerRoad::OpenInfoButton() {
    PlayPopupSound(ButtonClickSound);
    SetShown(infoPanel, true);
}

void GamerRoad::OkInfoButton() {
    SetShown(infoPanel, false);
    PlayPopupSound(CancelButtonSound);
    // Back on the road, Glide either plays its first run or, if that has already begun, jumps to
    // the target. The coroutine is started only while the popup is active.
    if (isActiveAndEnabled()) {
        StartCoroutine(Glide());
    }
}

void GamerRoad::CloseInfoButton() {
    // Unlike OkInfoButton, this also triggers the hide of the popup itself and does not go back to
    // the road.
    TriggerHide();
    PlayPopupSound(CancelButtonSound);
    SetShown(infoPanel, false);
}

void GamerRoad::OnCloseButton() {
    PlayPopupSound(CancelButtonSound);
}

// --- Opening --------------------------------------------------------------------------------------------

float GamerRoad::FirstScrollPosition(int32_t m, size_t rows) {
    // A position ten rows past the claimed count, as a share of the road: m = 5 of 30 rows gives
    // 15 / 30 = 0.5. From m = 20 on it is held at 1, and an empty road gives 1 without dividing by
    // zero.
    return rows == 0 ? 1.0f : std::clamp(static_cast<float>(m + 10) / static_cast<float>(rows), 0.0f, 1.0f);
}

float GamerRoad::GlideStart(int32_t m, size_t rows) {
    // Fifteen rows past the count, so the glide has a distance to cover: m = 5 of 30 rows starts
    // at 20 / 30, about 0.67, and ends at GlideTarget's 5 / 30, about 0.17.
    return rows == 0 ? 1.0f : std::clamp(static_cast<float>(m + 15) / static_cast<float>(rows), 0.0f, 1.0f);
}

float GamerRoad::GlideTarget(int32_t m, size_t rows) {
    return rows == 0 ? 0.0f : std::clamp(static_cast<float>(m) / static_cast<float>(rows), 0.0f, 1.0f);
}

float GamerRoad::GlidePosition(float start, float target, float elapsed) {
    // Time is clamped to 0..1, so a long last frame cannot overshoot. The smoothstep curve is then
    // lifted to start at 0.2: halfway through, s = 0.5 and lifted = 0.5 + 0.5 * 0.2 = 0.6. The
    // first position is therefore already a fifth of the way along, and at the end the target is
    // met.
    const float e = std::clamp(elapsed / GlideSeconds, 0.0f, 1.0f);
    const float s = 3 * e * e - 2 * e * e * e;
    const float lifted = s + (1 - s) * 0.2f;
    return start + std::clamp(lifted, 0.0f, 1.0f) * (target - start);
}

std::string GamerRoad::PriceText() const {
    // Falls back to PurchaseText when there is no economy system or the store does not list the
    // pass.
    const std::shared_ptr<MetaKit::EconomySystem> economy = _economySystem.Get();
    if (economy != nullptr) {
        for (const MetaKit::EconomyStoreItem& item : economy->StoreItems()) {
            if (item.Id == InventoryManager::GamerRoadId) {
                return item.Cost.LocalizedProductPrice;
            }
        }
    }
    return PurchaseText;
}

void GamerRoad::Show() {
    ShowFlow().Forget();
}

void GamerRoad::Hide() {
    // Makes any ShowFlow still waiting out of date, so it cannot bring the popup up after it was
    // hidden.
    ++_openings;
    AbstractPopup::Hide();
}

Engine::Task<void> GamerRoad::ShowFlow() {
    // Each opening takes its own number. If _openings has changed after the awaits, a hide or a
    // newer opening came in between and this flow must not show the popup.
    const uint64_t opening = ++_openings;
    const int32_t  m = std::max(ClaimedFreeIndex(), ClaimedPremiumIndex());
    if (Engine::ScrollRect* const scroll = scrollRect.Get()) {
        scroll->set_verticalNormalizedPosition(FirstScrollPosition(m, _rewards.size()));
    }
    HideInfoPanelIfNeeded();
    try {
        if (!_initialized) {
            co_await Engine::Owned(this, Initialize());
        }
        // Initialize sizes the area only on the first opening; this call picks up a level gained
        // since then.
        SizeLockedArea();
        co_await Engine::Owned(this, RefreshList(false));
    } catch (const Engine::OperationCanceledException&) {
        // Handlers are tried in order, so this one has to stay ahead of the general one: a
        // cancellation is passed on and not logged as a failed opening.
        throw;
    } catch (const std::exception& error) {
        // The road cannot be shown now; the queue must not wait for it (the game stays paused while it
        // holds a popup). The next opening tries again.
        Engine::Debug::LogError(fmt::format("The gamer road could not open: {}", error.what()));
        // Only the latest opening may ask for the hide; an older one that fails late would
        // otherwise close its successor.
        if (opening == _openings) {
            HideSelf();
        }
        co_return;
    }
    if (opening != _openings) {
        co_return;  // hidden (or opened again) meanwhile
    }
    if (!_hasGamerRoadPass) {
        if (Engine::Button* const button = premiumClaimButton.Get()) {
            button->set_interactable(true);  // it leads to the shop
        }
    }
    // Looked up once, and only after RefreshList has refreshed the store. Later openings keep the
    // text already set.
    if (!_priceShown) {
        _priceShown = true;
        if (Engine::TextLabel* const price = purchasePriceText.Get()) {
            price->SetText(PriceText());
        }
    }
    // Comes last, so the popup appears with its rows, buttons and price already up to date.
    AbstractPopup::Show();
}

void GamerRoad::OnShown() {
    SetShown(gamePlayScreenUI, false);
    if (isActiveAndEnabled()) {
        StartCoroutine(Glide());
    }
}

void GamerRoad::OnHidden() {
    SetShown(gamePlayScreenUI, true);
    if (QuorVella::GamerRoadLevelManager* const manager = gamerRoadLevelManager.Get()) {
        // The sign is worked out after each hide, when claims made in the popup may have changed
        // the answer.
        manager->SetWarningSign(HasClaimableItem());
    }
}

Engine::Routine GamerRoad::Glide() {
    const int32_t       m = std::max(ClaimedFreeIndex(), ClaimedPremiumIndex());
    const size_t        rows = _rewards.size();
    Engine::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr) {
        co_return;
    }
    const float target = GlideTarget(m, rows);
    // The animated glide plays once per popup object; later calls go straight to the target. The
    // flag is set before the first wait, so a second Glide started during the animation also takes
    // this short path.
    if (_isShown) {
        scroll->set_enabled(true);  // a first glide cut short by a hide leaves it off
        scroll->set_verticalNormalizedPosition(target);
        co_return;
    }
    _isShown = true;
    const float                           start = GlideStart(m, rows);
    const Engine::Ref<Engine::ScrollRect> view(scroll);
    // Scrolling is switched off during the animation, so that the player's drag does not compete
    // with the positions written each frame.
    scroll->set_enabled(false);
    float elapsed = 0.0f;
    scroll->set_verticalNormalizedPosition(GlidePosition(start, target, elapsed));
    while (elapsed < GlideSeconds) {
        co_await Engine::WaitForNextFrame{};
        elapsed += Engine::Time::deltaTime();
        // The scroll view may be destroyed between frames, so it is fetched again through the Ref
        // after every wait.
        if ((scroll = view.Get()) == nullptr) {
            co_return;
        }
        if (Engine::RectTransform* const content = scroll->content()) {
            // The layout is brought up to date first, because a normalized position depends on the
            // content's current height.
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        }
        scroll->set_verticalNormalizedPosition(GlidePosition(start, target, elapsed));
    }
    scroll->set_enabled(true);
    // Raised only when the first glide has run to its end. The early returns above skip it, so
    // listeners do not hear of later openings.
    GamerRoadOnShown.Invoke();
}

}  // namespace QuorVella
