#pragma once

#include "platform/tween/Ease.h"

namespace Engine {
class Fields;
}

namespace Lirra::UI::Template {

// How a bottom-bar tab and the highlight under it animate (scene data).
struct ButtonAnimationVariables {
    float          SelectedIconHeightOffset = 0;       // how far the icon rises when selected
    float          SelectedButtonWidthMultiplier = 1;  // the selected tab's width over its width
    float          SelectedIconScaleMultiplier = 1;    // the selected icon's scale over its scale
    Tweening::Ease HighlightSlideEase = Tweening::Ease::OutQuad;
    float          HighlightSlideTime = 0.25f;  // seconds

    void Reflect(Engine::Fields& fields);
};

}  // namespace Lirra::UI::Template
