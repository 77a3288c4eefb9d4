#pragma once

#include "centre/areas/TimerArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <string>

namespace Engine {
class Animator;
class Fields;
}  // namespace Engine

namespace QuorVella {

class SagaMapPopup;

// The world area that opens the saga map: the player stands still on it for `time` seconds (its
// cost), and the saga map is queued. Leaving it before the time is out starts it again.
class NewMapArea final : public Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>,
                         public Scripts::Areas::Interfaces::IUIUpdate {
    ENGINE_COMPONENT("NewMapArea")
    using Base = Scripts::Areas::TimerArea<Scripts::Areas::TriggerHandler>;

public:
    static constexpr const char* WorldAnimation = "WorldAnimation";

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;

    // The remaining time is the whole cost again and the fill is empty.
    void ResetData() override;
    // Offers the tokens left on the floor (the lost-earnings popup's LeaveBehind offer, awaited),
    // then queues the saga map: the one set in the scene, else the first one loaded (inactive
    // ones too).
    Engine::Task<void> OnComplete() override;
    void               UnlockArea() override;
    void UpdateSlider(float value, float maxValue) override { Base::UpdateSlider(value, maxValue); }
    void UpdateText(std::string /*text*/) override {}

    float                         time = 3;   // seconds on the area
    Engine::Ref<Engine::Animator> animator;   // the area's decoration
    Engine::Ref<SagaMapPopup>     _sagaMap;   // may be empty in the scene
    std::string                   nextMapId;  // carried for the scene; nothing reads it

protected:
    float GetCost() override { return time; }

private:
    void PlayWorldAnimation();
};

}  // namespace QuorVella
