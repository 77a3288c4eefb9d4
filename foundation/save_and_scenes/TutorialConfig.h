#pragma once

#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QuorVella {

// How a user-interface tutorial is introduced; numbers other than these are handled as Soft.
enum class OnboardingTutorialType : int32_t { Soft = 0, Forced = 1, Optional = 2, Conditional = 3 };

constexpr std::array<RCEnumName<OnboardingTutorialType>, 4> RCEnumNames(OnboardingTutorialType) {
    return {{{OnboardingTutorialType::Soft, "Soft"},
             {OnboardingTutorialType::Forced, "Forced"},
             {OnboardingTutorialType::Optional, "Optional"},
             {OnboardingTutorialType::Conditional, "Conditional"}}};
}

// The record of "Tutorials": the user-interface tutorials of the HUD buttons, in configuration order.
struct TutorialConfig {
    // Kinds: 1 a ledger entity's level, 2 the day counter and phase ("Day"/"Night"), 3 the centre
    // level ("CenterLevel") or a whole number of the player document, 4 the daily-task progress.
    struct TutorialCondition {
        int32_t     type = 0;   // "type"
        std::string id;         // "id": the kind's argument
        int32_t     count = 0;  // "count": the kind's threshold

        void Reflect(RCDataReader& json) {
            json("type", type);
            json("id", id);
            json("count", count);
        }
    };

    struct TutorialData {
        OnboardingTutorialType         onboardingTutorialType = OnboardingTutorialType::Soft;
        std::vector<TutorialCondition> conditions;        // all hold before the tutorial is shown
        std::vector<TutorialCondition> forcedConditions;  // a Conditional one: all hold before it is forced

        void Reflect(RCDataReader& json) {
            json("onboardingTutorialType", onboardingTutorialType);
            json("conditions", conditions);
            json("forcedConditions", forcedConditions);
        }
    };

    Engine::Dictionary<std::string, TutorialData> config;  // "config": tutorial id to tutorial

    void Reflect(RCDataReader& json) { json("config", config); }
};

}  // namespace QuorVella
