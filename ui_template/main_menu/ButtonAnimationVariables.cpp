/*
 * Ties each animation setting to the field name it is reflected under. The names are plain
 * strings, so renaming a member does not rename its field.
 */
#include "ui_template/main_menu/ButtonAnimationVariables.h"

#include "platform/engine/Fields.h"

namespace Lirra::UI::Template {

void ButtonAnimationVariables::Reflect(Engine::Fields& fields) {
    fields.Field("SelectedIconHeightOffset", SelectedIconHeightOffset);
    fields.Field("SelectedButtonWidthMultiplier", SelectedButtonWidthMultiplier);
    fields.Field("SelectedIconScaleMultiplier", SelectedIconScaleMultiplier);
    fields.Field("HighlightSlideEase", HighlightSlideEase);
    fields.Field("HighlightSlideTime", HighlightSlideTime);
}

}  // namespace Lirra::UI::Template
