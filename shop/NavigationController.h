#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace Engine

namespace QuorVella {

class NavigationItem;

// The HUD arrow that points the player at the most important target that wants him: requests
// come as "NavigationAlert" with a std::shared_ptr<NavigationItem> and go as
// "CancelNavigationAlert" with the same pointer. Key 0 outranks key 1; within a key, requests are
// served in the order they came. One target is shown at a time, with its icon on the background
// of its colour; the arrow turns every frame towards the target as seen from above and shrinks
// away while the player stands within NAVIGATION_DEACTIVE_DISTANCE of it.
//
// Changing the target is a switch: the arrow closes (at once, or over 0.5 s when a more important
// request pre-empts the shown one), then the best remaining request whose target is active is
// shown. Cancellations that arrive during a switch wait for it to end and are applied in order.
// A target that is hidden or destroyed counts as gone: the arrow switches to the next request and
// the gone one is dropped.
//
// It hears the bus only while enabled; requests raised while it is disabled are lost.
class NavigationController final : public Engine::Behaviour, public IEventListener {
    ENGINE_COMPONENT("NavigationController")

public:
    static constexpr const char* NavigationAlertEvent = "NavigationAlert";
    static constexpr const char* CancelNavigationAlertEvent = "CancelNavigationAlert";
    static constexpr float       NAVIGATION_DEACTIVE_DISTANCE = 3.0f;  // units, in the horizontal plane
    static constexpr float       OriginOffsetX =
        0.75f;  // the arrow's origin lies this far along -x from the player
    static constexpr float   PreemptCloseTime = 0.5f;  // seconds, a more important request's close
    static constexpr float   OpenTime = 0.6f;          // seconds
    static constexpr float   ShrinkTime = 0.4f;        // seconds, near the target
    static constexpr int32_t KeyCount = 2;             // the keys are 0 and 1

    using Item = std::shared_ptr<NavigationItem>;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // A new request: kept in its key's list; shown at once when nothing is, pre-empting the shown
    // target when its key is smaller, else waiting. A key other than 0 or 1 is refused with a
    // warning.
    void SetNewNavigationItem(const Item& item);
    void CheckActiveNavigation(const Item& item);
    // Shows the first request, key 0 before key 1, whose target is active, dropping the gone ones
    // it meets; hides the arrow (index -1) when none is left.
    void StartMostImportantNavigation();
    // Shows the arrow and starts its per-frame turning.
    void SetActiveNavigation();
    void SetNavigationTarget(const Item& item);
    // Opens the arrow when it is closed and `active`, shrinks it when it is open and not; nothing
    // while a switch closes it.
    void SetActiveness(bool active);
    // Scales the background and the icon to `value` over `time`; once the time is out, sets them
    // to 0 at once when the player is near the target. Ends with the controller.
    Engine::Task<void> ActivenessAnimation(float value, float time, Tweening::Ease ease);
    // A switch: closes over `waitTime` seconds of game time, hides the arrow, shows the best
    // request left, then applies the oldest queued cancellation. Nothing when a switch runs.
    Engine::Routine SetCloseNavigation(float waitTime);
    void            OnCancelNavigationAlert(const std::any& payload);
    // Drops `item` (the same object) from its list and starts a switch with an immediate close.
    void ProcessCancelNavigation(const Item& item);
    // The per-frame turning and hiding, while the arrow is shown.
    Engine::Routine SetRotationBackground();
    // Degrees about the screen axis: 0 for a target along +z from the origin, 270 along +x, 90
    // along -x, 180 along -z. Heights are ignored.
    float GetAngle() const;
    // The distance from the player to the target in the horizontal plane; infinite when either is
    // missing, so the arrow stays open.
    float GetTargetDistance() const;
    void  SetPlayerTransform();

    Engine::Ref<Engine::Transform>               backgroundTransform;  // the rotating part
    Engine::Ref<Engine::GameObject>              navigation;           // the whole arrow
    Engine::Ref<Engine::Image>                   background;
    Engine::Ref<Engine::Image>                   icon;
    std::vector<std::shared_ptr<Engine::Sprite>> backgroundColors;  // indexed by NavigationBackground

    // For tests and the report.
    int32_t            ActiveNavigationIndex() const { return _activeNavigationIndex; }
    Engine::Transform* Target() const;
    bool               IsOpen() const { return _isOpen; }
    bool               IsClosing() const { return _isClosing; }
    bool               IsNavigationProcessing() const { return _isNavigationProcessing; }
    size_t             WaitingCount(int32_t key) const;

private:
    static bool IsTargetActive(const NavigationItem& item);
    void        StartSwitch(float waitTime);
    void        ScaleParts(float value);

    // The requests per key, in arrival order; a steady frame touches none of them.
    std::array<std::vector<Item>, KeyCount> _navigationDictionary;
    std::deque<Item>                        _eventQueue;  // cancellations heard during a switch
    Engine::Ref<Engine::Transform>          _playerTransform;
    Engine::Ref<Engine::Transform>          _target;
    int32_t                                 _activeNavigationIndex = -1;
    bool                                    _isClosing = false;
    bool                                    _isOpen = false;
    bool                                    _isNavigationProcessing = false;
    bool                                    _listening = false;
    Engine::Coroutine                       _rotation;     // the running turning routine
    std::array<Tweening::Tween, 2>          _scaleTweens;  // background's and icon's
};

}  // namespace QuorVella
