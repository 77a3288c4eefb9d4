#pragma once

#include "centre/areas/LevelRequirement.h"
#include "centre/areas/interfaces/IInteractableArea.h"
#include "centre/areas/interfaces/ILockableArea.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Image.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
}  // namespace Engine

namespace QuorVella::Scripts::Areas {

// The base of every ground area: it hears the player enter and leave through the trigger relay T
// on its own object, can be locked behind a centre level (showing the LevelRequirement sign while
// the player stands on the locked area), and shows progress in a fill image.
//
// InInteract is set while the player stands on the unlocked area; it is cleared when he leaves and
// when the component is disabled.
template <class T>
class InteractableArea : public Engine::Behaviour,
                         public Interfaces::ILockableArea,
                         public Interfaces::IInteractableArea {
public:
    void Reflect(Engine::Fields& fields) override {
        Engine::Behaviour::Reflect(fields);
        fields.Field("interactCount", interactCount, {1, INT32_MAX});  // a step is cost / count
        fields.Field("fillImage", fillImage);
        fields.Field("lockedObjects", lockedObjects);
        fields.Field("unlockedObjects", unlockedObjects);
        fields.Field("levelRequirement", levelRequirement);
        fields.Field("_isLocked", _isLocked);
    }

    // ILockableArea
    bool              IsLocked() const override { return _isLocked; }
    Engine::Signal<>& OnUnlock() override { return _onUnlock; }
    Engine::Signal<>& OnLock() override { return _onLock; }

    // The creation step: finds the relay on its own object and listens to it.
    void Awake() override {
        _triggerHandler.Reset(GetComponent<T>());
        T* const relay = _triggerHandler.Get();
        if (relay == nullptr) {
            Engine::Debug::LogWarning(
                "The area on " + gameObject()->name() +
                " has no trigger relay on its object: add one, or the player is never seen.");
            return;
        }
        const std::weak_ptr<const void> owner = gameObject()->SharedComponent(this);
        relay->OnEnter.Subscribe([this](Engine::Collider* other) { OnEnter(other); }, owner);
        relay->OnExit.Subscribe([this](Engine::Collider* other) { OnExit(other); }, owner);
    }

    void OnEnter(Engine::Collider* /*other*/) override {
        if (_isLocked) {
            if (Quorvella::CenterLevel::LevelRequirement* const sign = levelRequirement.Get()) {
                sign->Show();
            }
            return;
        }
        InInteract = true;
    }

    void OnExit(Engine::Collider* /*other*/) override {
        if (_isLocked) {
            if (Quorvella::CenterLevel::LevelRequirement* const sign = levelRequirement.Get()) {
                sign->Close();
            }
            return;
        }
        InInteract = false;
    }

    void OnDisable() override { InInteract = false; }

    Engine::Task<void> OnComplete() override = 0;
    virtual void       ResetData() = 0;

    void LockArea() override {
        if (_isLocked) {
            return;
        }
        _isLocked = true;
        _onLock.Invoke();
        SetActive(lockedObjects, true);
        SetActive(unlockedObjects, false);
    }

    void UnlockArea() override {
        if (!_isLocked) {
            return;
        }
        _isLocked = false;
        _onUnlock.Invoke();
        SetActive(lockedObjects, false);
        SetActive(unlockedObjects, true);
        if (Quorvella::CenterLevel::LevelRequirement* const sign = levelRequirement.Get()) {
            sign->Close();
        }
    }

    // The fill shows value / maxValue; the concrete areas route their IUIUpdate.UpdateSlider here.
    void UpdateSlider(float value, float maxValue) {
        if (Engine::Image* const image = fillImage.Get()) {
            image->set_fillAmount(maxValue != 0 ? value / maxValue : 0.0f);
        }
    }

    T* TriggerHandler() const { return _triggerHandler.Get(); }

    int32_t                                      interactCount = 1;  // steps that take the whole cost
    Engine::Ref<Engine::Image>                   fillImage;
    std::vector<Engine::Ref<Engine::GameObject>> lockedObjects;    // shown while locked
    std::vector<Engine::Ref<Engine::GameObject>> unlockedObjects;  // shown while unlocked
    Engine::Ref<Quorvella::CenterLevel::LevelRequirement> levelRequirement;
    bool                                                  InInteract = false;

protected:
    bool           _isLocked = false;  // the scene gives the starting state
    Engine::Ref<T> _triggerHandler;

private:
    static void SetActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
        for (const Engine::Ref<Engine::GameObject>& entry : objects) {
            if (Engine::GameObject* const object = entry.Get()) {
                object->SetActive(active);
            }
        }
    }

    Engine::Signal<> _onUnlock;
    Engine::Signal<> _onLock;
};

}  // namespace QuorVella::Scripts::Areas
