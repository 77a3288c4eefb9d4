#pragma once

#include "centre/helpers/TokenHelper.h"
#include "platform/engine/Ref.h"

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class CapsuleCollider;
}  // namespace Engine

namespace Boosters {
class TemporaryTokenHelperBoost;
class TimerUI;
}  // namespace Boosters

namespace Helpers {

// The robot offered at a helper trigger: taken, it works for its offer's duration under a HUD
// countdown; when the time is up it first carries what it holds to the exchange, then walks back
// to where it stood (homePoint) and offers itself again.
class TemporaryTokenHelperNpc final : public TokenHelper {
    ENGINE_COMPONENT("TemporaryTokenHelperNpc")

public:
    static constexpr const char* TemporaryTokenHelperStartEvent = "TemporaryTokenHelperStart";
    static constexpr const char* StartTokenHelperNpcEvent = "StartTokenHelperNPC";
    static constexpr const char* HelperNpcKey = "HelperNPC";    // device preference
    static constexpr float       DefaultlessDuration = 300.0f;  // seconds of a start that is not the offer's

    void Reflect(Engine::Fields& fields) override;
    // The common start; the robot's home is where the scene put it.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Sets the robot to work and announces it, so that the HUD gives it its countdown; the offer
    // hides while it works.
    void StartHelper(bool isDefault) override;
    // The countdown's end.
    void HelperTimerOnCompleted() { _isTimesUp = true; }
    void GoToHome();
    void AtHome();
    void SetCollidersState(bool state);

    bool             IsTimesUp() const { return _isTimesUp; }
    const glm::vec3& HomePoint() const { return homePoint; }

    Engine::Ref<Boosters::TemporaryTokenHelperBoost>  helperBoost;     // the offer in the world
    std::vector<Engine::Ref<Engine::CapsuleCollider>> tokenColliders;  // the pick-up volumes
    glm::vec3                                         homePoint{0, 0, 0};
    Engine::Ref<Boosters::TimerUI>                    timerUI;  // given by the HUD when the robot starts

protected:
    std::vector<std::unique_ptr<FSM::FSMState>> GenerateStates() override;

private:
    void HelperTime(bool isDefault);
    void SetOfferShown(bool shown);

    bool _isTimesUp = false;
    bool _listeningForStart = false;
};

}  // namespace Helpers
