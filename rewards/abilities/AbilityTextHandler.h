#pragma once

#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class Fields;
class TextLabel;
}  // namespace Engine

namespace PlayerAbilitySystem {

// The ability panel's header: the level of the next step and what it costs against the player's
// coins.
class AbilityTextHandler final : public Engine::Behaviour {
    ENGINE_COMPONENT("AbilityTextHandler")

public:
    static constexpr float ShakeSeconds = 0.5f;
    static constexpr int   ShakeVibrato = 15;
    static constexpr float ShakeRandomness = 90.0f;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    // "LEVEL <size=130%>{levelCount}</size>", then the coin text.
    void UpdateTexts(const std::optional<QuorVella::PlayerAbilityLevel>& playerAbilityLevel,
                     int32_t                                             levelCount);
    void UpdateCoinText(const std::optional<QuorVella::PlayerAbilityLevel>& level);
    // Shakes the coin text (no code calls it; scene data may).
    void VibrateText();

    // The coin text of a step (none: the path is complete) against `coins`.
    static std::string CoinText(const std::optional<QuorVella::PlayerAbilityLevel>& level, int32_t coins);

    Engine::Ref<Engine::TextLabel> coinText;
    Engine::Ref<Engine::TextLabel> levelText;
};

}  // namespace PlayerAbilitySystem
