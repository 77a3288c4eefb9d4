/*
 * Plays the level-up window as one tween sequence that closes the popup itself. SetProperties
 * writes the level, has Show pose and activate the popup, then has Animate build the sequence;
 * _targetLevel carries the number to the callback that counts it on. With both parts set, a play
 * lasts 0.4 + 0.65 + 0.7 + 1.4 = 3.15 s, delays included.
 */
#include "foundation/events_and_popups/LevelUpPopUp.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <string>

#include <glm/vec3.hpp>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(LevelUpPopUp);

void LevelUpPopUp::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("levelUpLevelText", levelUpLevelText);
    fields.Field("levelUpPopupStars", levelUpPopupStars);
    fields.Field("background", background);
}

// Show has to come before Animate, since its reset kills the current sequence. With level 4 the
// text reads "4" at first and "5" once the stars have swollen.
void LevelUpPopUp::SetProperties(int32_t level) {
    if (Engine::TextLabel* const text = levelUpLevelText.Get()) {
        text->set_text(std::to_string(level));
    }
    Show();
    _targetLevel = level;
    Animate();
}

// Only poses and activates: the background stays at scale 0 until Animate runs.
void LevelUpPopUp::Show() {
    ResetAnimation();
    AbstractPopup::Show();
}

void LevelUpPopUp::ResetAnimation() {
    // A play still running would count on and hide the popup in the middle of the new one.
    _sequence.Kill();
    _sequence = nullptr;
    if (Engine::Transform* const part = background.Get()) {
        part->set_localScale(glm::vec3(0.0f));
    }
    if (Engine::Transform* const part = levelUpPopupStars.Get()) {
        part->set_localScale(glm::vec3(1.0f));
    }
}

void LevelUpPopUp::Animate() {
    // Needed when Animate is called without a reset: assigning a new sequence would lose the
    // handle that can stop the old one.
    _sequence.Kill();
    Engine::Transform* const backgroundPart = background.Get();
    Engine::Transform* const starsPart = levelUpPopupStars.Get();

    // The callbacks hold the popup by weak handle: a popup destroyed mid-play is left alone.
    const Engine::Ref<LevelUpPopUp> self(this);
    _sequence = Tweening::Tweens::Sequence();
    if (backgroundPart != nullptr) {
        _sequence.Append(Tweening::DOScale(backgroundPart, 1.0f, GrowTime).SetEase(Tweening::Ease::OutBack));
    }
    // Without stars the count never changes, and the play shortens to 0.4 + 1.4 = 1.8 s.
    if (starsPart != nullptr) {
        _sequence.Append(Tweening::DOScale(starsPart, SwellScale, GrowTime)
                             .SetEase(Tweening::Ease::OutBack)
                             .SetDelay(SwellDelay)
                             .OnComplete([self] {
                                 LevelUpPopUp* const popup = self.Get();
                                 if (popup == nullptr) {
                                     return;
                                 }
                                 if (Engine::TextLabel* const text = popup->levelUpLevelText.Get()) {
                                     text->set_text(std::to_string(popup->_targetLevel + 1));
                                 }
                             }));
        _sequence.Append(Tweening::DOScale(starsPart, 1.0f, SettleTime)
                             .SetEase(Tweening::Ease::InBack)
                             .SetDelay(SettleDelay));
    }
    if (backgroundPart != nullptr) {
        _sequence.Append(Tweening::DOScale(backgroundPart, 0.0f, GrowTime)
                             .SetEase(Tweening::Ease::InBack)
                             .SetDelay(ShrinkDelay));
    }
    _sequence.OnComplete([self] {
        if (LevelUpPopUp* const popup = self.Get()) {
            // Cleared before Hide because Hide runs the OnHide handlers: if one starts a new play,
            // clearing afterwards would drop that play's handle.
            popup->_sequence = nullptr;
            popup->Hide();
        }
    });
}

}  // namespace QuorVella::Scripts::Core::UI
