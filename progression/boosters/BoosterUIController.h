#pragma once

#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <memory>

namespace Engine {
class Fields;
class Image;
class Sprite;
class Transform;
}  // namespace Engine

namespace General {
class GameAssets;
}  // namespace General

namespace UI {
class BoosterPopUp;
}  // namespace UI

namespace Boosters {

class Booster;
class TimerUI;

// The HUD side of the boosters: it makes the countdown widget of every taken booster (from
// GameAssets' timerTemplate, under GameplayCanvas, flying to timerTargetPos) and forwards offers
// to the booster popup.
class BoosterUIController final : public QuorVella::BaseSystemAbstract {
    ENGINE_COMPONENT("BoosterUIController")

public:
    static constexpr float BigIconScale = 0.8f;
    static constexpr float BigIconGrowSeconds = 1.0f;
    static constexpr float BigIconShrinkSeconds = 0.5f;

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void InitializeSystem() override;

    // Creates and starts the countdown of a taken booster; it ends the booster at zero. Returns
    // the widget, or nullptr (logged) when the scene lacks the template or its places.
    TimerUI* CreateTimer(Booster* booster);
    // Forwards to the popup.
    void ShowBoosterPopUp(Booster* booster, Engine::Transform* targetTransform);
    // The big icon grows and shrinks away, then the booster's countdown is created.
    void RewardAnimation(Booster* booster);

    // The popup the boosters are offered in.
    Engine::Ref<UI::BoosterPopUp> boosterPopUp;

protected:
    // The scene's registry, taken on the first frame (or when first needed).
    General::GameAssets* Assets();
    // A copy of GameAssets' bigIconTemplate under GameplayCanvas showing `icon` at `size`, at
    // `scale`, shown; nullptr (logged) when the scene lacks the template.
    Engine::Image* CreateBigIcon(const std::shared_ptr<Engine::Sprite>& icon, bool tripled, float scale);
    // Grows the icon by 0.1 in 1 s (linear), then shrinks it to 0.1 in 0.5 s (in-back); await it
    // from a routine of this system.
    Engine::Routine BigIconAnimation(Engine::Ref<Engine::Image> icon);

private:
    Engine::Routine RewardAnimationRoutine(Engine::Ref<Engine::Image> icon, Engine::Ref<Booster> booster);

    Engine::Ref<General::GameAssets> _gameAssets;
};

}  // namespace Boosters
