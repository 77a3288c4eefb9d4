#pragma once

#include "foundation/save_and_scenes/PlayerAbilityConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
struct Color;
class Fields;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace PlayerAbilitySystem {

class PlayerAbilityData;

// A card of the ability path.
class IAbilityUI {
public:
    virtual ~IAbilityUI() = default;

    virtual Engine::Task<void> Initalize(std::shared_ptr<PlayerAbilityData> abilityData,
                                         QuorVella::PlayerAbilityLevel      playerAbilityLevel,
                                         int32_t abilityLevel, int32_t level) = 0;
    virtual void               Activate() = 0;
    virtual Engine::Task<void> ActivateAsync() = 0;
};

// One step of the ability path as a card of the panel's column: its ability's icon, the bonus it
// gives, the step's level within its type and the player level it stands for. A card is dressed in
// its type's default look until the step is reached, then in the active look.
class AbilityUI : public Engine::Behaviour, public IAbilityUI {
public:
    static constexpr float   PopScale = 1.1f;
    static constexpr float   PopSeconds = 0.1f;
    static constexpr int64_t PopHoldMs = 100;

    void Reflect(Engine::Fields& fields) override;
    void OnDestroy() override;

    virtual bool HasRewardAnimation() const = 0;
    // Hides the white background, sets the upgrade arrow, then the default look and the texts.
    Engine::Task<void> Initalize(std::shared_ptr<PlayerAbilityData> abilityData,
                                 QuorVella::PlayerAbilityLevel playerAbilityLevel, int32_t abilityLevel,
                                 int32_t level) override;
    virtual void       SetDefaultImages() = 0;
    virtual void       SetDefaultTextColors() = 0;
    virtual void       SetActiveImages() = 0;
    virtual void       SetActiveTextColors() = 0;
    // `abilityLevel` is the step's level within its type, `level` the player level of the card.
    virtual void SetTexts(int32_t abilityLevel, int32_t level);
    // The connecting line stops halfway: the last card has no card below it.
    virtual void DecreaseLine();
    // The reached look, at once.
    void Activate() override;
    // The reached look with its effect: the particle, a pop to 1.1 and back.
    Engine::Task<void> ActivateAsync() override;
    // The text of the step's type; empty for a type outside the table.
    std::string GetDescription() const;

    // The text of the step's type, as the cards and the reward popup's neighbours describe it.
    static std::string Description(QuorVella::PlayerAbilityType type);

    const QuorVella::PlayerAbilityLevel& Step() const { return _playerAbilityLevel; }
    bool                                 IsActive() const { return _isActive; }

    Engine::Ref<Engine::Image>                   whiteBg;
    Engine::Ref<Engine::Image>                   abilityIcon;
    Engine::Ref<Engine::Image>                   abilityLevelBg;
    Engine::Ref<Engine::Image>                   upgradeIcon;
    Engine::Ref<Engine::TextLabel>               levelText;
    Engine::Ref<Engine::TextLabel>               abilityLevelText;
    Engine::Ref<Engine::TextLabel>               upgradeAmountText;
    Engine::Ref<Engine::TextLabel>               description;
    std::vector<Engine::Ref<Engine::GameObject>> activeItems;  // shown once the step is reached
    Engine::Ref<Engine::RectTransform>           blackLine;    // the line to the next card
    Engine::Ref<Engine::ParticleSystem>          completeParticle;

protected:
    // The per-type level as the card kind writes it.
    virtual std::string AbilityLevelText(int32_t abilityLevel) const = 0;
    // Colours of the three common texts.
    void SetCommonTextColor(const Engine::Color& color);

    std::shared_ptr<PlayerAbilityData> _abilityData;  // never none once initialised (empty data at worst)
    QuorVella::PlayerAbilityLevel      _playerAbilityLevel;

private:
    void ShowActive();

    bool _isActive = false;
};

}  // namespace PlayerAbilitySystem
