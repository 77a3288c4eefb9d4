/*
 * Registers three calendar data assets and one animation component with the engine from a single
 * source unit, which also gives the header-only asset types their registration.
 */
#include "rewards/daily_reward/DailyRewardGeneralUIData.h"
#include "rewards/daily_reward/DailyRewardSpriteData.h"
#include "rewards/daily_reward/DailyRewardUIAnimation.h"
#include "rewards/daily_reward/PeriodicDailyRewardInfoData.h"

#include "platform/engine/ComponentFactory.h"

namespace Quorvella::DailyReward {

ENGINE_REGISTER_ASSET(DailyRewardSpriteData);
ENGINE_REGISTER_ASSET(DailyRewardGeneralUIData);
ENGINE_REGISTER_COMPONENT(DailyRewardUIAnimation);
ENGINE_REGISTER_ASSET(PeriodicDailyRewardInfoData);

}  // namespace Quorvella::DailyReward
