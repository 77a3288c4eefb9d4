#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/ui/AbstractNavigator.h"

#include <vector>

namespace Lirra::UI {

class BaseScreen;

// A navigator that keeps its screens stacked in one place and shows one at a time: showing a
// screen hides the one shown before. Its screens are copies of `_screenTemplates`, made under the
// navigator's own object when it is initialised.
class SwitchNavigator : public AbstractNavigator {
    ENGINE_COMPONENT("SwitchNavigator")

public:
    using AbstractNavigator::Initialize;

    void Reflect(Engine::Fields& fields) override;

    const std::vector<Engine::Ref<IScreen>>& Screens() const override { return _screens; }
    void     SetScreens(std::vector<Engine::Ref<IScreen>> screens) override { _screens = std::move(screens); }
    IScreen* CurrentActiveScreen() const override { return _currentActiveScreen.Get(); }

    // Makes a copy of each template in order, initialises it and lists it. Throws
    // ArgumentException without templates ("Navigator must have screens assigned to be
    // initialized") or for a template that is missing; a copy whose Initialize throws fails the
    // whole initialisation. Completes at once.
    Engine::Task<void> Initialize() override;
    // Hides the current screen and shows `screen`, which becomes current (it need not be one of
    // this navigator's). The current screen asked for again gets the warning "Screen <name> is
    // already visible.." and nothing else. Yields the current screen afterwards.
    Engine::Task<IScreen*> ShowScreen(IScreen* screen, IViewData* data) override;
    // Refreshes the screen whether it is shown or not.
    Engine::Task<void> RefreshScreen(IScreen* screen, IViewData* data) override;
    // Hides the current screen and forgets it, so the navigator shows nothing until the next
    // ShowScreen; the screen that holds this navigator relies on it to clear what it shows.
    Engine::Task<void> HideScreen() override;

    std::vector<Engine::Ref<BaseScreen>> _screenTemplates;

private:
    std::vector<Engine::Ref<IScreen>> _screens;
    Engine::Ref<IScreen>              _currentActiveScreen;
};

}  // namespace Lirra::UI
