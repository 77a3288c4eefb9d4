#pragma once

#include "platform/engine/Behaviour.h"

namespace Quorvella::DailyReward {

// The popup's animation slot; the popup's looks are its tiles' own, so it does nothing.
class DailyRewardUIAnimation final : public Engine::Behaviour {
    ENGINE_COMPONENT("DailyRewardUIAnimation")
};

}  // namespace Quorvella::DailyReward
