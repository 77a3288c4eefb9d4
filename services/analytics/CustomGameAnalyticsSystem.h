#pragma once

#include "services/analytics/AnalyticsSystem.h"

#include <cstdint>
#include <string>

namespace Lirra::Analytics {

// The template's example of how a game extends the analytics base: the launch and the tutorial
// events also reach the attribution service, under tokens the integrator is to fill in, and one
// event of its own. The game builds its own catalogue (the global CustomGameAnalyticsSystem);
// nothing builds this one.
class CustomGameAnalyticsSystem : public AnalyticsSystem {
public:
    // Placeholders where an integrator enters the tokens the attribution service issued.
    static constexpr const char* AppLaunchToken = "{ENTER THE APP LAUNCH EVENT TOKEN}";
    static constexpr const char* TutorialBeginToken = "{ENTER THE TUTORIAL BEGIN EVENT TOKEN}";
    static constexpr const char* TutorialStepCompletedToken = "{ENTER THE TUTORIAL STEP EVENT TOKEN}";

    using AnalyticsSystem::AnalyticsSystem;

    void AppLaunch() override;
    void TutorialBegin(std::string id) override;
    void TutorialStepCompleted(std::string id, std::string stepId) override;
    // "coinsCollected" to the live-ops and the cloud analytics service, without parameters.
    void CoinsCollected(int32_t numberOfCoins);
};

}  // namespace Lirra::Analytics
