/*
 * Keeps the centre's level, which follows from the stars earned. An award event enters GainStar,
 * which trims it to the level cap, saves it at once and starts the star flight; each star-reach
 * event then lands one star in OnStarReach, which may raise the level. Two counts carry this: the
 * granted stars, which are saved, and the landed stars, which are shown, the first running ahead
 * while stars fly. CenterLevel counts from 0, while the display, the caps and the ledger count
 * from 1. InitializeSystem has to run before events have an effect.
 */
#include "progression/CenterLevelManager.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/LevelUpPopUp.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/SoundManager.h"
#include "ledger/core/PavroSystem.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/maps/mapgrid/MapGridObject.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CenterExp.h"
#include "progression/CenterLevelUI.h"
#include "rewards/achievements/AchievementManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CenterLevelManager);

namespace {

std::shared_ptr<SaveSystem> FindSaveSystem() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<SaveSystem>() : nullptr;
}

// The saved count (stars, the prestige level), or 0 when absent; reading writes no default. Both
// only grow from 0, so a value below it or past 32 bits (a damaged save) is held to that range.
int32_t ReadSavedInt(const SavedData* document, const char* key) {
    if (document == nullptr) {
        return 0;
    }
    return document->FindCount(key, 0, SavedData::CounterLimit).value_or(0);
}

}  // namespace

CenterLevelManager::CenterLevelManager() = default;
CenterLevelManager::~CenterLevelManager() = default;

void CenterLevelManager::Reflect(Engine::Fields& fields) {
    fields.Field("levelText", levelText);
    fields.Field("sliderText", sliderText);
    fields.Field("levelSlider", levelSlider);
    fields.Field("centerLevelStarTransform", centerLevelStarTransform);
    fields.Field("levelUpPopup", levelUpPopup);
}

// The flag keeps a repeated enable from registering twice; with no event bus it stays false, so a
// later enable can try again.
void CenterLevelManager::OnEnable() {
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr || _isListening) {
        return;
    }
    bus->AddListener(GainCenterLevelExpEvent, this);
    bus->AddListener(CenterLevelUI::StarReachEvent, this);
    _isListening = true;
}

void CenterLevelManager::OnDisable() {
    EventManager* const bus = EventManager::Instance();
    if (bus == nullptr || !_isListening) {
        return;
    }
    _isListening = false;
    for (const char* const name : {GainCenterLevelExpEvent, CenterLevelUI::StarReachEvent}) {
        if (bus->HasEvent(name)) {
            bus->RemoveListener(name, this);
        }
    }
}

// Gives nothing both when the config system is absent and when the record is; the callers decide
// whether that is an error.
std::optional<CenterLevelConfig> CenterLevelManager::ReadConfig() {
    const MetaKit::MetaKitCoordinator* const  coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<RemoteConfigSystem>() : nullptr;
    if (remote == nullptr) {
        return std::nullopt;
    }
    std::optional<RCData<CenterLevelConfig>> record = remote->GetData<CenterLevelConfig>(CenterLevelExpKey);
    if (!record) {
        return std::nullopt;
    }
    return std::move(record->data);
}

void CenterLevelManager::InitializeSystem() {
    if (_isInitialized) {
        return;
    }
    std::shared_ptr<SaveSystem>      saves = FindSaveSystem();
    std::optional<CenterLevelConfig> config = ReadConfig();
    // Both tables must have an entry, because the index clamps below use size - 1 as their upper
    // bound. The check comes before the members are filled, so a failed set-up leaves them as they
    // were.
    if (!config || config->levelDatas.empty() || config->maxLevelThresholds.empty()) {
        throw Engine::InvalidOperationException(
            "CenterLevelManager needs the remote-config record \"CenterLevelExp\" with its level targets and "
            "level caps; check DefaultRemoteConfig.");
    }
    _saveSystem = saves;
    _levelDatas = std::move(config->levelDatas);
    _maxLevelThresholds = std::move(config->maxLevelThresholds);

    if (Engine::GameObject* const tagged = Engine::GameObject::FindWithTag(CenterLevelTag)) {
        _entity.Reset(tagged->GetComponentInChildren<TembuPavro::Core::PavroEntity>(true));
    }
    _centerLevelUI =
        std::make_unique<CenterLevelUI>(sliderText, levelText, levelSlider, centerLevelStarTransform);

    SavedData* const document = saves != nullptr ? saves->MapSavedData() : nullptr;
    _starCount = ReadSavedInt(document, GainedStarKey);
    // No star is in flight at set-up, so both counts start equal; stars still flying when the last
    // run ended count as landed now.
    _grantedStars = _starCount;
    // The level isn't read from the save but worked out from the stars, so the two can't disagree.
    CenterLevel = LevelOf(_levelDatas, _starCount);
    _prestigeLevel = ReadSavedInt(document, PrestigeLevelKey);
    // A count held to its range is saved so, and warned about once.
    for (const auto& [key, count] :
         {std::pair{GainedStarKey, _starCount}, std::pair{PrestigeLevelKey, _prestigeLevel}}) {
        const std::optional<int64_t> stored =
            document != nullptr ? document->FindWholeNumber(key) : std::nullopt;
        if (stored.has_value() && *stored != count) {
            document->SetData(key, SaveValue(count));
        }
    }
    Redraw();

    // Set before MirrorLevel, which does nothing while the flag is false.
    _isInitialized = true;
    MirrorLevel();
    CompleteInitialization();
}

// Counts the targets reached in a row. Targets are running totals, not stars per level, and must
// ascend: with 10, 25 and 45, 9 stars give level 0, 10 give 1 and 30 give 2. Past the last target
// the result is the table's size, one beyond its last index.
int32_t CenterLevelManager::LevelOf(const std::vector<CenterLevelData>& levels, int32_t stars) {
    int32_t level = 0;
    while (level < static_cast<int32_t>(levels.size()) &&
           stars >= levels[static_cast<size_t>(level)].target) {
        ++level;
    }
    return level;
}

// Once the last level is completed the level equals the table's size; the clamp then keeps the
// last entry in use.
int32_t CenterLevelManager::ActiveIndex(int32_t level) const {
    return std::clamp(level, 0, static_cast<int32_t>(_levelDatas.size()) - 1);
}

int32_t CenterLevelManager::ActiveTarget() const {
    return _levelDatas[static_cast<size_t>(ActiveIndex(CenterLevel))].target;
}

// The total at which the current level began: at level 2 with targets 10, 25 and 45 it is 25, and
// ActiveTarget is 45.
int32_t CenterLevelManager::LastTarget() const {
    return CenterLevel == 0 ? 0 : _levelDatas[static_cast<size_t>(ActiveIndex(CenterLevel - 1))].target;
}

int32_t CenterLevelManager::CapOf(int32_t prestigeLevel) const {
    // A prestige level past the table keeps the last cap.
    const int32_t index = std::clamp(prestigeLevel, 0, static_cast<int32_t>(_maxLevelThresholds.size()) - 1);
    return _maxLevelThresholds[static_cast<size_t>(index)];
}

// Caps are displayed levels, hence the + 1: a cap of 10 is reached at CenterLevel 9.
bool CenterLevelManager::IsLevelMax() const {
    return CenterLevel + 1 >= GetCurrentMaxLevel();
}

int32_t CenterLevelManager::GetCurrentMaxLevel() const {
    return CapOf(_prestigeLevel);
}

// Before the first prestige there is no earlier cap, so this equals the current one.
int32_t CenterLevelManager::GetPreviousMaxLevel() const {
    return CapOf(std::max(_prestigeLevel - 1, 0));
}

void CenterLevelManager::Redraw() {
    _centerLevelUI->SetCenterLevelUI(_starCount, ActiveTarget(), CenterLevel + 1, LastTarget(), IsLevelMax());
}

// Events before set-up are dropped, since the tables and the UI they need don't exist yet.
void CenterLevelManager::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (!_isInitialized) {
        return;
    }
    if (eventType == GainCenterLevelExpEvent) {
        // The payload must hold exactly a CenterExp; any other type makes the cast throw
        // std::bad_any_cast.
        GainStar(std::any_cast<const CenterExp&>(eventData));
    } else if (eventType == CenterLevelUI::StarReachEvent) {
        OnStarReach();
    }
}

// Works from the granted stars and not the landed ones. The shown count doesn't change here; it
// follows star by star as they land.
void CenterLevelManager::GainStar(const CenterExp& data) {
    // Stars are never taken away, so an award of none or fewer changes nothing.
    if (data.starAmount <= 0) {
        return;
    }
    // The level the map will stand at once every granted star has landed: with nothing in flight
    // it is CenterLevel itself, and with stars in flight it keeps a second award from passing the
    // cap that the first one already reaches.
    const int32_t grantedLevel = LevelOf(_levelDatas, _grantedStars);
    if (grantedLevel + 1 >= GetCurrentMaxLevel()) {
        return;
    }
    int32_t amount = data.starAmount;
    // Completing this level would reach a cap level (of any prestige): award no more than it needs.
    if (std::find(_maxLevelThresholds.begin(), _maxLevelThresholds.end(), grantedLevel + 2) !=
        _maxLevelThresholds.end()) {
        // With targets 10, 25 and 45, a cap of 3 and 20 stars granted, the granted level is 1 and
        // completing it would display 3. An award of 8 is cut to 25 - 20 = 5, and the next award
        // is turned away by the cap check above.
        const int32_t target = _levelDatas[static_cast<size_t>(ActiveIndex(grantedLevel))].target;
        amount = std::min(amount, target - _grantedStars);
    }
    if (amount <= 0) {
        return;
    }
    // Counted and saved before the flight starts, so closing the game while stars are in the air
    // loses none of them.
    _grantedStars += amount;
    if (const std::shared_ptr<SaveSystem> saves = _saveSystem.lock()) {
        if (SavedData* const document = saves->MapSavedData()) {
            document->SetData(GainedStarKey, SaveValue(_grantedStars));
        }
    }
    // Passes on the trimmed amount, so that as many stars fly as were granted.
    _centerLevelUI->StarAnimationStart(CenterExp(amount, data.starPos));
}

// Lands a single star per event. The first redraw shows it within the old level; if it reaches the
// target, IncreaseLevel draws again for the new one.
void CenterLevelManager::OnStarReach() {
    ++_starCount;
    Redraw();
    // Past the last level ActiveTarget stays at the last target, so without the size check every
    // further star would raise the level again.
    if (_starCount >= ActiveTarget() && CenterLevel < static_cast<int32_t>(_levelDatas.size())) {
        IncreaseLevel();
    }
}

void CenterLevelManager::IncreaseLevel() {
    const General::GameManager* const host = General::GameManager::Instance();
    if (host != nullptr) {
        if (auto* const sounds = host->GetSystem<Quorvella::Systems::Sound::SoundManager>()) {
            sounds->PlaySound(LevelUpSound, 0.05f);
        }
        if (auto* const haptics = host->GetSystem<Systems::Haptic::HapticSystem>()) {
            haptics->Play(Systems::Haptic::HapticType::Heavy);
        }
    }
    // Raised before the steps below, so the pop-up, the redraw, the listeners and the ledger all
    // work from the new level.
    ++CenterLevel;
    Managers::AchievementManager::Report(AchievementProgressionType::CenterLevel, 1);
    if (Scripts::Core::UI::LevelUpPopUp* const popup = levelUpPopup.Get()) {
        popup->SetProperties(CenterLevel);
    }
    Redraw();
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(CenterLevelUpEvent, std::any(CenterLevel));
    }
    MirrorLevel();
}

// Called at set-up, at each level-up and when an entity is assigned. The entity and the set-up can
// come in either order; the call that finds both present sends the level.
void CenterLevelManager::MirrorLevel() {
    const TembuPavro::Core::PavroEntity* const entity = _entity.Get();
    if (!_isInitialized || entity == nullptr) {
        return;
    }
    // Sends the displayed level and doesn't wait for the result, so the level-up isn't held up by
    // the ledger.
    MirrorLevelAsync(entity->EntityId(), CenterLevel + 1).Forget();
}

// Takes the id by value: the coroutine can outlive the caller, and a reference to the caller's
// string could dangle after the first suspension.
Engine::Task<void> CenterLevelManager::MirrorLevelAsync(std::string entityId, int32_t level) {
    const std::shared_ptr<TembuPavro::Core::PavroSystem> ledger = _pavroSystem.Get();
    if (ledger == nullptr) {
        co_return;
    }
    co_await Engine::Owned(this, ledger->SetEntityLevelAsync(entityId, level));
}

// The result tells the caller whether the method was recognised; it is true even when AssignEntity
// then ignores the object.
bool CenterLevelManager::OnMapModifier(std::string_view method, TembuPavro::MapTool::MapGridObject& object,
                                       Engine::GameObject* created) {
    if (method != AssignEntityMethod) {
        return false;
    }
    AssignEntity(object, created);
    return true;
}

// Matches on part of the id, so variants with a prefix or suffix count as well. The new entity
// replaces the one held and gets the current level straight away, or from InitializeSystem if that
// hasn't run yet.
void CenterLevelManager::AssignEntity(TembuPavro::MapTool::MapGridObject& object,
                                      Engine::GameObject*                 created) {
    if (created == nullptr || object.ObjectId.find("center_level") == std::string::npos) {
        return;
    }
    _entity.Reset(created->GetComponentInChildren<TembuPavro::Core::PavroEntity>(true));
    MirrorLevel();
}

// Reads the config anew instead of the loaded table, so it doesn't depend on InitializeSystem. The
// index of the first target above the count is the level: 10 stars against targets 10 and 25 give
// 1, and a count past all of them gives the table's size.
int32_t CenterLevelManager::FindLevelFromGainedStar(int32_t gainedStar) {
    const std::optional<CenterLevelConfig> config = ReadConfig();
    if (!config) {
        throw Engine::InvalidOperationException("The remote-config record \"CenterLevelExp\" is missing.");
    }
    for (size_t i = 0; i < config->levelDatas.size(); ++i) {
        if (config->levelDatas[i].target > gainedStar) {
            return static_cast<int32_t>(i);
        }
    }
    return static_cast<int32_t>(config->levelDatas.size());
}

bool CenterLevelManager::IsReachedMaxLevel(int32_t gainedStar) {
    const std::optional<CenterLevelConfig> config = ReadConfig();
    if (!config || config->levelDatas.empty()) {
        throw Engine::InvalidOperationException("The remote-config record \"CenterLevelExp\" has no levels.");
    }
    // Measured against the end of the level table, not against the cap of the current prestige.
    return gainedStar >= config->levelDatas.back().target;
}

// Shifts a level requirement by the cap of the prestige before the current one. With caps 10, 20
// and 30 and a saved prestige of 2, index 1 gives 20, so a requirement of 3 becomes 23. Without a
// prestige the requirement is returned before the config is even read.
int32_t CenterLevelManager::GetCalculatedCenterLevelAfterPrestige(int32_t requiredLevel) {
    const std::shared_ptr<SaveSystem> saves = FindSaveSystem();
    const int32_t                     prestige =
        ReadSavedInt(saves != nullptr ? saves->MapSavedData() : nullptr, PrestigeLevelKey);
    if (prestige == 0) {
        return requiredLevel;
    }
    const std::optional<CenterLevelConfig> config = ReadConfig();
    if (!config || config->maxLevelThresholds.empty()) {
        throw Engine::InvalidOperationException(
            "The remote-config record \"CenterLevelExp\" has no level caps.");
    }
    // Prestige levels beyond the table use its last cap, as CapOf does.
    const size_t index =
        std::min(static_cast<size_t>(std::max(prestige - 1, 0)), config->maxLevelThresholds.size() - 1);
    return requiredLevel + config->maxLevelThresholds[index];
}

}  // namespace QuorVella
