/*
 * Drives one cell of a skins panel from binding through unlocking to selection. Bind clears the
 * former state, reads ownership from the inventory and then either shows the skin unlocked or
 * starts the unlock path its record names. A completed quest and a matching reward event both end
 * in UnlockSkin, which has the panel grant the item, with _isGranting keeping two grants from
 * overlapping. The inventory and the grant go by _item->Id, while events, store lookup, alert
 * preference and saved selection go by skinName, so the two must name the same skin.
 */
#include "rewards/skins/SkinBox.h"

#include "foundation/animation/UIExtensions.h"
#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/systems/EconomySystem.h"
#include "rewards/skins/SkinQuests.h"
#include "rewards/skins/SkinSystemManager.h"
#include "rewards/skins/SkinUI.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace Quorvella::SkinSystem {

ENGINE_REGISTER_COMPONENT(SkinBox);

namespace {

using QuorVella::Scripts::Core::UI::AbstractPopup;
using ::SkinSystem::SkinOpeningType;
using ::SkinSystem::SkinQuestType;

// Narrows the 64-bit config number without wrapping: -5 becomes 0 and 3000000000 becomes
// 2147483647, where a bare cast would give a negative target that any counter of 0 meets.
int32_t QuestTarget(int64_t propertyNum) {
    return static_cast<int32_t>(std::clamp<int64_t>(propertyNum, 0, std::numeric_limits<int32_t>::max()));
}

// Takes the bus the registration was made on, which may no longer exist, so the pointer is
// compared with the current bus before anything is called through it. A registration that is
// already gone counts as removed, so cleanup may run more than once.
void Drop(QuorVella::EventManager* bus, const char* eventType, QuorVella::IEventListener* listener) {
    // A bus that has been replaced has been freed, and its listeners with it.
    if (bus == nullptr || bus != QuorVella::EventManager::Instance()) {
        return;
    }
    try {
        bus->RemoveListener(eventType, listener);
    } catch (const QuorVella::NotExistEventException&) {
        // Nothing left to remove for this event.
    }
}

}  // namespace

SkinBox::SkinBox() = default;

SkinBox::~SkinBox() = default;

void SkinBox::Reflect(Engine::Fields& fields) {
    fields.Field("skinName", skinName);
    fields.Field("backgroundImage", backgroundImage);
    fields.Field("SkinIcon", SkinIcon);
    fields.Field("boxButton", boxButton);
    fields.Field("lockImage", lockImage);
    fields.Field("ticIcon", ticIcon);
    fields.Field("corners", corners);
    fields.Field("alert", alert);
}

void SkinBox::Awake() {
    (void)_saveSystem.Get();
}

// The cell registered itself on the buses by raw pointer, so the registrations have to go before
// its memory does.
void SkinBox::OnDestroy() {
    RemoveEventListeners();
}

// ---- binding ----

void SkinBox::Initialize(const MetaKit::InventoryItem& item, SkinUI* skinUI) {
    // Stored before the config lookup, so a cell whose record is not found can still give its
    // item's name through GetSkinName.
    _item = item;
    _skinUI = skinUI;
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::RemoteConfigSystem>() : nullptr;
    const std::optional<QuorVella::RCData<QuorVella::SkinsConfig>> config =
        remote != nullptr
            ? remote->GetData<QuorVella::SkinsConfig>(::SkinSystem::SkinSystemManager::SkinsConfigKey)
            : std::nullopt;
    if (!config.has_value() || config->data.skinDatas.empty()) {
        Engine::Debug::LogError("SkinsConfig verisi ya da skinDatas koleksiyonu bos.");
        return;
    }
    const auto& records = config->data.skinDatas;
    // The record's SkinName is compared with the item's Id, not with its Name. If several records
    // match, the first one wins.
    const auto  record =
        std::find_if(records.begin(), records.end(),
                     [&item](const QuorVella::SkinData& data) { return data.SkinName == item.Id; });
    if (record == records.end()) {
        Engine::Debug::LogError("Belirtilen SkinName ile eslesen veri bulunamadı. _item.Id: " + item.Id);
        return;
    }
    Bind(item, skinUI, *record);
}

void SkinBox::Bind(const MetaKit::InventoryItem& item, SkinUI* skinUI, const QuorVella::SkinData& data) {
    // Registrations go first, while the old quest is still there to be stopped. The resets after
    // it keep a reused cell from showing the former skin's quest, progress, rarity or store item.
    RemoveEventListeners();
    _currentSkinQuest.reset();
    _currentProgress = 0;
    _targetProgress = 0;
    _isUnlocked = false;
    _storeItem.reset();
    _rarity = ::SkinSystem::SkinRarity::None;
    _item = item;
    _skinUI = skinUI;
    _data = data;
    _openingType = _data->OpenType;
    // An item without a rarity, or with one that does not parse, stays at None.
    if (const std::string* const rarity = item.StringProperties.Find("rarity")) {
        _rarity = ::SkinSystem::ParseSkinRarity(*rarity).value_or(::SkinSystem::SkinRarity::None);
    }
    if (_openingType == SkinOpeningType::Store) {
        _storeItem = FindStoreItem();
    }
    SetBoxButton();
    // Only the kit's inventory makes a skin owned: a device preference named like the skin, which
    // the player can write, grants nothing.
    _hasSkin = InventoryHasSkin();
    if (_hasSkin) {
        UnlockItem();
        // The preference is written by SetAlert when a badge is switched off, so an owned skin
        // shows its badge at each bind until the player has seen it. A default skin gets no badge
        // here.
        if (!_data->IsDefault && !Engine::PlayerPrefs::HasKey(AlertShowedPrefix + skinName)) {
            SetAlert(true);
        }
        return;
    }
    IfHasNoSkin();
}

// False covers more than "not owned": no panel, no inventory, no item and an inventory that throws
// an engine exception all give it too. A caller can't tell these apart, and UnlockSkin goes on to
// its grant attempt on false if it has an item and a panel.
bool SkinBox::InventoryHasSkin() const {
    const SkinUI* const                                    panel = _skinUI.Get();
    const Quorvella::Systems::Inventory::InventoryManager* inventory =
        panel != nullptr ? panel->Inventory() : nullptr;
    if (inventory == nullptr || !_item.has_value()) {
        return false;
    }
    try {
        return inventory->HasSkin(_item->Id);
    } catch (const Engine::Exception& error) {
        Engine::Debug::LogError(fmt::format("SkinBox \"{0}\": {1}", skinName, error.what()));
        return false;
    }
}

// Returns a copy, so the cell does not depend on the store list staying as it is. The copy is as
// old as the last Bind, which looks it up for Store skins alone.
std::optional<MetaKit::EconomyStoreItem> SkinBox::FindStoreItem() const {
    const MetaKit::MetaKitCoordinator* const      coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::EconomySystem> economy =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::EconomySystem>() : nullptr;
    if (economy == nullptr) {
        return std::nullopt;
    }
    for (const MetaKit::EconomyStoreItem& storeItem : economy->StoreItems()) {
        if (storeItem.Id == skinName) {
            return storeItem;
        }
    }
    return std::nullopt;
}

void SkinBox::SetBoxButton() {
    if (Engine::Button* const button = boxButton.Get()) {
        // Bind can run again on the same cell; without the removal each run would add another
        // handler and one click would call OnBoxClick several times. It also drops handlers that
        // other code put on this button.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(this, &SkinBox::OnBoxClick);
    }
}

// Changes the look and _isUnlocked but not _hasSkin, which callers set from the inventory. A
// rarity without looks leaves the background sprite as it was.
void SkinBox::UnlockItem() {
    _isUnlocked = true;
    const SkinUI* const                         panel = _skinUI.Get();
    const ::SkinSystem::SkinUIProperties* const looks =
        panel != nullptr ? panel->RarityProperties(_rarity) : nullptr;
    if (Engine::Image* const background = backgroundImage.Get(); background != nullptr && looks != nullptr) {
        background->set_sprite(looks->BaseSprite);
    }
    QuorVella::Extensions::UIExtensions::SetAlpha(SkinIcon.Get(), 1.0f);
    if (Engine::GameObject* const lock = lockImage.Get()) {
        lock->SetActive(false);
    }
}

// The counterpart of UnlockItem for the look alone: _isUnlocked is not cleared here but in Bind,
// before the look is chosen.
void SkinBox::LockItem() {
    const SkinUI* const                         panel = _skinUI.Get();
    const ::SkinSystem::SkinUIProperties* const looks =
        panel != nullptr ? panel->RarityProperties(_rarity) : nullptr;
    if (Engine::Image* const background = backgroundImage.Get(); background != nullptr && looks != nullptr) {
        background->set_sprite(looks->LockedSprite);
    }
    QuorVella::Extensions::UIExtensions::SetAlpha(SkinIcon.Get(), LockedIconAlpha);
    if (Engine::GameObject* const lock = lockImage.Get()) {
        lock->SetActive(true);
    }
}

void SkinBox::IfHasNoSkin() {
    // Switching a badge off records it as seen, so this is done just when one is showing.
    if (_hasAlert) {
        SetAlert(false);
    }
    LockItem();
    SetProperties();
}

void SkinBox::SetProperties() {
    switch (_openingType) {
    case SkinOpeningType::Quest:
        SetQuestProperties();
        break;
    case SkinOpeningType::GamerRoad:
        SetGamerRoadProperties();
        break;
    case SkinOpeningType::DailyReward:
        SetDailyRewardProperties();
        break;
    // Other types, Store among them, register nothing here. Such a cell stays locked until a later
    // bind or RefreshAsync finds the skin in the inventory.
    default:
        break;
    }
}

// ---- unlock paths ----

std::unique_ptr<::SkinSystem::ISkinQuest> SkinBox::CreateQuest() {
    const int32_t  target = QuestTarget(_data->PropertyNum);
    SkinBox* const self = this;
    switch (_data->QuestType) {
    case SkinQuestType::DeviceUnlock:
        return std::make_unique<SkinDeviceUnlockQuest>(self, target);
    case SkinQuestType::ZoneUnlock:
        return std::make_unique<SkinZoneUnlockQuest>(self, target);
    case SkinQuestType::MapComplete:
        return std::make_unique<SkinMapCompleteQuest>(self, target);
    case SkinQuestType::DeviceUpgrade:
        return std::make_unique<SkinDeviceUpgradeQuest>(self, target);
    case SkinQuestType::VendingUnlock:
        return std::make_unique<SkinVendingUnlockQuest>(self, target);
    case SkinQuestType::None:
        break;
    }
    // Reached for None and for a value outside the cases above; SetQuestPropertiesAsync then logs
    // that the cell has no quest.
    return nullptr;
}

void SkinBox::SetQuestProperties() {
    SetQuestPropertiesAsync().Forget();
}

Engine::Task<void> SkinBox::SetQuestPropertiesAsync() {
    if (_currentSkinQuest != nullptr) {
        co_return;  // one quest per cell
    }
    _currentSkinQuest = CreateQuest();
    if (_currentSkinQuest == nullptr) {
        Engine::Debug::LogWarning(fmt::format(
            "SkinBox \"{0}\" is a quest skin without a quest; nothing unlocks it from the skins panel.",
            skinName));
        co_return;
    }
    Engine::Task<void> start = _currentSkinQuest->Initalize(_saveSystem.Get());
    co_await Engine::Owned(this, start);
    // Initalize has registered the quest's listeners by now, but a counter may have reached its
    // target long before this scene, and no event would come for that. Checking once here
    // completes such a quest at once.
    if (_currentSkinQuest->IsQuestCompleted()) {
        _currentSkinQuest->CompleteQuest();
    } else {
        // A snapshot taken at binding: later events can complete the quest but do not update these
        // two numbers. A quest that was already complete leaves them at 0.
        _currentProgress = _currentSkinQuest->GetCurrentProgress();
        _targetProgress = _currentSkinQuest->GetTargetProgress();
    }
}

void SkinBox::SetGamerRoadProperties() {
    // The stored bus doubles as the "registered" mark, so a second call adds no second listener.
    // If there is no event manager yet, it stays null and a later call can still register.
    if (_gamerRoadBus != nullptr) {
        return;
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(GamerRoadRewardEvent, this);
        _gamerRoadBus = bus;
    }
}

void SkinBox::SetDailyRewardProperties() {
    if (_dailyRewardBus != nullptr) {
        return;
    }
    // Set even when no bus is found below. That is harmless to the cleanup, since Drop accepts a
    // null bus and the flag is cleared along with it.
    _isDailyReward = true;
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(DailyRewardSkinClaimEvent, this);
        _dailyRewardBus = bus;
    }
}

std::string SkinBox::GetSkinName() const {
    return _item.has_value() ? _item->Name : skinName;
}

std::string SkinBox::GetQuestDesc() const {
    return _currentSkinQuest != nullptr ? _currentSkinQuest->GetQuestDescription() : std::string();
}

void SkinBox::CompleteQuest() {
    UnlockSkin().Forget();
}

// Grants through the panel, then reports to analytics and lights the badge. _hasSkin and the
// unlocked look are not touched here; RefreshAsync brings them up to date once the inventory holds
// the skin.
Engine::Task<void> SkinBox::UnlockSkin() {
    // Once: a skin the player owns, or one being granted, is not granted again.
    if (_isGranting || !_item.has_value() || InventoryHasSkin()) {
        co_return;
    }
    SkinUI* const panel = _skinUI.Get();
    if (panel == nullptr) {
        co_return;
    }
    // Raised before the first suspension point. The inventory does not show the skin until the
    // grant is through, so a second reward arriving during the wait is stopped by this flag alone.
    _isGranting = true;
    try {
        Engine::Task<void> grant = panel->GrantSkinAsync(_item->Id);
        co_await Engine::Owned(this, grant);
    } catch (...) {
        // Without this a failed grant would leave the flag up and block later attempts on this
        // cell. The rethrow also skips the analytics report and the badge, which belong to a grant
        // that went through.
        _isGranting = false;
        throw;
    }
    _isGranting = false;
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->SkinOpen(_item->Id);
    }
    SetAlert(true);
}

void SkinBox::OnGamerRoadOpen() {
    GrantAndRefreshAsync().Forget();
}

void SkinBox::OnDailyRewardOpen() {
    GrantAndRefreshAsync().Forget();
}

Engine::Task<void> SkinBox::GrantAndRefreshAsync() {
    // A reward for a skin the player owns, or one being granted, changes nothing: no grant, no
    // refresh.
    if (_isGranting || InventoryHasSkin()) {
        co_return;
    }
    // UnlockSkin makes the same check itself but returns nothing to show whether it granted, so
    // the check above is what prevents a needless refresh. If the grant throws, the refresh is
    // skipped as well.
    Engine::Task<void> unlock = UnlockSkin();
    co_await Engine::Owned(this, unlock);
    if (SkinUI* const panel = _skinUI.Get()) {
        panel->RefreshEverything();
    }
}

Engine::Task<void> SkinBox::RefreshAsync() {
    if (_item.has_value()) {
        // _hasSkin follows the inventory both ways, while the look changes only towards unlocked.
        // The _isUnlocked test also matters for the worn skin: UnlockItem sets the rarity's base
        // sprite and would paint over the green background on every refresh.
        _hasSkin = InventoryHasSkin();
        if (_hasSkin && !_isUnlocked) {
            UnlockItem();
        }
    }
    co_return;
}

// ---- selection ----

void SkinBox::SetSelectedOnStart() {
    // Shows the cell as previewed and worn when the panel starts. Unlike SelectOnClick it plays no
    // sound, stores nothing and sends no event, because the choice is not new.
    SkinUI* const panel = _skinUI.Get();
    if (panel == nullptr) {
        return;
    }
    panel->ChangePreviewedSkin(this);
    panel->ChangeSelectedSkin(this);
    SetSelectedFrame(true);
    SetCorners(true);
}

void SkinBox::OnBoxClick() {
    AbstractPopup::PlayPopupSound(AbstractPopup::ButtonClickSound);
    // Clicking a cell previews it and counts as having seen its badge, even when the cell is
    // already the previewed one. Wearing the skin takes the main button.
    if (_hasAlert) {
        SetAlert(false);
    }
    SkinUI* const panel = _skinUI.Get();
    if (panel != nullptr && panel->PreviewSkinBox() != this) {
        panel->ChangePreviewedSkin(this);
        SetCorners(true);
    }
}

void SkinBox::OnMainButtonClick() {
    if (_hasSkin) {
        SelectOnClick();
    }
}

void SkinBox::SelectOnClick() {
    AbstractPopup::PlayPopupSound(AbstractPopup::ButtonClickSound);
    SkinUI* const                          panel = _skinUI.Get();
    const ::SkinSystem::SkinSystemManager* manager = panel != nullptr ? panel->SkinManager() : nullptr;
    // Refuses a skin without an asset before anything is stored or announced, so the saved id
    // stays as it was. With no panel or no manager the test can't be made and the selection goes
    // ahead.
    if (manager != nullptr && manager->GetSkinPropertie(skinName) == nullptr) {
        Engine::Debug::LogError(
            fmt::format("SkinBox \"{0}\" has no skin asset; the player keeps the skin he wears.", skinName));
        return;
    }
    // Stored before the event goes out, so a listener that reads the document finds the new skin
    // there.
    SetSelectedSkin(skinName);
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(OnSkinSelectedEvent, skinName);
    }
    if (_hasAlert) {
        SetAlert(false);
    }
    SetSelectedFrame(true);
    if (panel != nullptr) {
        panel->ChangeSelectedSkin(this);
    }
}

void SkinBox::SetSelectedSkin(const std::string& value) {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    // Without a save system or a player document the choice is silently not stored, yet
    // SelectOnClick still announces it and updates the panel.
    if (QuorVella::SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr) {
        document->SetData(::SkinSystem::SkinSystemManager::SelectedSkinKey, QuorVella::SaveValue(value));
    }
}

void SkinBox::SetSelectedFrame(bool state) {
    if (Engine::GameObject* const tick = ticIcon.Get()) {
        tick->SetActive(state);
    }
    const SkinUI* const  panel = _skinUI.Get();
    Engine::Image* const background = backgroundImage.Get();
    if (panel == nullptr || background == nullptr) {
        return;
    }
    // Worn and unworn share one background image. Switching off restores the base sprite, not the
    // locked one, so this is meant for cells whose skin is owned; if the rarity has no looks, the
    // green sprite stays.
    if (state) {
        background->set_sprite(panel->GreenBackgroundSprite());
    } else if (const ::SkinSystem::SkinUIProperties* const looks = panel->RarityProperties(_rarity)) {
        background->set_sprite(looks->BaseSprite);
    }
}

void SkinBox::SetCorners(bool state) {
    if (Engine::GameObject* const frame = corners.Get()) {
        frame->SetActive(state);
    }
}

// ---- alerts and events ----

void SkinBox::SetAlert(bool state) {
    // Going off from on marks the alert as seen, so it does not come back at the next start.
    if (_hasAlert) {
        Engine::PlayerPrefs::SetInt(AlertShowedPrefix + skinName, 1);
    }
    if (Engine::GameObject* const badge = alert.Get()) {
        badge->SetActive(state);
    }
    // Changed before the panel is called, so a panel that asks HasAlert during CheckAlerts gets
    // the new state.
    _hasAlert = state;
    if (SkinUI* const panel = _skinUI.Get()) {
        panel->CheckAlerts();
    }
}

void SkinBox::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == GamerRoadRewardEvent) {
        const QuorVella::GamerRoadItemData* const reward =
            std::any_cast<QuorVella::GamerRoadItemData>(&eventData);
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing. Every listening cell gets the event, so reward type and name decide whether it
        // is meant for this one.
        if (reward != nullptr && reward->rewardType == QuorVella::GamerRoadRewardType::PlayerSkin &&
            reward->rewardName == skinName) {
            OnGamerRoadOpen();
        }
    } else if (eventType == DailyRewardSkinClaimEvent) {
        // The payload has to be a std::string itself; a string literal sent as const char* would
        // give null and be ignored.
        const std::string* const skinId = std::any_cast<std::string>(&eventData);
        if (skinId != nullptr && *skinId == skinName) {
            OnDailyRewardOpen();
        }
    }
}

void SkinBox::RemoveEventListeners() {
    Drop(_gamerRoadBus, GamerRoadRewardEvent, this);
    // Cleared so that the cell no longer counts as listening and a later bind can register again.
    _gamerRoadBus = nullptr;
    if (_isDailyReward) {
        _isDailyReward = false;
        Drop(_dailyRewardBus, DailyRewardSkinClaimEvent, this);
    }
    _dailyRewardBus = nullptr;
    // The quest listens on the cell's behalf: it stops too, so nothing reaches the cell any more.
    if (_currentSkinQuest != nullptr) {
        // The quest is stopped but kept, so GetQuestDesc still works afterwards. Bind is what
        // destroys it.
        _currentSkinQuest->StopListening();
    }
}

}  // namespace Quorvella::SkinSystem
