/*
 * Turns trigger events into timed interaction calls: entering adds a record stamped with the
 * current time, the physics step walks the records and decides who is due, and leaving removes the
 * record and raises the signals. The records are the state these steps share. Handlers and signals
 * run other code in the middle of a walk, so the loops go over copied keys and look a record up
 * again after calling out. A closed area records nobody, so Initialize, SetInteractability(true)
 * or a stored _interactable has to open it before entries count.
 */
#include "arcade_components/interaction/InteractionArea.h"

#include "arcade_components/interaction/IInteractionHandler.h"
#include "arcade_components/interaction/IInteractionLeaveHandler.h"
#include "arcade_components/interaction/Interactor.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace TembuPavro::Arcade {

ENGINE_REGISTER_COMPONENT(InteractionArea);

// The strings are the keys of stored data, so renaming a member must leave its string as it is.
void InteractionAreaConfig::Reflect(Engine::Fields& fields) {
    fields.Field("time_to_interact_sec", TimeToInteract);
    fields.Field("time_between_interactions_sec", TimeBetweenInteractions);
    fields.Field("requires_stop", RequiresStop);
    fields.Field("multi_interactors", MultiInteractors);
    fields.Field("one_time_interaction", OneTimeInteraction);
    fields.Field("ignore_interactor_inside_area_on_enable", IgnoreInteractorInsideTheAreaOnEnable);
}

namespace {

Interactor* InteractorOf(Engine::Collider* collider) {
    if (collider == nullptr || collider->gameObject() == nullptr) {
        return nullptr;
    }
    return collider->gameObject()->GetComponent<Interactor>();
}

// Asked before a message is put together, so that no strings are joined for a level that is not
// logged.
bool InfoLogged() {
    return Engine::Debug::Level() <= Engine::LogLevel::Info;
}

}  // namespace

void InteractionArea::Reflect(Engine::Fields& fields) {
    fields.Field("_config", _config);
    fields.Field("_interactable", _interactable);
    fields.Field("_interactionType", _interactionType);
}

void InteractionArea::OnEnable() {
    _enableTime = Engine::Time::time();
}

void InteractionArea::OnDisable() {
    ExitEveryone();
}

// After OnDisable has run the records are already empty, so no interactor hears OnExit twice.
void InteractionArea::OnDestroy() {
    ExitEveryone();
}

// The keys are copied first because an OnExit handler may change the records. The records stay in
// place until every handler has run and are cleared at the end.
void InteractionArea::ExitEveryone() {
    _snapshot.clear();
    for (const auto& [key, info] : _interactors) {
        _snapshot.push_back(key);
    }
    for (const int64_t key : _snapshot) {
        const InteractorInfo* const info = _interactors.Find(key);
        if (info == nullptr) {
            continue;
        }
        if (Interactor* const interactor = info->Interactor.Get()) {
            interactor->OnExit.Invoke(this);
        }
    }
    _interactors.Clear();
}

void InteractionArea::Initialize(const InteractionAreaConfig* config, std::string interactionType,
                                 IInteractionHandler* interactionHandler) {
    // Counts as a fresh enabling: with the grace option on, whoever enters within 0.25 s of this
    // call is ignored too.
    _enableTime = Engine::Time::time();
    _interactors.Clear();
    set_InteractionHandler(interactionHandler);
    // The config is copied, so the caller's object need not outlive the call.
    if (config != nullptr) {
        _config = *config;
    }
    _interactionType = std::move(interactionType);
    _interactable = true;
}

void InteractionArea::SetInteractability(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        // Records come only from OnTriggerEnter, so someone still standing inside is not served
        // after a reopening until a new enter event arrives.
        _interactors.Clear();
    }
}

IInteractionHandler* InteractionArea::InteractionHandler() const {
    // Only a handler that is an engine object can expire here. Any other handler is returned for
    // as long as it is set, so its owner must outlive the area or set nullptr first.
    if (_handler != nullptr && _handlerIsObject && _handlerLifetime.expired()) {
        return nullptr;
    }
    return _handler;
}

void InteractionArea::set_InteractionHandler(IInteractionHandler* handler) {
    _handler = handler;
    // A cross-cast from the interface to the engine's base class; it gives nullptr for a null
    // handler and for one that is no engine object, and then no lifetime is tracked.
    const auto* const object = dynamic_cast<const Engine::Object*>(handler);
    _handlerIsObject = object != nullptr;
    _handlerLifetime = object != nullptr ? object->LifetimeToken() : std::weak_ptr<const void>();
}

// Compares two fixed stamps, not the time spent inside: enabled at 5.0 and entered at 5.1 gives
// 0.1, below 0.25, so this interactor is skipped for its whole stay and is served only after
// leaving and entering again.
bool InteractionArea::SkippedByEnableGrace(const InteractorInfo& info) const {
    return _config.IgnoreInteractorInsideTheAreaOnEnable &&
           std::fabs(info.EnterTime - _enableTime) < EnableGraceSeconds;
}

void InteractionArea::FixedUpdate() {
    if (!_interactable || _interactionType.empty()) {
        return;
    }
    // Forgets the raw pointer of a destroyed handler; the interactors' own handlers are still
    // served below.
    if (_handler != nullptr && InteractionHandler() == nullptr) {
        _handler = nullptr;
        _handlerIsObject = false;
    }
    const float now = Engine::Time::time();
    // A snapshot of the keys, since interactions may add or remove records while they run.
    _snapshot.clear();
    for (const auto& [key, info] : _interactors) {
        _snapshot.push_back(key);
    }
    for (const int64_t key : _snapshot) {
        InteractorInfo* info = _interactors.Find(key);
        if (info == nullptr) {
            continue;
        }
        Interactor* const interactor = info->Interactor.Get();
        if (interactor == nullptr) {
            _interactors.Remove(key);
            continue;
        }
        if (SkippedByEnableGrace(*info) || interactor->IsBusy) {
            continue;
        }
        if (_config.RequiresStop) {
            // Movement restarts this wait. With TimeToInteract at 0.2, standing still for 0.05 s
            // reports 25 percent and nothing fires; from 0.2 s on, 100 is reported and the
            // interval check decides.
            const float stillFor = now - interactor->LastMovementTime;
            if (stillFor < _config.TimeToInteract) {
                const float ratio = _config.TimeToInteract > 0 ? stillFor / _config.TimeToInteract : 1.0f;
                InteractionProgressChanged.Invoke(std::clamp(ratio, 0.0f, 1.0f) * 100.0f);
                continue;
            }
            InteractionProgressChanged.Invoke(100.0f);
            // Listeners of the progress signal may have removed the record, so the old pointer
            // must not be used past this point.
            info = _interactors.Find(key);
            if (info == nullptr) {
                continue;
            }
        }
        // LastInteractionTime starts as the entry time, so the first interaction waits a full
        // interval as well: after entering at 10.0 with an interval of 0.25, a step at exactly
        // 10.25 is still too early and the next one fires.
        if (!(now - info->LastInteractionTime > _config.TimeBetweenInteractions)) {
            continue;
        }
        // Kept by liveness across the calls: the handler may destroy the interactor's object or
        // close the area meanwhile, and no callback may reach a destroyed object.
        const Engine::Ref<Interactor> served = info->Interactor;
        if (IInteractionHandler* const handler = InteractionHandler()) {
            handler->Interaction(interactor, _interactionType);
        }
        if (Interactor* const stillThere = served.Get()) {
            stillThere->Interact(this, _interactionType);
        }
        info = _interactors.Find(key);
        if (info == nullptr) {
            continue;
        }
        info->LastInteractionTime = now;
        // Without its record the interactor is not served again until it leaves and re-enters.
        if (_config.OneTimeInteraction) {
            _interactors.Remove(key);
        }
    }
}

void InteractionArea::OnTriggerEnter(Engine::Collider* other) {
    // In a single-interactor area a second arrival is turned away while the first is recorded, and
    // it does not move up when the first leaves.
    if (!_interactable || (_interactors.Count() > 0 && !_config.MultiInteractors)) {
        return;
    }
    Interactor* const interactor = InteractorOf(other);
    if (interactor == nullptr) {
        return;
    }
    const int64_t key = interactor->GetInstanceID();
    // A repeated enter event keeps the existing record, so its entry and interval times are not
    // reset.
    if (_interactors.ContainsKey(key)) {
        return;
    }
    const float now = Engine::Time::time();
    _interactors.Add(key, InteractorInfo{Engine::Ref<Interactor>(interactor), now, now});
    interactor->OnEnter.Invoke(this);
    if (InfoLogged()) {
        Engine::Debug::Log("Interactor " + interactor->gameObject()->name() + " entered interaction area " +
                           gameObject()->name());
    }
}

void InteractionArea::OnTriggerExit(Engine::Collider* other) {
    if (!_interactable) {
        return;
    }
    Interactor* const interactor = InteractorOf(other);
    if (interactor == nullptr) {
        return;
    }
    // The leave handler runs while the record still exists; removal, InteractionEnd and OnExit
    // follow in that order. An interactor whose record is already gone, for example after a
    // one-time interaction, is reported here too.
    if (auto* const leaveHandler = dynamic_cast<IInteractionLeaveHandler*>(InteractionHandler())) {
        leaveHandler->OnInteractorLeave(interactor);
    }
    _interactors.Remove(interactor->GetInstanceID());
    InteractionEnd.Invoke();
    interactor->OnExit.Invoke(this);
    if (InfoLogged()) {
        Engine::Debug::Log("Interactor " + interactor->gameObject()->name() + " exited interaction area " +
                           gameObject()->name());
    }
}

float InteractionArea::CurrentInteractionProgress() const {
    const auto first = _interactors.begin();
    if (first == _interactors.end()) {
        return 0;
    }
    const InteractorInfo&   info = first->second;
    const Interactor* const interactor = info.Interactor.Get();
    if (interactor == nullptr || SkippedByEnableGrace(info)) {
        return 0;
    }
    const float now = Engine::Time::time();
    if (_config.RequiresStop) {
        if (interactor->LastMovementTime == now) {
            return 0;
        }
        return (now - interactor->LastMovementTime) / _config.TimeToInteract;
    }
    // Without RequiresStop the dwell counts from entry: entered at 10.0, asked at 10.1 with
    // TimeToInteract 0.2, the result is 0.5.
    return (now - info.EnterTime) / _config.TimeToInteract;
}

}  // namespace TembuPavro::Arcade
