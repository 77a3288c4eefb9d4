/*
 * Extends the base screen's start-up and hiding to the parts inside the menu: the bottom bar is
 * initialised after the screen itself, and the page inside is hidden after it.
 */
#include "ui_template/main_menu/MainMenuScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/async/Owned.h"
#include "ui_template/main_menu/MainMenuButtomBar.h"
#include "ui_template/ui/AbstractNavigator.h"

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(MainMenuScreen);

void MainMenuScreen::Reflect(Engine::Fields& fields) {
    BaseScreen::Reflect(fields);
    fields.Field("_buttomBar", _buttomBar);
}

void MainMenuScreen::Initialize() {
    BaseScreen::Initialize();
    if (MainMenuButtomBar* const bar = _buttomBar.Get()) {
        bar->Initialize();
    }
}

Engine::Task<void> MainMenuScreen::Hide() {
    co_await Engine::Owned(this, BaseScreen::Hide());
    // Reached only once the base's hide has finished; without a child navigator the hide ends
    // here.
    if (AbstractNavigator* const pages = ChildNavigator()) {
        co_await Engine::Owned(this, pages->HideScreen());
    }
}

}  // namespace Lirra::UI::Template
