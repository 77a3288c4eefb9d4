/*
 * Makes the page opaque once, at initialisation; showing and hiding then switch only its raycast
 * blocking and finish at once.
 */
#include "ui_template/main_menu/ChallengesScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(ChallengesScreen);

void ChallengesScreen::Initialize() {
    BaseScreen::Initialize();
    // Set after the base's initialisation, so this opacity stands whatever the base leaves.
    Group()->set_alpha(1);
}

Engine::Task<void> ChallengesScreen::Show(IViewData* /*data*/) {
    Group()->set_blocksRaycasts(true);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> ChallengesScreen::Hide() {
    Group()->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

}  // namespace Lirra::UI::Template
