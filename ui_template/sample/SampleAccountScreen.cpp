/*
 * Registers the account screen with the engine; its behaviour is BaseScreen's.
 */
#include "ui_template/sample/SampleAccountScreen.h"

#include "platform/engine/ComponentFactory.h"

namespace Lirra::UI::Sample {

ENGINE_REGISTER_COMPONENT(SampleAccountScreen);

}  // namespace Lirra::UI::Sample
