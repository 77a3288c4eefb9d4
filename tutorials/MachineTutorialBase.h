#pragma once

#include "tutorials/TutorialAbstract.h"

#include <memory>
#include <string>

namespace Engine {
class Fields;
class Sprite;
}  // namespace Engine

namespace Quorvella::Tutorial {

// The base of the machine steps: its target is a machine's pay area, and its navigation alert
// shows the icon of that machine's current level. The id comes from the scene (`tutorialId`);
// the concrete machine steps fix it. It uses the navigation variant of the target handler.
class MachineTutorialBase : public TutorialAbstract {
    ENGINE_COMPONENT("MachineTutorialBase")

public:
    void Reflect(Engine::Fields& fields) override;

    std::string TutorialId() const override { return tutorialId; }

    // Only with an anchor to point at.
    bool ShouldSetNavigationItem() override;
    // The icon of the machine that owns the anchor (the ArcadeMachines on its parent) at its
    // current level; none while this element is not shown or already has its alert.
    std::shared_ptr<Engine::Sprite> GetNavigationSprite() override;
    Engine::Task<void>              SetTargetTutorialHandler(std::any eventData) override;

    std::string tutorialId;  // the tutorial this element teaches
};

}  // namespace Quorvella::Tutorial
