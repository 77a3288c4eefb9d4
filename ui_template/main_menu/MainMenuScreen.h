#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/ui/BaseScreen.h"

#include <string>

namespace Lirra::UI::Template {

class MainMenuButtomBar;

// The template's main menu: a screen whose child navigator holds the menu's pages (swipe pages)
// and whose bottom bar has a tab per page. Hiding it also hides the page shown inside it.
class MainMenuScreen final : public BaseScreen {
    ENGINE_COMPONENT("MainMenuScreen")

public:
    void Reflect(Engine::Fields& fields) override;

    std::string Name() const override { return "MainMenuScreen"; }
    // The base's initialisation, then the bottom bar's.
    void Initialize() override;
    // The base's hide, then the child navigator's HideScreen.
    Engine::Task<void> Hide() override;

    Engine::Ref<MainMenuButtomBar> _buttomBar;
};

}  // namespace Lirra::UI::Template
