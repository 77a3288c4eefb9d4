#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tweener.h"

namespace Engine {
class TextLabel;
}  // namespace Engine

namespace Quorvella::CenterLevel {

// The "REACH LEVEL {0}" sign over a locked area. It faces the main camera, pops in when the player
// steps onto the locked area and shrinks away when he leaves or the area unlocks.
class LevelRequirement final : public Engine::Behaviour {
    ENGINE_COMPONENT("LevelRequirement")

public:
    static constexpr const char* RequirementFormat = "REACH LEVEL {0}";
    static constexpr float       AnimationDuration = 0.25f;  // seconds

    void Reflect(Engine::Fields& fields) override;
    // Takes the main camera's rotation.
    void Start() override;

    void SetRequirement(int level);
    // A warning haptic, then the sign scales from 0 to 1 (out-back) on its activated object.
    void Show();
    // The sign scales to 0 (in-back) and its object is deactivated.
    void Close();

    Engine::Ref<Engine::TextLabel> text;
    Tweening::Tweener              tween;  // the running scale animation, or none
};

}  // namespace Quorvella::CenterLevel
