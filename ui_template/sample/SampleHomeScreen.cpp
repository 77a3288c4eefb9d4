/*
 * Registers the home screen with the engine; its behaviour is BaseScreen's.
 */
#include "ui_template/sample/SampleHomeScreen.h"

#include "platform/engine/ComponentFactory.h"

namespace Lirra::UI::Sample {

ENGINE_REGISTER_COMPONENT(SampleHomeScreen);

}  // namespace Lirra::UI::Sample
