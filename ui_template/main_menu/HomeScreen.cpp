/*
 * Makes the page opaque at initialisation and lets show and hide switch only its raycast blocking,
 * so hiding does not fade it.
 */
#include "ui_template/main_menu/HomeScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(HomeScreen);

void HomeScreen::Initialize() {
    BaseScreen::Initialize();
    Group()->set_alpha(1);
}

Engine::Task<void> HomeScreen::Show(IViewData* /*data*/) {
    Group()->set_blocksRaycasts(true);
    // Nothing is awaited here, so the task is already complete when returned.
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> HomeScreen::Hide() {
    Group()->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

}  // namespace Lirra::UI::Template
