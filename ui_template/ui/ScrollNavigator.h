#pragma once

#include "platform/engine/Ref.h"
#include "ui_template/ui/AbstractNavigator.h"

#include <cstdint>
#include <vector>

namespace Lirra::Utils {
class ScrollSnapRect;
}

namespace Lirra::UI {

class BaseScreen;

// A navigator that lays its screens side by side as the pages of a horizontal swipe view (the
// ScrollSnapRect on its own object) and glides the view to a screen's page whenever it shows it.
class ScrollNavigator : public AbstractNavigator {
    ENGINE_COMPONENT("ScrollNavigator")

public:
    using AbstractNavigator::Initialize;

    void Reflect(Engine::Fields& fields) override;

    const std::vector<Engine::Ref<IScreen>>& Screens() const override { return _screens; }
    void     SetScreens(std::vector<Engine::Ref<IScreen>> screens) override { _screens = std::move(screens); }
    IScreen* CurrentActiveScreen() const override { return _currentActiveScreen.Get(); }

    // Makes a page of each template inside the swipe view's content (a page whose Initialize
    // throws is logged and kept), then, one turn of the main loop later, lays the pages out on
    // `_startingPage` and switches swiping on. Throws ArgumentException without templates.
    Engine::Task<void> Initialize() override;
    // Shows the screen (hiding the one shown before) and glides to its page; the current screen
    // asked for again is refreshed and glided back to. A screen that is not one of the pages
    // glides to the first.
    Engine::Task<IScreen*> ShowScreen(IScreen* screen, IViewData* data) override;
    Engine::Task<void>     RefreshScreen(IScreen* screen, IViewData* data) override;
    // Hides the current screen and forgets it.
    Engine::Task<void> HideScreen() override;
    void               ToggleSwipeControls(bool enabled);

    std::vector<Engine::Ref<BaseScreen>> _screenTemplates;
    int32_t                              _startingPage = 0;

private:
    Utils::ScrollSnapRect* Snap() const;
    void                   GlideTo(const IScreen* screen);

    std::vector<Engine::Ref<IScreen>>  _screens;
    Engine::Ref<IScreen>               _currentActiveScreen;
    Engine::Ref<Utils::ScrollSnapRect> _scrollSnapRect;
};

}  // namespace Lirra::UI
