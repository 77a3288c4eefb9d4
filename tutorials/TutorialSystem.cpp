/*
 * Decides which gameplay tutorial is on show and records the finished ones. Initialisation loads
 * the completed ids, folds in older progress and puts the remaining configured tutorials into a
 * dictionary whose order is their priority. A re-check walks that dictionary, tests the conditions
 * and shows, keeps or replaces the single active element. TutorialCompleted moves an id from the
 * uncompleted to the completed side but starts no re-check; its callers ask for that. Elements are
 * held weakly, so a lookup can answer null once their scene is gone.
 */
#include "tutorials/TutorialSystem.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/SceneObjectFinder.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CellProducer.h"
#include "progression/DayNightCycle.h"
#include "progression/EnergyBattery.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tutorials/TutorialAbstract.h"
#include "tutorials/TutorialPointer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

namespace Quorvella::Managers {

namespace {

struct LegacyFlag {
    const char* preferenceKey;
    const char* tutorialId;
};

// Device preferences of an older build (1 = done), merged once at start in this order.
constexpr std::array<LegacyFlag, 7> LegacyFlags{{
    {"TutorialTutorialMovement", "MovementTutorial"},
    {"TutorialTutorialCash", "CashCollectTutorial"},
    {"TutorialTutorialToken", "TokenCollectTutorial"},
    {"TutorialTutorialMachineOne", "UpgradeMachineTutorial"},
    {"TutorialTutorialMachineTwo", "UnlockMachineTutorial"},
    {"TutorialTutorialZone", "UnlockZoneTutorial"},
    {"TutorialTutorialDayNight", "DayNightTutorial"},
}};
// The token flag also stood for the exchange step, which had no flag of its own.
constexpr const char* LegacyTokenFlag = "TutorialTutorialToken";
constexpr const char* LegacyTokenExchangeId = "TokenExchangeTutorial";

struct SplitId {
    const char* oldId;
    const char* first;
    const char* second;
};

// Old ids that were split into two tutorials each.
constexpr std::array<SplitId, 2> SplitIds{{
    {"UpgradeMachineTutorial", "UnlockFirstMachineTutorial", "UpgradeFirstMachineTutorial"},
    {"UnlockMachineTutorial", "UnlockSecondMachineTutorial", "UpgradeSecondMachineTutorial"},
}};

// An enumeration's value from its exact name or its number, as the record's texts give them.
template <class E, size_t N>
std::optional<E> ParseEnum(std::string_view                                     text,
                           const std::array<std::pair<std::string_view, E>, N>& names) {
    for (const auto& [name, value] : names) {
        if (text == name) {
            return value;
        }
    }
    // The whole text has to be one number. For the cash types "1" gives EnergyBattery, just as the
    // name does, while "1x" stops at the x and is refused, as are an overflowing number, a leading
    // space and a plus sign.
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // The number is not compared with the table, so "7" yields a value without a name. For such a
    // cash type SpecificHasEnoughCash matches no case and answers false.
    return static_cast<E>(number);
}

constexpr std::array<std::pair<std::string_view, QuorVella::DayNightEnum>, 2>   DayNightNames{{
      {"DayTime", QuorVella::DayNightEnum::DayTime},
      {"NightTime", QuorVella::DayNightEnum::NightTime},
}};
constexpr std::array<std::pair<std::string_view, SpecificHasEnoughCashType>, 2> CashTypeNames{{
    {"CellProducer", SpecificHasEnoughCashType::CellProducer},
    {"EnergyBattery", SpecificHasEnoughCashType::EnergyBattery},
}};

// Without a wallet the answer is no, so a cash condition fails rather than holds. The cast to
// double is exact for amounts up to 2^53.
bool HasEnoughCashQuietly(int64_t amount) {
    QuorVella::CurrencyManager* const wallet = QuorVella::CurrencyManager::Instance();
    return wallet != nullptr && wallet->HasEnoughCash(static_cast<double>(amount), false);
}

}  // namespace

// The pointer object is wrapped even when it is null, so _pointer itself is set from construction
// on and the methods below use it without a check.
TutorialSystem::TutorialSystem(std::shared_ptr<QuorVella::SaveSystem>         saveSystem,
                               std::shared_ptr<TembuPavro::Core::PavroSystem> pavroSystem,
                               std::shared_ptr<QuorVella::RemoteConfigSystem> remoteConfigSystem,
                               Engine::GameObject*                            pointer)
    : _saveSystem(std::move(saveSystem)), _pavroSystem(std::move(pavroSystem)),
      _remoteConfigSystem(std::move(remoteConfigSystem)),
      _pointer(std::make_unique<TutorialPointer>(pointer)) {}

// Defined here because the header only forward-declares TutorialPointer, and the unique_ptr needs
// the complete type to delete it.
TutorialSystem::~TutorialSystem() = default;

std::shared_ptr<TutorialSystem> TutorialSystem::Find() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<TutorialSystem>() : nullptr;
}

// ---- initialisation ----

Engine::Task<void> TutorialSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    // Checked before any state changes, so after this exception the call can be repeated once the
    // three systems are up.
    if (_saveSystem == nullptr || !_saveSystem->IsInitialized() || _pavroSystem == nullptr ||
        !_pavroSystem->IsInitialized() || _remoteConfigSystem == nullptr ||
        !_remoteConfigSystem->IsInitialized()) {
        throw Engine::InvalidOperationException(InitializeError);
    }
    // A missing record is a disabled one: the system stays inert for the run.
    const std::optional<QuorVella::RCData<QuorVella::GameplayTutorialConfig>> record =
        _remoteConfigSystem->GetData<QuorVella::GameplayTutorialConfig>(RemoteConfigKey);
    if (!record || !record->isEnabled) {
        co_return;
    }

    _completed.emplace();
    std::optional<QuorVella::SaveValue> saved;
    if (QuorVella::SavedData* const player = _saveSystem->PlayerData();
        player != nullptr && player->GetData(CompletedGameplayTutorialsKey, saved) && saved) {
        // A saved value that is not text is read as an empty list. Ids appended before a bad entry
        // are dropped again in the handler: ["A", 5] appends A, throws on 5 and leaves nothing, so
        // the list loads whole or not at all.
        const std::string* const text = std::get_if<std::string>(&*saved);
        try {
            const nlohmann::json ids = nlohmann::json::parse(text != nullptr ? *text : std::string("[]"));
            for (const nlohmann::json& id : ids) {
                _completed->push_back(id.get<std::string>());
            }
        } catch (const nlohmann::json::exception& error) {
            Engine::Debug::LogErrorFormat("TutorialSystem: the saved \"{0}\" is no list of ids ({1}); it "
                                          "starts empty.",
                                          CompletedGameplayTutorialsKey, error.what());
            _completed->clear();
        }
    }

    // Each merge only adds ids that are not listed yet, so the list is written and saved only
    // when an old build's progress really added something.
    const bool legacyAdded = MergeLegacyFlags();
    // Has to follow the flag merge, which can add an id that is split here. With
    // TutorialTutorialMachineOne at 1 and an empty list, the merge adds UpgradeMachineTutorial,
    // and this call then adds UnlockFirstMachineTutorial and UpgradeFirstMachineTutorial.
    const bool splitAdded = MigrateOldIds();
    if (legacyAdded || splitAdded) {
        WriteCompletedList();
        co_await _saveSystem->Save(std::nullopt);
    }

    // Runs after both merges, so ids they added are left out. The dictionary is created for the
    // first tutorial still open and stays absent when all configured ones are done.
    for (const auto& [id, data] : record->data.config) {
        if (!IsTutorialCompleted(id)) {
            if (!_uncompletedTutorials) {
                _uncompletedTutorials.emplace();
            }
            _uncompletedTutorials->Add(id, data);
        }
    }
    // While something is left, the pointer waits hidden until ShowTutorial hands it to an element;
    // otherwise nothing will need it again and it is destroyed.
    if (_uncompletedTutorials && !_uncompletedTutorials->IsEmpty()) {
        _pointer->Hide();
    } else {
        _pointer->Destroy();
    }
    // Set last, so the flag stays false when the record is disabled or a step above throws.
    _isInitialized = true;
}

Engine::Task<void> TutorialSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                         std::exception_ptr /*error*/) {
    co_return;
}

Engine::Task<void> TutorialSystem::ShutdownAsync() {
    co_return;
}

bool TutorialSystem::MergeLegacyFlags() {
    bool added = false;
    // Read before the loop, because the loop deletes this same key once it has added
    // TokenCollectTutorial. With the flag at 1 and an empty list, TokenExchangeTutorial is added
    // here and TokenCollectTutorial after it; with the order reversed, the exchange step would be
    // lost.
    if (Engine::PlayerPrefs::GetInt(LegacyTokenFlag, 0) == 1) {
        added = AddCompleted(LegacyTokenExchangeId) || added;
    }
    for (const LegacyFlag& flag : LegacyFlags) {
        if (Engine::PlayerPrefs::GetInt(flag.preferenceKey, 0) == 1 && AddCompleted(flag.tutorialId)) {
            Engine::PlayerPrefs::DeleteKey(flag.preferenceKey);
            added = true;
        }
    }
    return added;
}

bool TutorialSystem::MigrateOldIds() {
    bool added = false;
    for (const SplitId& split : SplitIds) {
        if (IsTutorialCompleted(split.oldId)) {
            // The old id stays: devices still ask for it.
            added = AddCompleted(split.first) || added;
            // AddCompleted stands to the left of the || so that it runs even when added is already
            // true. Swapped, the second id would be skipped whenever the first one was new.
            added = AddCompleted(split.second) || added;
        }
    }
    return added;
}

bool TutorialSystem::AddCompleted(const std::string& id) {
    if (!_completed) {
        _completed.emplace();
    }
    if (std::find(_completed->begin(), _completed->end(), id) != _completed->end()) {
        return false;
    }
    _completed->push_back(id);
    return true;
}

// Stores the ids as the text of a JSON array, the same shape InitializeAsync parses at the next
// start. It does not call Save itself; InitializeAsync does that after its merges.
void TutorialSystem::WriteCompletedList() {
    QuorVella::SavedData* const player = _saveSystem != nullptr ? _saveSystem->PlayerData() : nullptr;
    if (player == nullptr || !_completed) {
        return;
    }
    player->SetData(CompletedGameplayTutorialsKey, nlohmann::json(*_completed).dump());
}

// ---- queries ----

bool TutorialSystem::IsTutorialCompleted(std::string_view tutorialId) const {
    return _completed && std::find(_completed->begin(), _completed->end(), tutorialId) != _completed->end();
}

Tutorial::TutorialAbstract* TutorialSystem::ActiveTutorial() const {
    return _activeTutorial.Get();
}

void TutorialSystem::set_ActiveTutorial(Tutorial::TutorialAbstract* element) {
    _activeTutorial.Reset(element);
}

Tutorial::TutorialAbstract* TutorialSystem::FindElement(const std::string& id) const {
    if (!_tutorialElements) {
        return nullptr;
    }
    const Engine::Ref<Tutorial::TutorialAbstract>* const element = _tutorialElements->Find(id);
    return element != nullptr ? element->Get() : nullptr;
}

void TutorialSystem::WarnMissingElement(const std::string& id) {
    if (_warnedMissing.insert(id).second) {
        Engine::Debug::LogWarningFormat(
            "TutorialSystem: {0} was done, but its tutorial element is not in the "
            "scene; it stays uncompleted.",
            id);
    }
}

// Counts along the dictionary's iteration order, so 0 is the highest priority. An unlisted id and
// an absent dictionary both give -1, which callers must not compare as if it ranked before 0.
int TutorialSystem::PositionOf(std::string_view id) const {
    if (!_uncompletedTutorials) {
        return -1;
    }
    int position = 0;
    for (const auto& entry : *_uncompletedTutorials) {
        if (entry.first == id) {
            return position;
        }
        ++position;
    }
    return -1;
}

int32_t TutorialSystem::GetOpenedZoneCountInMaps() {
    QuorVella::SavedData* const map = _saveSystem != nullptr ? _saveSystem->MapSavedData() : nullptr;
    return map != nullptr ? map->GetInt(OpenedZoneCountInMapKey, 0) : 0;
}

// ---- elements ----

void TutorialSystem::AddTutorialElement(Tutorial::TutorialAbstract* tutorialElement) {
    if (tutorialElement == nullptr) {
        return;
    }
    if (!_tutorialElements) {
        _tutorialElements.emplace();
    }
    _tutorialElements->Set(tutorialElement->TutorialId(),
                           Engine::Ref<Tutorial::TutorialAbstract>(tutorialElement));
}

void TutorialSystem::RemoveTutorialElement(const Tutorial::TutorialAbstract* tutorialElement) {
    if (!_tutorialElements || tutorialElement == nullptr) {
        return;
    }
    const std::string                                    id = tutorialElement->TutorialId();
    const Engine::Ref<Tutorial::TutorialAbstract>* const registered = _tutorialElements->Find(id);
    // When a new scene has already registered its own element under this id, the old element's
    // late removal must leave that entry alone. An entry whose weak reference reads null has no
    // living element behind it and can go as well.
    if (registered != nullptr && (registered->Get() == tutorialElement || registered->Get() == nullptr)) {
        _tutorialElements->Remove(id);
    }
}

// ---- the re-check ----

Engine::Task<void> TutorialSystem::CheckAllUncompletedTutorials() {
    if (!_uncompletedTutorials || _uncompletedTutorials->IsEmpty()) {
        co_return;
    }
    // The active tutorial is tested before the others, so that withdrawing it frees the place for
    // the walk below, where even a later one can take it. An active element whose id is not in the
    // uncompleted dictionary is left as it is.
    if (Tutorial::TutorialAbstract* const active = ActiveTutorial()) {
        const TutorialData* const data = _uncompletedTutorials->Find(active->TutorialId());
        if (data != nullptr) {
            const bool holds = co_await CheckConditions(data->conditions);
            if (!holds) {
                CancelActiveTutorial();
            }
        }
    }
    // The ids are taken first: showing a tutorial reaches the scene, which may complete one.
    const std::vector<std::string> ids = _uncompletedTutorials->Keys();
    for (const std::string& id : ids) {
        if (!_uncompletedTutorials) {
            break;
        }
        // Looked up again by id, since the entry may have gone after the keys were copied.
        // ProcessTutorial takes its data by value, so its copy outlives a removal made while it
        // runs.
        const TutorialData* const data = _uncompletedTutorials->Find(id);
        if (data != nullptr) {
            co_await ProcessTutorial(*data, id);
        }
    }
}

Engine::Task<void> TutorialSystem::ProcessTutorial(TutorialData data, std::string id) {
    const bool holds = co_await CheckConditions(std::move(data.conditions));
    if (!holds) {
        co_return;
    }
    // Read only after the conditions have been awaited. Null also covers an active element that
    // was destroyed with its scene, so this tutorial can take its place.
    Tutorial::TutorialAbstract* const active = ActiveTutorial();
    if (active == nullptr) {
        ShowTutorial(id);
        co_return;
    }
    const std::string activeId = active->TutorialId();
    if (activeId == id) {
        // Shown before its anchor was known: showing it again hangs the pointer there (and does
        // nothing while the pointer is shown).
        ShowTutorial(id);
        co_return;
    }
    // A smaller position wins. With A, B and C at 0, 1 and 2 and B active, C stays back because 2
    // is not below 1, while A replaces B. If A has no element in the scene, ShowTutorial does
    // nothing after the cancel, and the walk can pick B again at its own turn. A position of -1 on
    // either side changes nothing.
    const int position = PositionOf(id);
    const int activePosition = PositionOf(activeId);
    if (activePosition >= 0 && position >= 0 && position < activePosition) {
        CancelActiveTutorial();
        ShowTutorial(id);
    }
}

// An empty list holds, so a tutorial without conditions is eligible at once. The vector is taken
// by value because the coroutine moves its entries out one by one, which must not touch the
// configured data.
Engine::Task<bool> TutorialSystem::CheckConditions(std::vector<TutorialCondition> conditions) {
    // No early stop: every condition is evaluated, so kind 7 writes a missing count as 0 even
    // behind one that fails.
    bool all = true;
    for (TutorialCondition& condition : conditions) {
        const bool holds = co_await CheckCondition(std::move(condition));
        all = all && holds;
    }
    co_return all;
}

// The kind decides which fields count: id names a tutorial for 2, an entity for 3, a day phase for
// 6 and a device for 8, while count is the least level for 3, the cash amount for 4 and the least
// number of zones for 7. An unknown kind fails, so a tutorial that carries one is not selected.
Engine::Task<bool> TutorialSystem::CheckCondition(TutorialCondition condition) {
    switch (condition.type) {
    case 1:
        co_return true;
    case 2:
        co_return IsTutorialCompleted(condition.id);
    case 3: {
        if (_pavroSystem == nullptr) {
            co_return false;
        }
        const std::shared_ptr<TembuPavro::Core::PavroEntityData>* const entity =
            _pavroSystem->PavroEntitiesData().Find(condition.id);
        // Find answers a pointer to the stored shared_ptr, so both the entry and the object it
        // holds are checked before Level is read. A level equal to the count is enough.
        co_return entity != nullptr&&* entity != nullptr && (*entity)->Level >= condition.count;
    }
    case 4:
        co_return HasEnoughCashQuietly(condition.count);
    case 5:
        // Answers for this very moment: once an earlier tutorial is shown during a re-check, this
        // condition fails for the ones after it in the same walk.
        co_return ActiveTutorial() == nullptr;
    case 6: {
        const std::optional<QuorVella::DayNightEnum> phase = ParseEnum(condition.id, DayNightNames);
        co_return phase&&*                           phase == QuorVella::DayNightCycle::CurrentTimeState;
    }
    case 7:
        co_return GetOpenedZoneCountInMaps() >= condition.count;
    case 8: {
        const std::optional<SpecificHasEnoughCashType> type = ParseEnum(condition.id, CashTypeNames);
        if (!type) {
            co_return false;
        }
        const bool enough = co_await SpecificHasEnoughCash(*type);
        co_return enough;
    }
    default:
        co_return false;
    }
}

// Compares the cash with the cost of the next level of the device found in the scene. A device
// that is not there answers false, as does a type without a case.
Engine::Task<bool> TutorialSystem::SpecificHasEnoughCash(SpecificHasEnoughCashType type) {
    using Finder = QuorVella::Extensions::SceneObjectFinder;
    switch (type) {
    case SpecificHasEnoughCashType::CellProducer: {
        const QuorVella::CellProducer* const producer = Finder::FindObjectByType<QuorVella::CellProducer>();
        co_return producer != nullptr&&      HasEnoughCashQuietly(producer->GetNextLevelCost());
    }
    case SpecificHasEnoughCashType::EnergyBattery: {
        const QuorVella::EnergyBattery* const battery = Finder::FindObjectByType<QuorVella::EnergyBattery>();
        co_return battery != nullptr&&        HasEnoughCashQuietly(battery->GetNextLevelCost());
    }
    }
    co_return false;
}

// ---- showing and completing ----

void TutorialSystem::ShowTutorial(const std::string& id) {
    // The element is looked up first, so an id without one leaves the active tutorial and the
    // pointer as they were. A different active element is not withdrawn here; ProcessTutorial
    // cancels it beforehand.
    Tutorial::TutorialAbstract* const element = FindElement(id);
    if (element == nullptr) {
        return;
    }
    Tutorial::TutorialAbstract* const active = ActiveTutorial();
    if (active != nullptr && active->TutorialId() == id && _pointer->IsActiveSelf()) {
        return;
    }
    // Set before the element is called, because showing may complete the tutorial on the spot.
    // TutorialCompleted then clears the active element, and an assignment after the call would
    // bring the finished one back.
    set_ActiveTutorial(element);
    element->ShowTutorial(_pointer->GetPointerObject());
}

// Withdraws the element without recording anything: the id stays in the uncompleted dictionary, so
// a later re-check can show it again.
void TutorialSystem::CancelActiveTutorial() {
    Tutorial::TutorialAbstract* const active = ActiveTutorial();
    if (active == nullptr) {
        return;
    }
    active->CancelTutorial();
    _pointer->Hide();
    set_ActiveTutorial(nullptr);
}

void TutorialSystem::TutorialCompleted(const std::string& tutorialId) {
    try {
        // A step can be finished while another is on show. If C completes while B is active, B is
        // cancelled and loses the active place but stays uncompleted, so the next re-check can
        // show it again.
        if (Tutorial::TutorialAbstract* const active = ActiveTutorial()) {
            // Another element's alert would otherwise point at a tutorial nobody shows any more.
            if (active->TutorialId() != tutorialId) {
                active->CancelTutorial();
            }
            set_ActiveTutorial(nullptr);
        }
        _pointer->Hide();
        if (_tutorialElements) {
            _tutorialElements->Remove(tutorialId);
        }
        // Remembers whether this call took the id out of the dictionary. Completing an unlisted id
        // after the last one is gone thus does not report the end a second time, and the
        // dereference below is reached only when the dictionary exists.
        const bool wasUncompleted = _uncompletedTutorials && _uncompletedTutorials->Remove(tutorialId);
        AddCompleted(tutorialId);
        WriteCompletedList();
        if (wasUncompleted && _uncompletedTutorials->IsEmpty()) {
            if (const std::shared_ptr<::CustomGameAnalyticsSystem> analytics =
                    ::CustomGameAnalyticsSystem::Find()) {
                analytics->TutorialEnd(tutorialId);
            }
            _pointer->Destroy();
        }
    } catch (const Engine::OperationCanceledException&) {
        // A flow that ends with the run is no fault of the tutorial.
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("TutorialSystem: completing {0} failed: {1}", tutorialId, error.what());
    }
}

}  // namespace Quorvella::Managers
