/*
 * Sets the page opaque once, at initialisation, and from then on switches only whether its canvas
 * group takes raycasts. Show and Hide return completed tasks, so there is no transition to wait
 * for.
 */
#include "ui_template/sample/SampleListScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Lirra::UI::Sample {

ENGINE_REGISTER_COMPONENT(SampleListScreen);

void SampleListScreen::Initialize() {
    BaseScreen::Initialize();
    Group()->set_alpha(1);
}

Engine::Task<void> SampleListScreen::Show(IViewData* /*data*/) {
    Group()->set_blocksRaycasts(true);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> SampleListScreen::Hide() {
    Group()->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

}  // namespace Lirra::UI::Sample
