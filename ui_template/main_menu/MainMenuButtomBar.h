#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "ui_template/main_menu/ButtonAnimationVariables.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
}
namespace Lirra::UI {
class IScreen;
class IViewData;
class UISystem;
}  // namespace Lirra::UI

namespace Lirra::UI::Template {

class BottomBarButton;

// The main menu's bottom bar: one tab per page of the menu. Pressing a tab shows its page through
// the UISystem; whenever one of the menu's pages is shown (by a tab or a swipe) the bar selects
// its tab and slides the highlight box under it. The tabs are set up on the first HomeScreen the
// system shows. Spelled as the template spells it.
class MainMenuButtomBar final : public Engine::Behaviour {
    ENGINE_COMPONENT("MainMenuButtomBar")

public:
    // Shows one page's screen through the UISystem.
    using ShowScreenDelegate = std::function<Engine::Task<IScreen*>(IViewData*)>;

    static constexpr float ShakeSeconds = 0.1f;
    static constexpr float ShakeStrength = 20.0f;
    static constexpr int   ShakeVibrato = 20;
    static constexpr float ShakeRandomness = 90.0f;

    void Reflect(Engine::Fields& fields) override;
    // Collapses the highlight box to no width, keeping its height.
    void Start() override;
    void OnDestroy() override;

    // Finds the UISystem through the kit's lookup and listens to the screens it shows.
    void Initialize();
    void OnScreenShown(IScreen* screen);

    bool                   IsInitialized() const { return _isInitialized; }
    const BottomBarButton* CurrentActiveButton() const;
    float                  ButtonOffset() const { return _buttonOffset; }

    std::vector<Engine::Ref<BottomBarButton>> _bottomBarButtons;
    std::vector<std::string>                  _bottomBarButtonNames;
    Engine::Ref<Engine::RectTransform>        _highlightBox;
    ButtonAnimationVariables                  _animVariable;

private:
    void SetUpTabs();
    void Select(BottomBarButton* tab);
    void FitHighlight(BottomBarButton* tab);

    Engine::Ref<BottomBarButton>      _currentActiveButton;
    Engine::Ref<UISystem>             _uiSystem;
    Engine::ScopedSignalConnection    _shown;
    float                             _buttonOffset = 0;
    std::vector<Engine::Ref<IScreen>> _screens;
    bool                              _hasScreens = false;
    bool                              _isInitialized = false;
};

}  // namespace Lirra::UI::Template
