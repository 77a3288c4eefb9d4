#pragma once

#include <string_view>

namespace Engine {

// Implemented by components that receive the animation events of an animator on their object.
// The animator calls every receiver on its object, enabled or not (as the engine's messages
// reach every script), in component order. A receiver answers true when it has a method of that
// name, so that an event nobody takes can be reported:
//
//   bool OnAnimationEvent(std::string_view method, std::string_view argument) override {
//       if (method == "AnimationEvent") {
//           AnimationEvent(std::string(argument));
//           return true;
//       }
//       return false;
//   }
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view functionName, std::string_view stringParameter) = 0;
};

}  // namespace Engine
