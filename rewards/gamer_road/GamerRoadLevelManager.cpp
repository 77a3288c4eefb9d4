/*
 * Turns star awards into saved progress on the gamer road. RaiseGainExp puts an award on the event
 * bus, OnEvent unpacks it, and IncreaseStar paces the icons; a landing runs OnStarArrived, where
 * the saved total grows and the inherited CheckLevelProgress may call LevelUp. Level and total are
 * read from the player document on each call instead of being cached, so the save system has to be
 * found before the base creation step. _pendingStars ties award, landings and OnDestroy together:
 * it holds what is promised but not yet in the total.
 */
#include "rewards/gamer_road/GamerRoadLevelManager.h"

#include "foundation/animation/Animations.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/UiShortcuts.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/gamer_road/GamerRoad.h"

#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GamerRoadLevelManager);

GamerRoadLevelManager::GamerRoadLevelManager() = default;
GamerRoadLevelManager::~GamerRoadLevelManager() = default;

void GamerRoadLevelManager::Reflect(Engine::Fields& fields) {
    LevelManager::Reflect(fields);
    fields.Field("gamerRoad", gamerRoad);
    fields.Field("gamerRoadTokenSprite", gamerRoadTokenSprite);
    fields.Field("gamerRoadFilledButton", gamerRoadFilledButton);
    fields.Field("gamerRoadButtonLevelText", gamerRoadButtonLevelText);
}

void GamerRoadLevelManager::Create() {
    // This lookup comes before LevelManager::Create because that step already reads the level and
    // the star total through PlayerData; without it both would read as 0.
    if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        _saveSystem = coordinator->GetSystem<SaveSystem>();
    }
    if (PlayerData() == nullptr) {
        Engine::Debug::LogWarning(
            "GamerRoadLevelManager: the save system has no player document; the gamer road starts at level 1 "
            "and keeps nothing.");
    }
    LevelManager::Create();
    // Runs after the level has caught up with the total. Once the popup is built, its answer
    // replaces the warning sign that a level-up in the step above may have switched on.
    InitializeGamerRoad().Forget();
}

// Without a popup, after a cancelled build or after a logged failure, the method ends early and
// the warning sign keeps the state it had.
Engine::Task<void> GamerRoadLevelManager::InitializeGamerRoad() {
    GamerRoad* const road = gamerRoad.Get();
    if (road == nullptr) {
        co_return;
    }
    road->SetUp();
    try {
        co_await Engine::Owned(this, road->Initialize());
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format(
            "GamerRoadLevelManager: the gamer road could not be built ({}); it is built when it is opened.",
            error.what()));
        co_return;
    }
    // The popup is fetched again because it may have been destroyed during the wait, which would
    // leave the earlier raw pointer dangling.
    if (const GamerRoad* const built = gamerRoad.Get()) {
        SetWarningSign(built->HasClaimableItem());
    }
}

void GamerRoadLevelManager::OnEnable() {
    EventManager* const bus = EventManager::Instance();
    // The flag keeps a repeated enable from registering twice, which could count one award twice.
    // With no bus it stays false, so a later enable tries again.
    if (bus == nullptr || _isListening) {
        return;
    }
    bus->AddListener(GainGamerRoadLevelExpEvent, this);
    _isListening = true;
}

void GamerRoadLevelManager::OnDisable() {
    EventManager* const bus = EventManager::Instance();
    if (!_isListening) {
        return;
    }
    // Cleared even when the bus is already gone, so the next enable registers afresh.
    _isListening = false;
    if (bus != nullptr && bus->HasEvent(GainGamerRoadLevelExpEvent)) {
        bus->RemoveListener(GainGamerRoadLevelExpEvent, this);
    }
}

// Settles the stars that never landed: of an award of 5 with 2 landed, 3 are added here in one
// step. At the last level they are dropped, just as OnStarArrived drops them.
void GamerRoadLevelManager::OnDestroy() {
    // Stars earned but not landed count now; the next creation levels up with them.
    if (_pendingStars > 0 && PlayerData() != nullptr && !IsMaxLevel()) {
        set_GamerCoinCount(GamerCoinCount() + _pendingStars);
    }
    _pendingStars = 0;
    _fillTween.Kill();
    LevelManager::OnDestroy();
}

// The returned pointer does not keep the save system alive, since the lock ends with this call.
// Callers fetch it anew each time and must not store it.
SavedData* GamerRoadLevelManager::PlayerData() const {
    const std::shared_ptr<SaveSystem> saves = _saveSystem.lock();
    return saves != nullptr ? saves->PlayerData() : nullptr;
}

int32_t GamerRoadLevelManager::Level() const {
    SavedData* const player = PlayerData();
    return player != nullptr ? player->GetInt(GamerRoadLevelKey, 0) : 0;
}

// Without a player document the write is dropped and Level stays 0; LevelUp below relies on this
// when it compares the level before and after.
void GamerRoadLevelManager::set_Level(int32_t value) {
    if (SavedData* const player = PlayerData()) {
        player->SetData(GamerRoadLevelKey, SaveValue(value));
    }
}

int32_t GamerRoadLevelManager::GamerCoinCount() const {
    SavedData* const player = PlayerData();
    return player != nullptr ? player->GetInt(GamerRoadCoinCountKey, 0) : 0;
}

void GamerRoadLevelManager::set_GamerCoinCount(int32_t value) {
    if (SavedData* const player = PlayerData()) {
        player->SetData(GamerRoadCoinCountKey, SaveValue(value));
    }
}

void GamerRoadLevelManager::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != GainGamerRoadLevelExpEvent) {
        return;
    }
    // The pointer form of any_cast gives null for another payload type instead of throwing. The
    // type must match exactly, so a sender has to wrap a std::shared_ptr<GamerRoadExp>; the second
    // test covers an empty one.
    const auto* const exp = std::any_cast<std::shared_ptr<GamerRoadExp>>(&eventData);
    if (exp == nullptr || *exp == nullptr) {
        Engine::Debug::LogError("GamerRoadLevelManager: \"GainGamerRoadLevelExp\" carries no GamerRoadExp; "
                                "the stars are ignored.");
        return;
    }
    IncreaseStar(*exp).Forget();
}

// An award raised while the button is missing or hidden is dropped, not queued for later.
void GamerRoadLevelManager::RaiseGainExp(int32_t amount, const glm::vec3& position) {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::GameObject* const  button = assets != nullptr ? assets->gamerRoadButton.Get() : nullptr;
    EventManager* const              bus = EventManager::Instance();
    if (button == nullptr || !button->activeInHierarchy() || bus == nullptr) {
        return;
    }
    bus->TriggerEvent(GainGamerRoadLevelExpEvent, std::make_shared<GamerRoadExp>(amount, position));
}

// The payload is taken by value so that the coroutine shares ownership of it across its waits,
// after the event call has returned.
Engine::Task<void> GamerRoadLevelManager::IncreaseStar(std::shared_ptr<GamerRoadExp> exp) {
    if (IsMaxLevel()) {
        co_return;
    }
    // A negative amount becomes 0, so it can neither lower _pendingStars nor start a launch.
    const int32_t amount = exp->GamerRoadTokenAmount > 0 ? exp->GamerRoadTokenAmount : 0;
    // The whole award is booked before the first wait, so OnDestroy can settle it even if no icon
    // has started yet. With an award of 3 the launches come at about 400, 450 and 500 ms.
    _pendingStars += amount;
    try {
        co_await Engine::Owned(this, Engine::Delay(LaunchDelayMs, destroyCancellationToken()));
        for (int32_t i = 0; i < amount; ++i) {
            if (!LaunchStar()) {
                OnStarArrived();  // nothing to fly: the star lands at once
            }
            co_await Engine::Owned(this, Engine::Delay(StarGapMs, destroyCancellationToken()));
        }
    } catch (const Engine::OperationCanceledException&) {
        // The map is left: the stars not landed yet are counted as the component goes.
        co_return;
    }
    // Reached one gap after the last launch, not after the last landing; icons still flying are in
    // _pendingStars and not yet in the saved total.
    Engine::PlayerPrefs::Save();
    // The locked pointer lives in the coroutine until Save finishes, so the save system cannot go
    // away during the wait.
    if (const std::shared_ptr<SaveSystem> saves = _saveSystem.lock()) {
        co_await saves->Save(std::nullopt);
    }
}

bool GamerRoadLevelManager::LaunchStar() {
    General::GameAssets* const      assets = Assets();
    const Engine::GameObject* const iconTemplate =
        assets != nullptr ? assets->bigIconTemplate.Get() : nullptr;
    Engine::Transform* const       parent = assets != nullptr ? assets->imageTempParent.Get() : nullptr;
    const Engine::Transform* const target = assets != nullptr ? assets->gamerRoadResource.Get() : nullptr;
    if (iconTemplate == nullptr || parent == nullptr || target == nullptr) {
        // Logged once per component, as this path would otherwise repeat the warning for each
        // star.
        if (!_missingFlightLogged) {
            _missingFlightLogged = true;
            Engine::Debug::LogWarning("GamerRoadLevelManager: GameAssets needs bigIconTemplate, "
                                      "imageTempParent and gamerRoadResource "
                                      "for the stars' flight; the stars land without it.");
        }
        return false;
    }
    Engine::GameObject* const copy = Engine::Instantiate(iconTemplate, parent, false);
    copy->SetActive(true);
    Engine::Image* const image = copy->GetComponent<Engine::Image>();
    // A template without an Image cannot fly, so the copy is removed at once and the caller lands
    // the star itself.
    if (image == nullptr) {
        Engine::Destroy(copy);
        return false;
    }
    // The flight ends later, when the component or the icon may be gone, so the callback holds
    // checked references instead of raw pointers. They are tested separately: the icon is still
    // removed when the manager no longer exists.
    const Engine::Ref<GamerRoadLevelManager> self(this);
    const Engine::Ref<Engine::GameObject>    star(copy);
    Extensions::Animations::CreateImage(image, gamerRoadTokenSprite, target->position(), [self, star]() {
        if (GamerRoadLevelManager* const live = self.Get()) {
            live->OnStarArrived();
        }
        if (Engine::GameObject* const landed = star.Get()) {
            Engine::Destroy(landed);
        }
    });
    return true;
}

void GamerRoadLevelManager::OnStarArrived() {
    // Lowered before the level test, so a star that arrives at the last level leaves the pending
    // count although it adds nothing to the total.
    if (_pendingStars > 0) {
        --_pendingStars;
    }
    if (IsMaxLevel()) {
        return;
    }
    set_GamerCoinCount(GamerCoinCount() + 1);
    CheckLevelProgress();
    // LevelUp redraws by itself, but a star that crosses no threshold still has to move the bar.
    UpdateUI();
}

// The achievement is reported only if the stored level really changed. CheckLevelProgress calls
// this once per level, so a total that passes two thresholds reports 1 twice.
void GamerRoadLevelManager::LevelUp() {
    const int32_t before = Level();
    LevelManager::LevelUp();
    if (Level() == before) {
        return;
    }
    if (Managers::AchievementManager* const bridge = Managers::AchievementManager::Instance()) {
        bridge->NotifyAchievementProgression(AchievementProgressionType::GamerRoadLevel, 1);
    }
}

void GamerRoadLevelManager::UpdateUI() {
    const int32_t shown = Level() + 1;
    if (Engine::TextLabel* const text = gamerRoadButtonLevelText.Get()) {
        // Two digits need a smaller size limit: stored level 8 shows 9 at up to 72, stored level 9
        // shows 10 at up to 45.
        text->set_fontSizeMax(shown > 9 ? 45.0f : 72.0f);
        text->set_text(std::to_string(shown));
    }
    // Stars can land about 50 ms apart while a fill takes 0.25 s, so the previous tween is often
    // still running and would compete for the same image.
    _fillTween.Kill();
    if (Engine::Image* const fill = gamerRoadFilledButton.Get()) {
        _fillTween = Tweening::DOFillAmount(fill, GetLevelProgression(), ButtonFillSeconds);
    }
    LevelManager::UpdateUI();
}

}  // namespace QuorVella
