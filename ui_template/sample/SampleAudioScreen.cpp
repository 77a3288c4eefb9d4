/*
 * Registers the audio screen with the engine; its behaviour is BaseScreen's.
 */
#include "ui_template/sample/SampleAudioScreen.h"

#include "platform/engine/ComponentFactory.h"

namespace Lirra::UI::Sample {

ENGINE_REGISTER_COMPONENT(SampleAudioScreen);

}  // namespace Lirra::UI::Sample
