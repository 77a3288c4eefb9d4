/*
 * Registers the settings screen with the engine; its behaviour is BaseScreen's.
 */
#include "ui_template/sample/SampleSettingsScreen.h"

#include "platform/engine/ComponentFactory.h"

namespace Lirra::UI::Sample {

ENGINE_REGISTER_COMPONENT(SampleSettingsScreen);

}  // namespace Lirra::UI::Sample
