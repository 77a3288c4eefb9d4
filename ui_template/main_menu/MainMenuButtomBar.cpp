/*
 * Keeps the main menu's bottom bar in step with the page on show. Initialize subscribes to the UI
 * system's shown event, and the first home page reported builds the tabs, pairing pages, buttons
 * and labels by index. A tab's click only asks the system for its page; the selection changes when
 * the shown event comes back, through OnScreenShown and Select. The first tab to finish its
 * activation then gives the highlight its width and fixes the offset later slides use.
 */
#include "ui_template/main_menu/MainMenuButtomBar.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/TweenEnums.h"
#include "platform/tween/UiShortcuts.h"
#include "ui_template/main_menu/BottomBarButton.h"
#include "ui_template/main_menu/HomeScreen.h"
#include "ui_template/main_menu/MainMenuScreen.h"
#include "ui_template/ui/AbstractNavigator.h"
#include "ui_template/ui/IScreen.h"
#include "ui_template/ui/UISystem.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(MainMenuButtomBar);

void MainMenuButtomBar::Reflect(Engine::Fields& fields) {
    fields.Field("_bottomBarButtons", _bottomBarButtons);
    fields.Field("_bottomBarButtonNames", _bottomBarButtonNames);
    fields.Field("_highlightBox", _highlightBox);
    fields.Field("_animVariable", _animVariable);
}

void MainMenuButtomBar::Start() {
    if (Engine::RectTransform* const highlight = _highlightBox.Get()) {
        // Zero width is also the mark FitHighlight reads as not yet fitted, so nothing else should
        // size the highlight before the first activation.
        highlight->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, 0);
    }
}

void MainMenuButtomBar::OnDestroy() {
    _shown.Disconnect();
}

void MainMenuButtomBar::Initialize() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<UISystem>          system =
        coordinator != nullptr ? coordinator->GetSystem<UISystem>() : nullptr;
    _uiSystem.Reset(system.get());
    if (system == nullptr) {
        Engine::Debug::LogError(
            fmt::format("The bottom bar on {0} found no UISystem through the kit's lookup: "
                        "register the scene's UISystem before it initialises.",
                        gameObject()->name()));
        // Without a system there is no subscription, so no tab is ever set up or selected from
        // here.
        return;
    }
    _shown = system->OnScreenShown.SubscribeScoped([this](IScreen* screen) { OnScreenShown(screen); },
                                                   LifetimeToken());
}

const BottomBarButton* MainMenuButtomBar::CurrentActiveButton() const {
    return _currentActiveButton.Get();
}

void MainMenuButtomBar::SetUpTabs() {
    UISystem* const                system = _uiSystem.Get();
    IScreen* const                 menu = system != nullptr ? system->GetScreen<MainMenuScreen>() : nullptr;
    const AbstractNavigator* const pages = menu != nullptr ? menu->ChildNavigator() : nullptr;
    // Leaves _isInitialized false, so the next showing of the home page tries again.
    if (pages == nullptr) {
        return;
    }
    _screens = pages->Screens();
    _hasScreens = true;
    // A tab needs both a button and a label: 5 buttons, 4 labels and 6 pages give 4 tabs, and the
    // last two pages get none.
    const size_t tabs = std::min(_bottomBarButtons.size(), _bottomBarButtonNames.size());
    if (tabs < _screens.size()) {
        system->Logger()->Error("The bottom bar on {0} has {1} tabs and {2} labels for {3} pages: the pages "
                                "without both keep no tab.",
                                gameObject()->name(), _bottomBarButtons.size(), _bottomBarButtonNames.size(),
                                _screens.size());
    }
    const Engine::Ref<UISystem> systemRef(system);
    for (size_t i = 0; i < _screens.size() && i < tabs; ++i) {
        const IScreen* const   page = _screens[i].Get();
        BottomBarButton* const tab = _bottomBarButtons[i].Get();
        if (page == nullptr || tab == nullptr) {
            // Skips the index without closing the gap, since OnScreenShown finds a tab by its
            // page's position.
            continue;
        }
        // Each tab shows its own page, by the page's run-time class and its name, so two pages of
        // one class each keep their own tab. type_info objects live as long as the program.
        const std::type_info* const type = &typeid(*page);
        // Holds the system through a Ref, so a click after the system is gone yields a null screen
        // instead of a call on it.
        const ShowScreenDelegate    show = [systemRef, type, name = page->Name()](IViewData* data) {
            UISystem* const target = systemRef.Get();
            return target != nullptr ? target->ShowScreenOfType(*type, name, data)
                                        : Engine::Task<IScreen*>::FromResult(nullptr);
        };
        // The bar does not wait for the page; the shown event tells it when to move the selection.
        tab->Init([show] { show(nullptr).Forget(); }, _bottomBarButtonNames[i], _animVariable);
    }
    _isInitialized = true;
}

void MainMenuButtomBar::OnScreenShown(IScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    // Runs before the search below, so the home page that triggers the set-up also gets its own
    // tab selected in the same call.
    if (!_isInitialized && dynamic_cast<HomeScreen*>(screen) != nullptr) {
        SetUpTabs();
    }
    if (!_hasScreens) {
        return;
    }
    const auto found =
        std::find_if(_screens.begin(), _screens.end(),
                     [screen](const Engine::Ref<IScreen>& page) { return page.Get() == screen; });
    if (found == _screens.end()) {
        return;
    }
    const auto index = static_cast<size_t>(found - _screens.begin());
    // The same limit as in SetUpTabs: with 4 labels, the page at index 4 has no tab and the
    // selection stays as it was.
    if (index >= _bottomBarButtons.size() || index >= _bottomBarButtonNames.size()) {
        return;
    }
    if (BottomBarButton* const tab = _bottomBarButtons[index].Get()) {
        Select(tab);
    }
}

void MainMenuButtomBar::Select(BottomBarButton* tab) {
    Engine::RectTransform* const highlight = _highlightBox.Get();
    // A selected tab ignores clicks, so this branch answers a page reported as shown again by some
    // other route; the highlight shakes and the selection stays.
    if (tab == _currentActiveButton.Get()) {
        if (highlight != nullptr) {
            Tweening::DOShakePosition(highlight->transform(), ShakeSeconds, ShakeStrength, ShakeVibrato,
                                      ShakeRandomness, false, true, Tweening::ShakeRandomnessMode::Full);
        }
        return;
    }
    if (BottomBarButton* const current = _currentActiveButton.Get()) {
        current->ToggleButtonActive(false, nullptr);
    }
    if (!tab->Active()) {
        Engine::RectTransform* const tabRect = tab->RectTransform();
        if (highlight != nullptr && tabRect != nullptr) {
            const float h = highlight->anchoredPosition().x;
            const float b = tabRect->anchoredPosition().x;
            // Aims at where the tab will rest, not where it is now. With tabs side by side, 100
            // wide and 150 when selected, the offset is 25. Moving right from the first tab to the
            // second, centred at 200, the first shrinks by 50 and the second grows by 25 each way,
            // so it rests at 175. Moving left to a first tab centred at 50, it ends at 75. Until
            // FitHighlight has run, the offset is whatever the field starts with.
            const float target = h - b >= 0 ? b + _buttonOffset : b - _buttonOffset;
            Tweening::DOAnchorPosX(highlight, target, _animVariable.HighlightSlideTime)
                .SetEase(_animVariable.HighlightSlideEase);
        }
        // Completion comes after this call has returned, so both objects are reached through Refs
        // and checked again.
        const Engine::Ref<MainMenuButtomBar> self(this);
        const Engine::Ref<BottomBarButton>   tabRef(tab);
        tab->ToggleButtonActive(true, [self, tabRef] {
            MainMenuButtomBar* const bar = self.Get();
            BottomBarButton* const   activated = tabRef.Get();
            if (bar != nullptr && activated != nullptr) {
                bar->FitHighlight(activated);
            }
        });
    }
    // Recorded at once, not on completion, so a page shown during the animation unselects the
    // right tab.
    _currentActiveButton.Reset(tab);
}

void MainMenuButtomBar::FitHighlight(BottomBarButton* tab) {
    Engine::RectTransform* const highlight = _highlightBox.Get();
    Engine::RectTransform* const tabRect = tab->RectTransform();
    // Only the first tab to finish its activation sizes the highlight and fixes the offset.
    if (highlight == nullptr || tabRect == nullptr || highlight->rect().width != 0) {
        return;
    }
    // Called on completion of the activation, when the tab has its selected width.
    const float width = tabRect->rect().width;
    highlight->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
    // The slide's target was computed before the tab widened, so the highlight is set on the tab's
    // present position; its height on screen is kept.
    highlight->set_anchoredPosition(
        glm::vec2(tabRect->anchoredPosition().x, highlight->anchoredPosition().y));
    const BottomBarButton* const first =
        _bottomBarButtons.empty() ? nullptr : _bottomBarButtons.front().Get();
    Engine::RectTransform* const firstRect = first != nullptr ? first->RectTransform() : nullptr;
    const float                  firstWidth = firstRect != nullptr ? firstRect->rect().width : width;
    // Half the width a tab gains, with the front tab standing for an unselected one: 150 against
    // 100 gives 25. If the front tab is the activated one, or is missing, the widths are equal and
    // the offset is 0.
    _buttonOffset = (width - firstWidth) * 0.5f;
}

}  // namespace Lirra::UI::Template
