/*
 * Runs a map's clock: a timed day that ends by itself, then a night that lasts until the
 * DayNightSwitch is used. Awake restores the phase and day number from the map's save; a restored
 * day counts down from its full length, or first waits for a machine to be opened. The
 * DayNightTransition coroutine counts the day down, reports and saves it, and calls NightStart;
 * DayStartAsync then begins the next day. The phase, day number and remaining time are static, so
 * they outlive the component and Awake must set the phase and number again for each map. The timer
 * bar has its own countdown, separate from the one that ends the day.
 */
#include "progression/DayNightCycle.h"

#include "centre/customers/LikeSystem.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/tokens/TokenManager.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/services/SoundManager.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "progression/DayNightSwitch.h"
#include "progression/EndOfDayPopUp.h"
#include "progression/EnergySystemManager.h"
#include "progression/ProgressionReport.h"
#include "rewards/achievements/AchievementManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "tutorials/TutorialSteps.h"
#include "tutorials/TutorialSystem.h"

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(DayNightCycle);

namespace {

// What the day's and the night's end report of the centre: the bills on the exchange's pile, the
// tokens left on the floor and the energy manager, each 0 when the scene lacks it.
struct CentreFigures {
    int32_t                    moneyInStack = 0;
    int32_t                    notCollectedToken = 0;
    const EnergySystemManager* energy = nullptr;
};

// Reads the figures afresh at each call. The energy pointer is borrowed from the GameManager, so
// use the result at once and do not keep it across a wait.
CentreFigures ReadCentreFigures() {
    CentreFigures figures;
    if (const TokenAndMoneySystem::MoneyBale* const bale =
            TokenAndMoneySystem::TokenExchange::MoneyBaleOfMap()) {
        figures.moneyInStack = bale->ItemCount();
    }
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (const TokenManager* const tokens = host->GetSystem<TokenManager>()) {
            figures.notCollectedToken = tokens->GetTokensCount();
        }
        figures.energy = host->GetSystem<EnergySystemManager>();
    }
    return figures;
}

bool HasInternetConnection() {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

// The map's name as its enumeration prints it, for the floor entry's error.
std::string MapName(int32_t mapNumber) {
    // 1 gives "Map1"; a number outside 1 to MapCount, such as 0, is printed as the bare number.
    return mapNumber >= 1 && mapNumber <= SceneSystem::MapCount ? fmt::format("Map{}", mapNumber)
                                                                : std::to_string(mapNumber);
}

// Null when there is no save system, so callers test the result and the clock still runs without a
// save.
SavedData* MapDocument(const std::shared_ptr<SaveSystem>& saves) {
    return saves != nullptr ? saves->MapSavedData() : nullptr;
}

}  // namespace

// The value is checked before the environment, so a NaN, infinite, zero or negative length throws
// even where the setting would be ignored. A running day keeps its countdown: RemainingDayDuration
// is not touched, and the new length counts from the next day. Awake puts the default back, so the
// setting does not carry over to another map.
void DayNightCycle::SetDayDuration(float duration) {
    if (!std::isfinite(duration) || duration <= 0) {
        throw Engine::ArgumentOutOfRangeException(fmt::format(
            "A day lasts a positive number of seconds, not {}. (Parameter 'duration')", duration));
    }
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<ResourcesSystem>   resources =
        coordinator != nullptr ? coordinator->GetSystem<ResourcesSystem>() : nullptr;
    // A missing coordinator, resources system or configuration counts as not production, so the
    // new length is then accepted.
    const bool production = resources != nullptr && resources->ConfigurationData() &&
                            resources->ConfigurationData()->ActiveEnvironment == DevelopmentEnvironment::Prod;
    if (production) {
        return;
    }
    DayDuration = duration;
}

// Static state and event subscribers survive the component, so without this one run's day number,
// phase and handlers would leak into the next. DayNightSwitch::OnInteract is not cleared here;
// OnDestroy drops this clock's own subscription to it.
void DayNightCycle::ResetStaticsForTests() {
    DayDuration = DefaultDayDuration;
    RemainingDayDuration = 0.0f;
    DayCounter = 0;
    CurrentTimeState = DayNightEnum::DayTime;
    OnDayStart.Clear();
    OnNightStart.Clear();
    OnDayDurationStart.Clear();
}

void DayNightCycle::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("dayNightCycleColors", dayNightCycleColors);
    fields.Field("dayNightTimerBar", dayNightTimerBar);
    fields.Field("dayTextOnSlider", dayTextOnSlider);
}

void DayNightCycle::Awake() {
    DayDuration = DefaultDayDuration;

    if (const General::GameManager* const host = General::GameManager::Instance()) {
        _soundManager.Reset(host->GetSystem<Quorvella::Systems::Sound::SoundManager>());
    }
    std::shared_ptr<SceneSystem> scenes;
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _saveSystem = coordinator->GetSystem<SaveSystem>();
        scenes = coordinator->GetSystem<SceneSystem>();
    }
    // Without a scene system the clock behaves as if on map 1 with the default map id.
    const int32_t mapNumber = scenes != nullptr ? static_cast<int32_t>(scenes->CurrentMap()) : 1;
    _mapId = scenes != nullptr ? scenes->CurrentSceneId() : SceneSystem::DefaultMapId;
    // The handler captures this, so the token is kept for OnDestroy to unsubscribe with.
    _switchToken =
        DayNightSwitch::OnInteract.Subscribe([this] { DayStart(); }, gameObject()->SharedComponent(this));

    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    SavedData* const                  document = MapDocument(saves);
    // Any status but the night's is the day; only a status of another kind is mended here.
    const int32_t status = document != nullptr
                               ? document->GetCount(DayStatusKey, 0, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max())
                               : 0;
    CurrentTimeState = status == static_cast<int32_t>(DayNightEnum::NightTime) ? DayNightEnum::NightTime
                                                                               : DayNightEnum::DayTime;

    dayNightCycleColors.SelectFloorMaterial(mapNumber, MapName(mapNumber));

    // The day number is this map's before the state is applied, so the hooks the state runs see
    // it, not the number the previous map's clock left.
    DayCounter = document != nullptr ? document->GetCount(DayCountKey, 0, 0, SavedData::CounterLimit) : 0;
    SetDayNightState();
    SetDayLabel();
}

// Restoring a day in Awake plays no music, so a day loaded from the save gets its track here.
void DayNightCycle::Start() {
    if (IsOnDay()) {
        DayMusicSequence();
    } else {
        NightMusicSequence();
    }
}

// The event bus, the bar tween and the switch's handler all hold this object, so each must let go
// before it is destroyed. The static phase and day number are left as they are.
void DayNightCycle::OnDestroy() {
    StopListening();
    if (_fillBarTween.IsActive()) {
        _fillBarTween.Kill();
    }
    dayNightCycleColors.KillTints();
    DayNightSwitch::OnInteract.Unsubscribe(_switchToken);
}

// The event alone is not enough: while the saved count still reads 0 the clock goes on listening
// for the next one.
void DayNightCycle::OnEvent(std::string_view eventType, const std::any& /*eventData*/) {
    if (eventType != NewMachineOpenedEvent || !_waitingForFirstMachine || OpenedMachineCountOnAllMap() <= 0) {
        return;
    }
    // Done before the day starts, so that opening a second machine cannot restart the countdown.
    StopListening();
    // The day was announced when the clock was created; only its countdown starts now.
    StartDay();
}

// The switch's handler. DayStartAsync sets the phase to day ahead of its first co_await, so a
// second use during its later waits is refused here. The phase also stays day until the ended
// day's save has finished, so the next day cannot begin under that save.
void DayNightCycle::DayStart() {
    if (IsOnDay()) {
        Engine::Debug::LogWarning("A day starts only at night: the day that runs goes on.");
        return;
    }
    DayStartAsync().Forget();
}

// Does not turn to night at once: it starts the coroutine that counts the day down and reaches
// night at the end. A second routine would take its own second off the shared RemainingDayDuration
// and end the day twice.
void DayNightCycle::ChangeToNight() {
    if (_dayRoutine.IsRunning()) {
        Engine::Debug::LogWarning("The day routine already runs: one day ends at a time.");
        return;
    }
    _dayRoutine = StartCoroutine(DayNightTransition());
}

// Applies the phase that Awake restored, with zero tint times. OnDayStart is raised even when no
// machine is open yet, so its listeners must not take it to mean that the countdown runs;
// OnDayDurationStart marks that.
void DayNightCycle::SetDayNightState() {
    if (!IsOnDay()) {
        NightStart();
        dayNightCycleColors.SetTimeOfDayColors(false, 0, 0);
        return;
    }
    if (OpenedMachineCountOnAllMap() <= 0) {
        _waitingForFirstMachine = true;
        if (EventManager* const bus = EventManager::Instance()) {
            bus->AddListener(NewMachineOpenedEvent, this);
        }
    } else {
        StartDay();
    }
    dayNightCycleColors.SetTimeOfDayColors(true, 0, 0);
    OnDayStart.Invoke();
}

// Starts only the countdown of a day already announced: the day number, label and music are not
// touched. The remaining time must be set before ChangeToNight, whose loop would end the day at
// once if it found 0 left from an earlier one.
void DayNightCycle::StartDay() {
    RemainingDayDuration = DayDuration;
    StartFillTimerBar();
    ChangeToNight();
}

void DayNightCycle::StartFillTimerBar() {
    _barCountdown = DayDuration;
    // Two live tweens would both subtract from _barCountdown and drain the bar at twice the speed.
    if (_fillBarTween.IsActive()) {
        _fillBarTween.Kill();
    }
    OnDayDurationStart.Invoke();
    if (Engine::Image* const bar = dayNightTimerBar.Get()) {
        bar->set_fillAmount(1.0f);
    }
    _barTweenValue = 1.0f;
    // The tween serves as a timer: its own value is never drawn, and the update callback does the
    // work each frame for DayDuration seconds.
    _fillBarTween = Tweening::Tweens::To([this] { return _barTweenValue; },
                                         [this](float value) { _barTweenValue = value; }, 0.0f, DayDuration)
                        .SetEase(Tweening::Ease::Linear)
                        .SetTarget(this)
                        .OnUpdate([this] {
                            // The bar follows scaled game time, drawn against the day length as it is now.
                            _barCountdown -= Engine::Time::deltaTime();
                            if (Engine::Image* const bar = dayNightTimerBar.Get()) {
                                // With a day of 120 s and 30 s gone this is 90 / 120 = 0.75. If
                                // the length is then set to 90, the bar reads 90 / 90 and looks
                                // full again, while the day still ends at its old time.
                                bar->set_fillAmount(_barCountdown / DayDuration);
                            }
                        });
}

// The whole course of a day, from the delayed night tint to the night itself. Both tint times are
// shares of the day length, so they scale with it.
Engine::Routine DayNightCycle::DayNightTransition() {
    dayNightCycleColors.SetTimeOfDayColors(false, NightTintShare * DayDuration, NightTintStart * DayDuration);
    // The second is taken off before it is waited for, so the value reads up to one second low. 3
    // gives three waits; 2.5 goes to 1.5, 0.5 and -0.5, also three, so a part second is rounded up
    // and the value can end below 0.
    while (RemainingDayDuration > 0) {
        RemainingDayDuration -= 1;
        co_await Engine::WaitForSeconds(1.0f);
    }
    EndOfDayProcedures();
    // The day's results are queued before the save; the popup is hidden between days, so it is
    // found among the inactive objects, once a day.
    if (EndOfDayPopUp* const results = Engine::FindObjectOfType<EndOfDayPopUp>(true)) {
        results->TriggerShow();
    }
    // The night waits for the day's save, whether it succeeds or not (the save system logs its own
    // failures), so a restart before it completes replays the day.
    if (const std::shared_ptr<SaveSystem> saves = _saveSystem.lock()) {
        // The local pointer keeps the save system alive while the task is polled once a frame.
        // Without a save system the night starts with no wait.
        const Engine::Task<void> save = saves->Save(std::nullopt);
        while (!save.IsCompleted()) {
            co_await Engine::WaitForNextFrame{};
        }
    }
    NightStart();
    // After NightStart, so the tutorials are rechecked with the phase already at night.
    Quorvella::Tutorial::RecheckTutorials();
    // Counted last, so a day that is left before its night adds nothing.
    Managers::AchievementManager::Report(AchievementProgressionType::SpendDay, 1);
}

// Runs while the phase is still day and DayCounter still holds the ended day's number, which the
// record and the analytics both use.
void DayNightCycle::EndOfDayProcedures() {
    RecordEndedDay(DayCounter);
    if (EventManager* const bus = EventManager::Instance()) {
        // The payload is a DayNightCycle pointer, and std::any_cast must ask for exactly that
        // type. It is borrowed, so listeners should not keep it.
        bus->TriggerEvent(EndOfDayEvent, std::any(this));
    }
    if (const Customers::LikeSystem* const likes = Customers::LikeSystem::Instance()) {
        Managers::AchievementManager::Report(AchievementProgressionType::HappyCustomerAtOnce,
                                             likes->DailyHappyCustomerAmount());
        Managers::AchievementManager::Report(AchievementProgressionType::HappyCustomerInGameDay,
                                             likes->DailyHappyCustomerAmount());
    }
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        const Customers::LikeSystem* const likes = Customers::LikeSystem::Instance();
        const CentreFigures                figures = ReadCentreFigures();
        analytics->EndOfDay(
            CustomGameAnalyticsSystem::WalletCash(), figures.moneyInStack, DayCounter,
            HasInternetConnection(), likes != nullptr ? likes->DailyHappyCustomerAmount() : 0,
            likes != nullptr ? likes->DailySadCustomerAmount() : 0, _mapId, figures.notCollectedToken,
            figures.energy != nullptr ? static_cast<int32_t>(figures.energy->DailyConsumption()) : 0);
    }
    // Covers the preferences only; the map's document is saved by the coroutine after this
    // returns.
    Engine::PlayerPrefs::Save();
}

// Reached both from a finished day and from a night restored in Awake, so it must cope with no
// tween running. The phase and saved status are set first, so OnNightStart listeners see the
// night. The tint is left to the callers.
void DayNightCycle::NightStart() {
    CurrentTimeState = DayNightEnum::NightTime;
    if (SavedData* const document = MapDocument(_saveSystem.lock())) {
        document->SetData(DayStatusKey, SaveValue(static_cast<int32_t>(DayNightEnum::NightTime)));
    }
    NightMusicSequence();
    // Killed before the bar is emptied, or the tween's next update would draw its own countdown
    // over the 0.
    if (_fillBarTween.IsActive()) {
        _fillBarTween.Kill();
    }
    if (Engine::Image* const bar = dayNightTimerBar.Get()) {
        bar->set_fillAmount(0.0f);
    }
    OnNightStart.Invoke();
}

// Begins a new day after a night. Unlike a restored day it raises the day number, and it does not
// wait for a machine. The countdown and OnDayStart come before the first co_await, so the day
// already runs while the tutorials and the save are awaited.
Engine::Task<void> DayNightCycle::DayStartAsync() {
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    SavedData* const                  document = MapDocument(saves);
    CurrentTimeState = DayNightEnum::DayTime;
    if (document != nullptr) {
        document->SetData(DayStatusKey, SaveValue(static_cast<int32_t>(DayNightEnum::DayTime)));
    }
    DayMusicSequence();
    // Raised at the start of a day, not at its end: day 4 is reported ended as 4, and the night
    // after it is reported as 5.
    ++DayCounter;
    if (document != nullptr) {
        document->SetData(DayCountKey, SaveValue(DayCounter));
    }
    // Must precede the coroutine below, which would otherwise find the 0 or less left by the last
    // day and end this one at once.
    RemainingDayDuration = DayDuration;
    SetDayLabel();
    StartFillTimerBar();
    dayNightCycleColors.SetTimeOfDayColors(true, 0, 0);
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        const CentreFigures figures = ReadCentreFigures();
        analytics->EndOfNight(
            CustomGameAnalyticsSystem::WalletCash(), figures.moneyInStack, DayCounter,
            HasInternetConnection(), _mapId, figures.notCollectedToken,
            figures.energy != nullptr ? static_cast<int32_t>(figures.energy->CurrentEnergyAmount()) : 0);
    }
    _dayRoutine = StartCoroutine(DayNightTransition());
    OnDayStart.Invoke();
    if (const std::shared_ptr<Quorvella::Managers::TutorialSystem> tutorials =
            Quorvella::Managers::TutorialSystem::Find()) {
        co_await Engine::Owned(this, tutorials->CheckAllUncompletedTutorials());
    }
    Engine::PlayerPrefs::Save();
    // The local pointer has kept the save system alive across the tutorial wait. The document
    // saved here holds the day status and number set above.
    if (saves != nullptr) {
        Engine::Task<void> save = saves->Save(std::nullopt);
        co_await Engine::Owned(this, std::move(save));
    }
}

// The label does not follow DayCounter by itself, so call this after each change. On a map with no
// saved day it shows 0.
void DayNightCycle::SetDayLabel() {
    if (Engine::TextLabel* const label = dayTextOnSlider.Get()) {
        label->set_text(std::to_string(DayCounter));
    }
}

void DayNightCycle::DayMusicSequence() {
    Quorvella::Systems::Sound::SoundManager* const sounds = _soundManager.Get();
    if (sounds == nullptr) {
        return;
    }
    sounds->StopMusic(NightMusic, 0, true, 0.6f, 0.0f, 2.0f);
    sounds->PlayMusic(DayMusic, 1000, true, 0.0f, 0.2f, 5.0f);
    // Acts on the track the line above starts, so it has to stay after it.
    sounds->ChangeOfPlayingMusicVolume(DayMusic, 9000, 0.3f, 15.0f);
}

void DayNightCycle::NightMusicSequence() {
    Quorvella::Systems::Sound::SoundManager* const sounds = _soundManager.Get();
    if (sounds == nullptr) {
        return;
    }
    sounds->StopMusic(DayMusic, 1000, true, 0.3f, 0.0f, 2.0f);
    sounds->PlayMusic(NightMusic, 3000, true, 0.0f, 0.6f, 2.0f);
}

// Read from the player's data, not the map's document, so a machine opened on one map lets the day
// run on a new map straight away. Without a save the count is 0 and the day waits.
int32_t DayNightCycle::OpenedMachineCountOnAllMap() const {
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    return document != nullptr ? document->GetCount(OpenedMachineCountKey, 0, 0, SavedData::CounterLimit) : 0;
}

// The flag makes repeated calls harmless: after the first machine has ended the wait, the call
// from OnDestroy does nothing. It is cleared even when the event bus is already gone.
void DayNightCycle::StopListening() {
    if (!_waitingForFirstMachine) {
        return;
    }
    _waitingForFirstMachine = false;
    EventManager* const bus = EventManager::Instance();
    if (bus != nullptr && bus->HasEvent(NewMachineOpenedEvent)) {
        bus->RemoveListener(NewMachineOpenedEvent, this);
    }
}

}  // namespace QuorVella
