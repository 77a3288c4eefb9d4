/*
 * Carries a tutorial element from creation to removal. Awake puts it on the event bus and into the
 * shared system's table; a target event then sets the anchor and, after a wait, has the system
 * check again which tutorial to show. ShowTutorial places the pointer and the alert, and
 * CompleteTutorial takes the element out again. The flags for listening, registration and the day
 * signal record what is still to be undone, so OnDestroy works after a completion as well as
 * without one. Delays run under Engine::Owned, which ends them with the element.
 */
#include "tutorials/TutorialAbstract.h"

#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Sprite.h"
#include "progression/DayNightCycle.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/NavigationBackground.h"
#include "shop/NavigationController.h"
#include "shop/NavigationItem.h"
#include "tutorials/TutorialSystem.h"

#include <utility>
#include <vector>

namespace Quorvella::Tutorial {

namespace {

// The one system every element shares, fetched by the first element that needs it (and again
// when the coordinator that built it is gone).
std::weak_ptr<Managers::TutorialSystem>& SharedSystem() {
    // Held weakly, so the elements never keep a system alive after its owner has let it go.
    static std::weak_ptr<Managers::TutorialSystem> system;
    return system;
}

void Raise(std::string_view eventType, const std::any& payload) {
    // Without a bus the event is dropped silently.
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(eventType, payload);
    }
}

}  // namespace

TutorialAbstract::~TutorialAbstract() = default;

Managers::TutorialSystem* TutorialAbstract::System() {
    std::shared_ptr<Managers::TutorialSystem> system = SharedSystem().lock();
    if (system == nullptr) {
        system = Managers::TutorialSystem::Find();
        SharedSystem() = system;
    }
    // The caller gets a borrowed pointer, since the local shared_ptr ends here. Ask for it again
    // after a wait instead of keeping it. A failed search is not remembered, so the next call
    // searches again.
    return system.get();
}

// ---- creation and destruction ----

void TutorialAbstract::Awake() {
    Managers::TutorialSystem* const system = System();
    if (system == nullptr) {
        Engine::Debug::LogWarningFormat("{0}: no tutorial system is running; the tutorial stays idle.",
                                        TutorialId());
        return;
    }
    // Checked before anything is registered, so a finished tutorial's object goes with nothing to
    // undo.
    if (system->IsTutorialCompleted(TutorialId())) {
        Engine::Destroy(gameObject());
        return;
    }
    // Without a bus the element is still registered with the system, but it hears of no target.
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(SetTargetTutorialEvent, this);
        _listening = true;
    }
    system->AddTutorialElement(this);
    _registered = true;
}

void TutorialAbstract::OnDestroy() {
    // After CompleteTutorial both the listening and the registered flag are already false, which
    // leaves only the day signal to drop here.
    StopListening();
    if (_hearsDayStart) {
        QuorVella::DayNightCycle::OnDayStart.Unsubscribe(_dayStartToken);
        _hearsDayStart = false;
    }
    if (_registered) {
        if (Managers::TutorialSystem* const system = System()) {
            system->RemoveTutorialElement(this);
        }
        _registered = false;
    }
}

void TutorialAbstract::StopListening() {
    if (!_listening) {
        return;
    }
    // Cleared before the removal, so the flag is right even when RemoveListener throws.
    _listening = false;
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        try {
            bus->RemoveListener(SetTargetTutorialEvent, this);
        } catch (const QuorVella::NotExistEventException&) {
            // A bus that replaced the one this element registered with has no list for it.
        }
    }
}

void TutorialAbstract::ListenToDayStart(std::function<void()> onDayStart) {
    // There is room for one token only. A second call therefore replaces the first subscription,
    // which could otherwise no longer be removed on destruction.
    if (_hearsDayStart) {
        QuorVella::DayNightCycle::OnDayStart.Unsubscribe(_dayStartToken);
    }
    _dayStartToken = QuorVella::DayNightCycle::OnDayStart.Subscribe(std::move(onDayStart));
    _hearsDayStart = true;
}

// ---- events ----

void TutorialAbstract::OnEvent(std::string_view eventType, const std::any& eventData) {
    OnTutorialEvent(eventType, eventData);
}

void TutorialAbstract::OnTutorialEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == SetTargetTutorialEvent) {
        // The handler runs on after this call returns. It takes the payload by value, so its
        // coroutine keeps its own copy for use after the first wait.
        SetTargetTutorialHandler(eventData).Forget();
    }
}

Engine::Task<void> TutorialAbstract::SetTargetTutorialHandler(std::any eventData) {
    co_await RunTargetHandler(std::move(eventData), TargetVariant::General);
}

Engine::Task<void> TutorialAbstract::RunTargetHandler(std::any eventData, TargetVariant variant) {
    // 1-2. Only a payload for this tutorial counts; a target of another type clears the anchor.
    const auto* const items = std::any_cast<std::vector<std::any>>(&eventData);
    if (items == nullptr || items->size() < 2) {
        co_return;
    }
    // any_cast matches the exact type, so an id sent as a string literal (const char*) is ignored
    // like one for another tutorial.
    const auto* const id = std::any_cast<std::string>(&(*items)[0]);
    if (id == nullptr || *id != TutorialId()) {
        co_return;
    }
    Engine::Transform* const* const target = std::any_cast<Engine::Transform*>(&(*items)[1]);
    _pointerParent.Reset(target != nullptr ? *target : nullptr);

    try {
        // 3. The target is given time to settle; the element may go with its scene meanwhile.
        if (_pointerParent != nullptr) {
            co_await Engine::Owned(this, Engine::Delay(TargetWaitMs));
            Managers::TutorialSystem* const system = System();
            if (system == nullptr) {
                co_return;
            }
            if (IsActiveTutorial()) {
                if (variant != TargetVariant::Plain) {
                    // The first showing came before the anchor was known: place the pointer now.
                    co_await Engine::Owned(this, system->CheckAllUncompletedTutorials());
                }
            } else if (variant == TargetVariant::General) {
                // A target waits hidden until its tutorial is shown; SetPointer shows it again.
                if (Engine::Transform* const anchor = _pointerParent.Get()) {
                    anchor->gameObject()->SetActive(false);
                }
            }
        }
        // 4. The final step.
        Managers::TutorialSystem* const system = System();
        if (system == nullptr) {
            co_return;
        }
        if (variant == TargetVariant::Navigation) {
            // This re-check is awaited, unlike the one in the other branch: it may make this
            // element the active one, and SetAndShowNavigationItem refuses an element that is not
            // active.
            if (system->ActiveTutorial() == nullptr) {
                co_await Engine::Owned(this, system->CheckAllUncompletedTutorials());
            }
            // If the re-check already led to an alert through ShowTutorial, this call changes
            // nothing, because one alert is held at a time.
            SetAndShowNavigationItem(GetNavigationSprite());
        } else if (system->ActiveTutorial() == nullptr) {
            system->CheckAllUncompletedTutorials().Forget();
        }
    } catch (const Engine::OperationCanceledException&) {
        // The element went with its scene during a wait: nothing is left to do.
    } catch (const std::exception& error) {
        // The handler is started with Forget, so no caller is there to receive an exception; it is
        // logged here instead.
        Engine::Debug::LogErrorFormat("{0}: placing the tutorial target failed: {1}", TutorialId(),
                                      error.what());
    }
}

// ---- showing ----

bool TutorialAbstract::IsActiveTutorial() const {
    const Managers::TutorialSystem* const system = System();
    // Compares the object, not the id: a second element with the same tutorial id does not count
    // as active.
    return system != nullptr && system->ActiveTutorial() == this;
}

// May come before the anchor is known. Then neither pointer nor alert is placed, and the target
// handler makes up for it later.
void TutorialAbstract::ShowTutorial(Engine::GameObject* pointer) {
    SetPointer(pointer != nullptr ? pointer->transform() : nullptr);
    if (ShouldSetNavigationItem()) {
        SetAndShowNavigationItem(GetNavigationSprite());
    }
}

void TutorialAbstract::SetPointer(Engine::Transform* pointer) {
    Engine::Transform* const anchor = _pointerParent.Get();
    if (anchor == nullptr) {
        return;
    }
    // The anchor is shown even when there is no pointer to hang, since the general handler may
    // have hidden it.
    anchor->gameObject()->SetActive(true);
    if (pointer == nullptr) {
        return;
    }
    pointer->SetParent(anchor, true);
    // Set after the new parent, because a local position is relative to it: zero puts the pointer
    // exactly on the anchor.
    pointer->set_localPosition(glm::vec3(0.0f));
    pointer->gameObject()->SetActive(true);
    if (pointer->localScale() != PointerDefaultScale) {
        pointer->set_localScale(PointerDefaultScale);
    }
}

bool TutorialAbstract::ShouldSetNavigationItem() {
    return true;
}

// With no sprite the base raises no alert, even though ShouldSetNavigationItem says true; a step
// that wants one overrides this.
std::shared_ptr<Engine::Sprite> TutorialAbstract::GetNavigationSprite() {
    return nullptr;
}

void TutorialAbstract::SetAndShowNavigationItem(std::shared_ptr<Engine::Sprite> navigationSprite) {
    // A repeated call is harmless: while an alert is held, nothing new is raised until
    // CancelNavigationItem lets it go.
    if (navigationSprite == nullptr || _navigationItem != nullptr || !IsActiveTutorial() ||
        _pointerParent == nullptr) {
        return;
    }
    _navigationItem = std::make_shared<QuorVella::NavigationItem>(
        0, _pointerParent.Get(), std::move(navigationSprite), QuorVella::NavigationBackground::Orange);
    // The item stays in the member because the cancel event has to carry this same object.
    Raise(QuorVella::NavigationController::NavigationAlertEvent, _navigationItem);
}

void TutorialAbstract::CancelNavigationItem() {
    if (_navigationItem == nullptr) {
        return;
    }
    // The member is emptied before the event goes out, so a listener that calls back in finds no
    // alert and a second cancel does nothing.
    const std::shared_ptr<QuorVella::NavigationItem> item = std::move(_navigationItem);
    _navigationItem.reset();
    Raise(QuorVella::NavigationController::CancelNavigationAlertEvent, item);
}

void TutorialAbstract::CancelTutorial() {
    CancelNavigationItem();
}

// ---- completing ----

void TutorialAbstract::CompleteTutorial() {
    Managers::TutorialSystem* const system = System();
    if (system == nullptr || system->IsTutorialCompleted(TutorialId())) {
        return;
    }
    // A step done while another tutorial is shown is not recorded.
    if (system->ActiveTutorial() != this) {
        return;
    }
    CancelNavigationItem();
    // Cleared before the system is told, so a later OnDestroy does not ask it to remove this
    // element again.
    _registered = false;
    system->TutorialCompleted(TutorialId());
    StopListening();
    // Not awaited, so the caller goes on at once while the object lives for another 500 ms, no
    // longer listening.
    DestroyAfterCompletion().Forget();
}

Engine::Task<void> TutorialAbstract::DestroyAfterCompletion() {
    try {
        co_await Engine::Owned(this, Engine::Delay(CompletionWaitMs));
    } catch (const Engine::OperationCanceledException&) {
        // The element is already gone here, so its object must not be touched.
        co_return;
    }
    Engine::Destroy(gameObject());
}

void TutorialAbstract::SendTutorialCompletedEvent() {
    Raise(TutorialCompletedEvent, TutorialId());
}

void TutorialAbstract::SendStepCompletedEvent(const std::string& stepId) {
    // Without an analytics service the step goes unreported and the tutorial carries on.
    if (const std::shared_ptr<::CustomGameAnalyticsSystem> analytics = ::CustomGameAnalyticsSystem::Find()) {
        analytics->TutorialStepCompleted(TutorialId(), stepId);
    }
}

}  // namespace Quorvella::Tutorial
