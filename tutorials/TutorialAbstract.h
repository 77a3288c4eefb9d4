#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace Engine {
class Sprite;
class Transform;
}  // namespace Engine

namespace QuorVella {
class NavigationItem;
}  // namespace QuorVella

namespace Quorvella::Managers {
class TutorialSystem;
}  // namespace Quorvella::Managers

namespace Quorvella::Tutorial {

// The scene side of one gameplay tutorial. When created it registers itself with the tutorial
// system (or, when its tutorial is already done, destroys its own object), then learns its target
// from "SetTargetTutorial" ({tutorial id, target Transform*} as a std::vector<std::any>). When the
// system makes it active it hangs the shared pointer on the target and raises a HUD navigation
// alert towards it; the owner of the step completes it, after which it stops listening and its
// object goes 500 ms later.
//
// The 750 ms wait after a target is announced and the 500 ms wait after completion end silently
// with the element. A destroyed element leaves the bus, the day signal and the system's table, so
// nothing of an unloaded map is called again.
class TutorialAbstract : public Engine::Behaviour, public QuorVella::IEventListener {
public:
    static constexpr const char*  SetTargetTutorialEvent = "SetTargetTutorial";
    static constexpr const char*  TutorialCompletedEvent = "TutorialCompleted";
    static constexpr int64_t      TargetWaitMs = 750;
    static constexpr int64_t      CompletionWaitMs = 500;
    static inline const glm::vec3 PointerDefaultScale{1.5f, 1.5f, 1.5f};

    // What a target handler does once its target is known.
    enum class TargetVariant {
        General,     // hides a target that is not shown; re-checks when nothing is active
        Navigation,  // also raises the navigation alert after the re-check
        Plain,       // only re-checks when nothing is active
    };

    ~TutorialAbstract() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) final;

    virtual std::string TutorialId() const = 0;

    // The creation step: registers the element, or destroys it when its tutorial is done.
    void Awake() override;
    void OnDestroy() override;

    // Called by the system when it makes this element active.
    virtual void ShowTutorial(Engine::GameObject* pointer);
    // Hangs the pointer on the anchor (which is shown too) at the default scale.
    virtual void SetPointer(Engine::Transform* pointer);
    // Records the step, when this element is the active one and its tutorial is not done yet:
    // withdraws the alert, tells the system, stops listening and destroys the object 500 ms later.
    // Everything but the destruction happens before the call returns.
    virtual void                            CompleteTutorial();
    virtual bool                            ShouldSetNavigationItem();
    virtual std::shared_ptr<Engine::Sprite> GetNavigationSprite();
    // Started for every "SetTargetTutorial"; the base runs the general variant.
    virtual Engine::Task<void> SetTargetTutorialHandler(std::any eventData);
    virtual void               OnTutorialEvent(std::string_view eventType, const std::any& eventData);

    void SetAndShowNavigationItem(std::shared_ptr<Engine::Sprite> navigationSprite);
    void CancelNavigationItem();
    // Withdraws what this element shows: the system cancels it so.
    void CancelTutorial();
    void SendTutorialCompletedEvent();
    void SendStepCompletedEvent(const std::string& stepId);

    Engine::Transform* PointerParent() const { return _pointerParent.Get(); }
    bool               HasNavigationItem() const { return _navigationItem != nullptr; }
    bool               IsListening() const { return _listening; }
    // The system every element shares, or nullptr when no coordinator built one.
    static Managers::TutorialSystem* System();

protected:
    // The handler of one of the three variants; the overrides of SetTargetTutorialHandler pick one.
    Engine::Task<void> RunTargetHandler(std::any eventData, TargetVariant variant);
    bool               IsActiveTutorial() const;
    // The day-start signal, left when the element is destroyed (for steps that hear the day).
    void ListenToDayStart(std::function<void()> onDayStart);

private:
    void StopListening();
    // Waits 500 ms and destroys the object, unless it went first.
    Engine::Task<void> DestroyAfterCompletion();

    Engine::Ref<Engine::Transform>             _pointerParent;   // the anchor the pointer hangs from
    std::shared_ptr<QuorVella::NavigationItem> _navigationItem;  // the alert raised, or none
    bool                                       _listening = false;
    bool                                       _registered = false;
    Engine::SignalToken                        _dayStartToken;
    bool                                       _hearsDayStart = false;
};

}  // namespace Quorvella::Tutorial
