#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Fields;
class Image;
class TextLabel;
}  // namespace Engine

class SkinAndAbilityUIController;

namespace PlayerAbilitySystem {

class PlayerAbilityData;
class PlayerAbilityPlayerReward;

// A reward popup presenting a bought step: its title and bonus over the ability's icon. Its button
// can be used once the popup has opened (2.25 s); the tap closes it and sends a small icon up over
// the player character, after which the host popup shows its panel again. The host shows it
// directly, beside its panel, which it hides meanwhile. (No card kind of the panel asks for it.)
class PlayerAbilityRewardAnimation final : public QuorVella::Scripts::Core::UI::AbstractPopup {
    ENGINE_COMPONENT("PlayerAbilityRewardAnimation")

public:
    static constexpr const char* Id = "PlayerAbilityReward";

    void Reflect(Engine::Fields& fields) override;
    // The button runs OnTapToClaim alone.
    void Awake() override;
    void OnDestroy() override;

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
    // The popup's show, then the opening: the icon and the glow grow, the button fades in after 2 s
    // and can be used once it has.
    void Show() override;
    // Replaces the popup's hide (nothing is announced): the closing, then the icon over the player.
    void Hide() override;

    // Dresses the popup for the step, hides the host's panel and shows the popup.
    void        Initalize(const QuorVella::PlayerAbilityLevel& abilityLevel,
                          std::shared_ptr<PlayerAbilityData>   abilityData);
    std::string GetTitle() const;
    std::string GetDescription() const;
    void        OnTapToClaim();
    // Starts the icon and the glow shrinking and deactivates the popup at once.
    Engine::Task<void> CloseAnimation();
    // The icon over the player, then the host's panel again.
    Engine::Task<void> CreateUIOnPlayer();

    static std::string Title(QuorVella::PlayerAbilityType type);
    static std::string Description(QuorVella::PlayerAbilityType type, float improveAmount);

    Engine::Ref<::SkinAndAbilityUIController> controller;
    Engine::Ref<Engine::TextLabel>            title;
    Engine::Ref<Engine::TextLabel>            description;
    Engine::Ref<Engine::Image>                icon;
    Engine::Ref<Engine::Image>                glow;
    Engine::Ref<Engine::Button>               tapToClaim;
    Engine::Ref<Engine::CanvasGroup>          buttonCanvas;
    Engine::Ref<PlayerAbilityPlayerReward>    playerRewRef;

private:
    Engine::Task<void> HideAsync();
    void               KillTweens();

    std::shared_ptr<PlayerAbilityData> _playerAbilityData;
    QuorVella::PlayerAbilityLevel      _playerAbilityLevel;
};

}  // namespace PlayerAbilitySystem
