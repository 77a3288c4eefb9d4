/*
 * Drives a paged swipe view: Initialize turns the templates into pages under the ScrollSnapRect's
 * container, and ShowScreen switches the current screen, then glides the view to its page. The
 * swipe view is reached through Snap, which throws when it is missing, so Initialize must have run
 * before a glide or a swipe toggle. The current screen changes only in ShowScreen and HideScreen;
 * swiping to another page does not update it here.
 */
#include "ui_template/ui/ScrollNavigator.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/ui/BaseScreen.h"
#include "ui_template/utils/ScrollSnapRect.h"

#include <fmt/format.h>

namespace Lirra::UI {

ENGINE_REGISTER_COMPONENT(ScrollNavigator);

void ScrollNavigator::Reflect(Engine::Fields& fields) {
    fields.Field("_screenTemplates", _screenTemplates);
    fields.Field("_startingPage", _startingPage);
}

Utils::ScrollSnapRect* ScrollNavigator::Snap() const {
    Utils::ScrollSnapRect* const snap = _scrollSnapRect.Get();
    if (snap == nullptr) {
        throw Engine::InvalidOperationException(fmt::format(
            "The ScrollNavigator on {0} needs a ScrollSnapRect on its object, whose view holds the pages.",
            gameObject()->name()));
    }
    return snap;
}

Engine::Task<void> ScrollNavigator::Initialize() {
    if (_screenTemplates.empty()) {
        throw Engine::ArgumentException("Navigator must have screens assigned to be initialized");
    }
    _scrollSnapRect.Reset(GetComponent<Utils::ScrollSnapRect>());
    // Snap throws here when the component is missing, before the old page list is cleared.
    Engine::Transform* const content = Snap()->Container()->transform();
    _screens.clear();
    for (size_t i = 0; i < _screenTemplates.size(); ++i) {
        const BaseScreen* const screenTemplate = _screenTemplates[i].Get();
        if (screenTemplate == nullptr) {
            throw Engine::ArgumentException(
                fmt::format("The navigator {0} has no screen template at _screenTemplates[{1}]: set every "
                            "entry to a screen of the scene.",
                            gameObject()->name(), i));
        }
        BaseScreen* const screen = Engine::Instantiate(screenTemplate, content);
        // A page that fails is logged and still listed, so page indexes keep matching template
        // indexes: with three templates and a failure at index 1, the last page stays at index 2.
        try {
            screen->Initialize();
        } catch (const std::exception& error) {
            Logger()->Error("Something went wrong trying initialize '{0}', {1}", screen->Name(),
                            Engine::Debug::Describe(error));
        }
        _screens.emplace_back(screen);
    }
    // The pages are laid out once the engine has placed the copies.
    co_await Engine::Owned(this, Engine::Yield());
    // Looked up again because the component may have gone during the wait. Laying out on
    // _startingPage only positions the view; no screen becomes current until ShowScreen.
    Utils::ScrollSnapRect* const snap = Snap();
    snap->Initialize(_startingPage);
    snap->ToggleSwipeControls(true);
}

void ScrollNavigator::GlideTo(const IScreen* screen) {
    // Stays -1 when no live page has the screen's id, and is handed to LerpToPanel like that.
    int32_t index = -1;
    for (size_t i = 0; i < _screens.size(); ++i) {
        const IScreen* const page = _screens[i].Get();
        // Destroyed pages are passed over but still counted, so the index remains the page's
        // position: with ids 11, destroyed, 13, a screen with id 13 gives 2.
        if (page != nullptr && page->Id() == screen->Id()) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    Snap()->LerpToPanel(index);
}

Engine::Task<IScreen*> ScrollNavigator::ShowScreen(IScreen* screen, IViewData* data) {
    if (screen == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'screen')");
    }
    // The handle tells after the waits below whether the screen still exists; a raw pointer could
    // not.
    const Engine::Ref<IScreen> screenRef(screen);
    IScreen* const             current = _currentActiveScreen.Get();
    if (current == nullptr) {
        _currentActiveScreen.Reset(screen);
        co_await Engine::Owned(this, screen->Show(data));
    } else if (current->Id() == screen->Id()) {
        Logger()->Info("Screen {0} is already visible.. refreshing.", screen->Name());
        // The glide further down still runs after this refresh, which brings the view back if the
        // user has swiped away from the current screen.
        co_await Engine::Owned(this, RefreshScreen(screen, data));
    } else {
        co_await Engine::Owned(this, current->Hide());
        _currentActiveScreen.Reset(screen);
        co_await Engine::Owned(this, screen->Show(data));
    }
    if (const IScreen* const shown = screenRef.Get()) {
        GlideTo(shown);
    }
    co_return _currentActiveScreen.Get();
}

Engine::Task<void> ScrollNavigator::RefreshScreen(IScreen* screen, IViewData* data) {
    if (screen == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'screen')");
    }
    co_await Engine::Owned(this, screen->Refresh(data));
}

Engine::Task<void> ScrollNavigator::HideScreen() {
    IScreen* const current = _currentActiveScreen.Get();
    if (current == nullptr) {
        Logger()->Info("There are no currently active screens under this navigator.");
        co_return;
    }
    // Forgotten before the wait, so a ShowScreen arriving during the hide finds no current screen
    // and does not hide this one again. The view itself is not moved.
    _currentActiveScreen.Reset();
    co_await Engine::Owned(this, current->Hide());
}

void ScrollNavigator::ToggleSwipeControls(bool enabled) {
    Snap()->ToggleSwipeControls(enabled);
}

}  // namespace Lirra::UI
