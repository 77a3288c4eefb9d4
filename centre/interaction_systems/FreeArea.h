#pragma once

#include "centre/areas/TimerArea.h"
#include "centre/areas/interfaces/IUIUpdate.h"
#include "centre/interaction_systems/IInteraction.h"
#include "foundation/utils/TriggerHandler.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"

#include <vector>

namespace Quorvella::InteractionSystems {

// The timed twin of the pay area, for interactions that cost only time: it performs its
// interaction once the player has stood on it for `time` seconds.
class FreeArea : public QuorVella::Scripts::Areas::TimerArea<QuorVella::Scripts::Areas::TriggerHandler>,
                 public QuorVella::Scripts::Areas::Interfaces::IUIUpdate {
    ENGINE_COMPONENT("FreeArea")
    using Base = QuorVella::Scripts::Areas::TimerArea<QuorVella::Scripts::Areas::TriggerHandler>;

public:
    void Reflect(Engine::Fields& fields) override;
    void Awake() override;

    // Keeps the interaction (it outlives the area's use of it) and resets the timer.
    void AssignInteraction(IInteraction* interaction);

    // The interaction a completion performs, or none.
    IInteraction* Interaction() const { return _interaction; }

    void               ResetData() override;
    Engine::Task<void> OnComplete() override;
    void               UpdateText(std::string /*text*/) override {}
    void UpdateSlider(float value, float maxValue) override { Base::UpdateSlider(value, maxValue); }

    Engine::Ref<Engine::Image>              interactionIcon;
    std::vector<Engine::Ref<Engine::Image>> interactionCorners;
    float                                   time = 1;  // seconds

protected:
    float GetCost() override { return time; }

private:
    IInteraction* _interaction = nullptr;
};

}  // namespace Quorvella::InteractionSystems
