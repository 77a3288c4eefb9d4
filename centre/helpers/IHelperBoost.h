#pragma once

#include "centre/helpers/HelperBoostType.h"

#include <memory>
#include <string>

namespace Engine {
class Sprite;
}  // namespace Engine

namespace Helpers {

class BaseHelperAI;

// A helper robot offered for a while through the booster popup: what the popup and the HUD
// countdown show of it, and the taking, which sets its robot to work.
class IHelperBoost {
public:
    virtual ~IHelperBoost() = default;

    virtual BaseHelperAI*                          Helper() const = 0;  // valid within the current call
    virtual HelperBoostType                        Type() const = 0;
    virtual const std::string&                     Name() const = 0;  // also the rewarded-video placement
    virtual const std::string&                     HeaderName() const = 0;
    virtual const std::shared_ptr<Engine::Sprite>& Icon() const = 0;
    virtual const std::shared_ptr<Engine::Sprite>& TimerIcon() const = 0;
    virtual const std::string&                     Description() const = 0;
    virtual float                                  ActivityDuration() const = 0;  // seconds; 0 is limitless
    virtual void                                   WhenTaken() = 0;
};

}  // namespace Helpers
