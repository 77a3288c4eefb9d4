#pragma once

#include "arcade_components/interaction/InteractionAreaConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TembuPavro::Arcade {

class IInteractionHandler;
class Interactor;

// A trigger zone in front of a device. It records the interactors that walk in and, once they
// have dwelt long enough (and stood still long enough when the area asks for it), fires its one
// interaction type at them at a fixed interval for as long as they stay: to the area's handler
// first, then to the interactor's own handlers of that type. The owning device initialises it.
//
// Records and the handler are held by liveness: an interactor or a handler whose object was
// destroyed is dropped at the next physics step and never called again.
class InteractionArea : public Engine::Behaviour {
    ENGINE_COMPONENT("InteractionArea")

public:
    struct InteractorInfo {
        Engine::Ref<TembuPavro::Arcade::Interactor> Interactor;
        float                                       LastInteractionTime = 0;  // game-clock seconds
        float                                       EnterTime = 0;            // game-clock seconds
    };

    // Interactors whose entry lies closer than this to the area's enabling are left alone.
    static constexpr float EnableGraceSeconds = 0.25f;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The physics step: serves the recorded interactors.
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    // Opens the area for the type with the handler; a config replaces the area's own only when
    // given. Forgets every record.
    virtual void Initialize(const InteractionAreaConfig* config, std::string interactionType,
                            IInteractionHandler* interactionHandler);
    // False closes the area and forgets its records at once, without exit notifications.
    void SetInteractability(bool interactable);

    // The device that owns the area, or nullptr (also once the handler's object was destroyed).
    IInteractionHandler* InteractionHandler() const;
    void                 set_InteractionHandler(IInteractionHandler* handler);

    const std::string&                                 InteractionType() const { return _interactionType; }
    const Engine::Dictionary<int64_t, InteractorInfo>& Interactors() const { return _interactors; }
    const InteractionAreaConfig&                       Config() const { return _config; }
    bool                                               IsInteractable() const { return _interactable; }
    float                                              EnableTime() const { return _enableTime; }
    // The first recorded interactor's dwell as a ratio of TimeToInteract (not clamped).
    float CurrentInteractionProgress() const;

    Engine::Signal<float> InteractionProgressChanged;  // dwell progress in percent, with RequiresStop
    Engine::Signal<>      InteractionEnd;              // an interactor left the area

protected:
    InteractionAreaConfig _config;
    bool                  _interactable = false;
    std::string           _interactionType;
    float                 _enableTime = 0;

private:
    bool SkippedByEnableGrace(const InteractorInfo& info) const;
    // Raises OnExit on every live recorded interactor, then forgets them.
    void ExitEveryone();

    Engine::Dictionary<int64_t, InteractorInfo> _interactors;  // by the Interactor's instance id
    std::vector<int64_t>                        _snapshot;     // reused by every physics step
    IInteractionHandler*                        _handler = nullptr;
    // Set when the handler is an engine object: it counts as gone once this expires.
    std::weak_ptr<const void> _handlerLifetime;
    bool                      _handlerIsObject = false;
};

}  // namespace TembuPavro::Arcade
