/*
 * Turns alert and cancel events into one HUD arrow that shows a single request at a time. Requests
 * wait in per-key lists and stay there while shown; one leaves when it is cancelled or when a
 * selection pass finds its target gone. Two coroutines share the state: one turns, opens and
 * shrinks the arrow frame by frame, the other closes it and picks the next request.
 * _isNavigationProcessing admits one switch at a time, while _isClosing keeps the per-frame
 * routine from reopening an arrow that is being closed.
 */
#include "shop/NavigationController.h"

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/TransformShortcuts.h"
#include "shop/NavigationItem.h"
#include "shop/ShopRunCounters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(NavigationController);

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

// Both bounds matter: callers cast the key to size_t to index the lists, and -1 would become a
// huge index.
bool IsKnownKey(int32_t key) {
    return key >= 0 && key < NavigationController::KeyCount;
}

}  // namespace

void NavigationController::Reflect(Engine::Fields& fields) {
    fields.Field("backgroundTransform", backgroundTransform);
    fields.Field("navigation", navigation);
    fields.Field("background", background);
    fields.Field("icon", icon);
    fields.Field("backgroundColors", backgroundColors);
}

void NavigationController::OnEnable() {
    // The flag keeps a repeated enable from registering twice. With no bus it stays false, so a
    // later enable tries again.
    if (EventManager* const bus = EventManager::Instance(); bus != nullptr && !_listening) {
        bus->AddListener(NavigationAlertEvent, this);
        bus->AddListener(CancelNavigationAlertEvent, this);
        _listening = true;
    }
}

void NavigationController::OnDisable() {
    EventManager* const bus = EventManager::Instance();
    if (_listening && bus != nullptr) {
        for (const char* event : {NavigationAlertEvent, CancelNavigationAlertEvent}) {
            if (bus->HasEvent(event)) {
                bus->RemoveListener(event, this);
            }
        }
    }
    // Cleared even when the bus is already gone, so that the next enable registers afresh.
    _listening = false;
}

void NavigationController::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == NavigationAlertEvent) {
        // any_cast matches the exact type: a raw pointer or a shared_ptr to const yields null here
        // and is ignored with the warning.
        const Item* const item = std::any_cast<Item>(&eventData);
        if (item == nullptr || *item == nullptr) {
            Engine::Debug::LogWarning(
                "NavigationController: \"NavigationAlert\" carries no NavigationItem; ignored.");
            return;
        }
        SetNewNavigationItem(*item);
    } else if (eventType == CancelNavigationAlertEvent) {
        OnCancelNavigationAlert(eventData);
    }
}

void NavigationController::SetNewNavigationItem(const Item& item) {
    if (!IsKnownKey(item->itemKey)) {
        Engine::Debug::LogWarning("NavigationController: a navigation request with key " +
                                  std::to_string(item->itemKey) + " is refused; the keys are 0 and 1.");
        return;
    }
    _navigationDictionary[static_cast<size_t>(item->itemKey)].push_back(item);
    CheckActiveNavigation(item);
}

// The item must already be in its list, since a pre-empting request is not shown from here: the
// switch finds it there when the close ends.
void NavigationController::CheckActiveNavigation(const Item& item) {
    if (_activeNavigationIndex == -1) {
        _activeNavigationIndex = item->itemKey;
        SetActiveNavigation();
        SetNavigationTarget(item);
    } else if (item->itemKey < _activeNavigationIndex) {
        // With key 1 shown, a key 0 request sets the index to 0 and starts the 0.5 s close. A
        // second key 0 request during that close is not smaller than 0, so it just waits in its
        // list.
        _activeNavigationIndex = item->itemKey;
        StartSwitch(PreemptCloseTime);
    }
}

bool NavigationController::IsTargetActive(const NavigationItem& item) {
    const Engine::Transform* const target = item.navItemTransform.Get();
    return target != nullptr && target->gameObject()->activeInHierarchy();
}

void NavigationController::StartMostImportantNavigation() {
    for (int32_t key = 0; key < KeyCount; ++key) {
        std::vector<Item>& items = _navigationDictionary[static_cast<size_t>(key)];
        while (!items.empty()) {
            const Item first = items.front();
            if (IsTargetActive(*first)) {
                _activeNavigationIndex = key;
                SetActiveNavigation();
                SetNavigationTarget(first);
                return;
            }
            // Dropped for good: if the target is shown again later, it needs a new alert to get
            // the arrow.
            items.erase(items.begin());
        }
    }
    _activeNavigationIndex = -1;
}

void NavigationController::SetActiveNavigation() {
    if (Engine::GameObject* const arrow = navigation.Get()) {
        arrow->SetActive(true);
    }
    // A turning routine left from the previous target would see the arrow shown again and keep
    // going beside the new one.
    if (_rotation.IsRunning()) {
        StopCoroutine(_rotation);
    }
    // Callers set the new target just after this. The routine waits a frame before it first reads
    // _target, so it does not act on the old one.
    _rotation = StartCoroutine(SetRotationBackground());
}

void NavigationController::SetNavigationTarget(const Item& item) {
    _target = item->navItemTransform;
    if (Engine::Image* const picture = icon.Get()) {
        picture->set_sprite(item->navItemIcon);
    }
    const size_t colour = static_cast<size_t>(item->bgColor);
    if (Engine::Image* const back = background.Get()) {
        // The cast to size_t lets this one test cover negative values too, which turn into huge
        // indices.
        if (colour < backgroundColors.size()) {
            back->set_sprite(backgroundColors[colour]);
        } else {
            Engine::Debug::LogWarning("NavigationController: no background sprite for colour " +
                                      std::to_string(colour) + "; the background is left as it was.");
        }
    }
    if (const Engine::Transform* const target = _target.Get()) {
        ShopRunCounters::Current().navigationTargets.push_back(target->gameObject()->name());
    }
}

// Called every frame by the turning routine, so _isOpen makes it act on changes only; otherwise
// each frame would kill the running tween and start it again.
void NavigationController::SetActiveness(bool active) {
    if (_isOpen && !active && !_isClosing) {
        _isOpen = false;
        ActivenessAnimation(0.0f, ShrinkTime, Tweening::Ease::InBack).Forget();
    } else if (active && !_isOpen && !_isClosing) {
        _isOpen = true;
        ActivenessAnimation(1.0f, OpenTime, Tweening::Ease::OutBack).Forget();
    }
}

Engine::Task<void> NavigationController::ActivenessAnimation(float value, float time, Tweening::Ease ease) {
    const std::array<Engine::Image*, 2> parts = {background.Get(), icon.Get()};
    for (size_t i = 0; i < parts.size(); ++i) {
        // The newer animation wins: a shrink started while the open still plays takes over.
        _scaleTweens[i].Kill();
        _scaleTweens[i] = nullptr;
        if (parts[i] != nullptr) {
            _scaleTweens[i] = Tweening::DOScale(parts[i]->transform(), value, time).SetEase(ease);
        }
    }
    // Milliseconds, cut to a whole number: 0.6 s gives 600.
    const auto waitMs = static_cast<int64_t>(time * 1000.0f);
    co_await Engine::Owned(this, Engine::Delay(waitMs, destroyCancellationToken()));
    // Covers a player who came near while the arrow was opening. The distance is measured after
    // the wait, so an older shrink that ends once the player has left again changes nothing.
    if (GetTargetDistance() < NAVIGATION_DEACTIVE_DISTANCE) {
        ScaleParts(0.0f);
    }
}

void NavigationController::ScaleParts(float value) {
    for (size_t i = 0; i < _scaleTweens.size(); ++i) {
        // A tween left running could write its own scale over the one set below.
        _scaleTweens[i].Kill();
        _scaleTweens[i] = nullptr;
    }
    for (const Engine::Ref<Engine::Image>* const part : {&background, &icon}) {
        if (Engine::Image* const image = part->Get()) {
            image->transform()->set_localScale(glm::vec3(value));
        }
    }
}

void NavigationController::StartSwitch(float waitTime) {
    // A call during a switch can be ignored without losing a request: the running switch chooses
    // from the lists only when its close ends.
    if (!_isNavigationProcessing) {
        StartCoroutine(SetCloseNavigation(waitTime));
    }
}

Engine::Routine NavigationController::SetCloseNavigation(float waitTime) {
    if (_isNavigationProcessing) {
        co_return;
    }
    _isNavigationProcessing = true;
    _isClosing = true;
    // Marked closed already, so that the turning routine finds a closed arrow after the switch and
    // plays the opening for the next target.
    _isOpen = false;
    // Not awaited: the routine times the close itself on the next line, with the same duration.
    ActivenessAnimation(0.0f, waitTime, Tweening::Ease::InBack).Forget();
    co_await Engine::WaitForSeconds(waitTime);

    if (Engine::GameObject* const arrow = navigation.Get()) {
        arrow->SetActive(false);
    }
    _isClosing = false;
    StartMostImportantNavigation();
    // Must be cleared before the queue is served, because StartSwitch does nothing while it is
    // set. One cancellation is taken per switch: with two queued, the first starts another switch,
    // and the end of that one takes the second.
    _isNavigationProcessing = false;
    if (!_eventQueue.empty()) {
        const Item cancelled = _eventQueue.front();
        _eventQueue.pop_front();
        ProcessCancelNavigation(cancelled);
    }
}

void NavigationController::OnCancelNavigationAlert(const std::any& payload) {
    const Item* const item = std::any_cast<Item>(&payload);
    if (item == nullptr || *item == nullptr) {
        Engine::Debug::LogWarning(
            "NavigationController: \"CancelNavigationAlert\" carries no NavigationItem; ignored.");
        return;
    }
    if (_isNavigationProcessing) {
        _eventQueue.push_back(*item);
    } else {
        ProcessCancelNavigation(*item);
    }
}

void NavigationController::ProcessCancelNavigation(const Item& item) {
    if (IsKnownKey(item->itemKey)) {
        std::vector<Item>& items = _navigationDictionary[static_cast<size_t>(item->itemKey)];
        // Compares pointers, so an equal request in another object is not found.
        const auto         found = std::find(items.begin(), items.end(), item);
        if (found != items.end()) {
            items.erase(found);
        }
    }
    // Runs even when the item was not listed or was only waiting. The arrow then closes at once
    // and the best request, perhaps the same one, is shown anew.
    StartSwitch(0.0f);
}

Engine::Routine NavigationController::SetRotationBackground() {
    // Looked up once per routine. If the player is still missing, the distance stays infinite and
    // the angle 0 until the next routine tries again.
    if (_playerTransform.Get() == nullptr) {
        SetPlayerTransform();
    }
    while (true) {
        co_await Engine::WaitForNextFrame();
        const Engine::GameObject* const arrow = navigation.Get();
        if (arrow == nullptr || !arrow->activeSelf()) {
            co_return;
        }
        const Engine::Transform* const target = _target.Get();
        const bool targetActive = target != nullptr && target->gameObject()->activeInHierarchy();
        // During a close the arrow keeps turning even if its target has been hidden, and
        // SetActiveness does nothing, so the closing tween is left alone.
        if (targetActive || _isClosing) {
            if (target == nullptr) {
                continue;  // destroyed during the close, which picks the next request when it ends
            }
            if (GetTargetDistance() < NAVIGATION_DEACTIVE_DISTANCE) {
                SetActiveness(false);
            } else {
                SetActiveness(true);
                if (Engine::Transform* const rotating = backgroundTransform.Get()) {
                    rotating->set_localEulerAngles(glm::vec3(0.0f, 0.0f, GetAngle()));
                }
            }
        } else {
            // The target is gone. The switch sets _isClosing, so the following frames take the
            // branch above until the next request is chosen.
            StartSwitch(0.0f);
        }
    }
}

float NavigationController::GetTargetDistance() const {
    const Engine::Transform* const target = _target.Get();
    const Engine::Transform* const player = _playerTransform.Get();
    if (target == nullptr || player == nullptr) {
        return std::numeric_limits<float>::infinity();
    }
    const glm::vec3 t = target->position();
    const glm::vec3 p = player->position();
    // Height is left out: a player at (0, 0, 0) and a target at (1, 7, 2) are about 2.24 apart,
    // under the limit of 3, so the arrow shrinks.
    return std::sqrt((t.x - p.x) * (t.x - p.x) + (t.z - p.z) * (t.z - p.z));
}

float NavigationController::GetAngle() const {
    const Engine::Transform* const target = _target.Get();
    const Engine::Transform* const player = _playerTransform.Get();
    if (target == nullptr || player == nullptr) {
        return 0.0f;
    }
    const glm::vec3 t = target->position();
    const glm::vec3 p = player->position();
    const glm::vec3 d(t.x - (p.x - OriginOffsetX), 0.0f, t.z - p.z);
    // Zero when the target lies exactly on the origin; the angle is then 0 instead of a division
    // by zero. The clamp keeps rounding from pushing the ratio past 1, where acos returns NaN.
    const float     length = glm::length(d);
    // The arrow's forward axis on a screen-space HUD is world +z.
    const float a =
        length > 0.0f ? std::acos(std::clamp(d.z / length, -1.0f, 1.0f)) * kRadiansToDegrees : 0.0f;
    // acos covers only 0 to 180, so the sign of x picks the side. With the player at (0, 0, 0) and
    // the target at (0.25, 0, 1), d is (1, 0, 1), a is 45 and the result 315.
    return d.x > 0.0f ? 360.0f - a : a;
}

void NavigationController::SetPlayerTransform() {
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        _playerTransform = host->PlayerTransform;
    }
}

Engine::Transform* NavigationController::Target() const {
    return _target.Get();
}

size_t NavigationController::WaitingCount(int32_t key) const {
    // The shown request stays in its list, so it is counted too.
    return IsKnownKey(key) ? _navigationDictionary[static_cast<size_t>(key)].size() : 0;
}

}  // namespace QuorVella
