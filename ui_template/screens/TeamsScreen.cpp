/*
 * Show and Hide only switch the canvas group's raycast blocking and complete at once, while the
 * alpha set to 1 in Initialize is left alone by both.
 */
#include "ui_template/screens/TeamsScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(TeamsScreen);

void TeamsScreen::Initialize() {
    BaseScreen::Initialize();
    Group()->set_alpha(1);
}

Engine::Task<void> TeamsScreen::Show(IViewData* /*data*/) {
    Group()->set_blocksRaycasts(true);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> TeamsScreen::Hide() {
    Group()->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

}  // namespace Lirra::UI::Template
