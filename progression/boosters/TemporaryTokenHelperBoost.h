#pragma once

#include "centre/helpers/IHelperBoost.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>

namespace Helpers {
class BaseHelperAI;
class HelperTrigger;
}  // namespace Helpers

namespace Boosters {

// The offer of a temporary helper robot, standing in the world beside its helper trigger; taking
// it (through the booster popup) re-arms the trigger and sets the robot to work for its duration.
class TemporaryTokenHelperBoost final : public Engine::Behaviour, public Helpers::IHelperBoost {
    ENGINE_COMPONENT("TemporaryTokenHelperBoost")

public:
    void Reflect(Engine::Fields& fields) override;

    Helpers::BaseHelperAI*                 Helper() const override { return helper.Get(); }
    Helpers::HelperBoostType               Type() const override { return helperType; }
    const std::string&                     Name() const override { return helperName; }
    const std::string&                     HeaderName() const override { return headerName; }
    const std::shared_ptr<Engine::Sprite>& Icon() const override { return icon; }
    const std::shared_ptr<Engine::Sprite>& TimerIcon() const override { return timerIcon; }
    const std::string&                     Description() const override { return description; }
    // The robot's working time; 0 without a robot.
    float ActivityDuration() const override;
    void  WhenTaken() override;

    Engine::Ref<Helpers::BaseHelperAI>  helper;
    Helpers::HelperBoostType            helperType = Helpers::HelperBoostType::TemporaryTokenHelper;
    std::string                         helperName;
    std::string                         headerName;
    std::shared_ptr<Engine::Sprite>     icon;
    std::shared_ptr<Engine::Sprite>     timerIcon;
    std::string                         description;
    Engine::Ref<Helpers::HelperTrigger> helperTrigger;
};

}  // namespace Boosters
