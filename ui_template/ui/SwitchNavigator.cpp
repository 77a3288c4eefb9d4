/*
 * Keeps copies of the templates under its own object and makes at most one of them current.
 * ShowScreen hides the old current screen before showing the new one, and HideScreen leaves none
 * current. Screens are compared by Id, and _currentActiveScreen is the only record of what is
 * shown, so a screen shown without going through ShowScreen is unknown here.
 */
#include "ui_template/ui/SwitchNavigator.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Owned.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/ui/BaseScreen.h"

#include <fmt/format.h>

namespace Lirra::UI {

ENGINE_REGISTER_COMPONENT(SwitchNavigator);

void SwitchNavigator::Reflect(Engine::Fields& fields) {
    fields.Field("_screenTemplates", _screenTemplates);
}

Engine::Task<void> SwitchNavigator::Initialize() {
    if (_screenTemplates.empty()) {
        throw Engine::ArgumentException("Navigator must have screens assigned to be initialized");
    }
    _screens.clear();
    _screens.reserve(_screenTemplates.size());
    for (size_t i = 0; i < _screenTemplates.size(); ++i) {
        const BaseScreen* const screenTemplate = _screenTemplates[i].Get();
        if (screenTemplate == nullptr) {
            // Copies made for earlier entries are already listed by now: a gap at index 2 leaves
            // screens 0 and 1 in _screens.
            throw Engine::ArgumentException(
                fmt::format("The navigator {0} has no screen template at _screenTemplates[{1}]: set every "
                            "entry to a screen of the scene.",
                            gameObject()->name(), i));
        }
        BaseScreen* const screen = Engine::Instantiate(screenTemplate, transform());
        // Runs before the copy is listed, so a copy whose Initialize throws never enters _screens.
        screen->Initialize();
        _screens.emplace_back(screen);
    }
    // Nothing is awaited above; this statement is what makes the function a coroutine and gives it
    // a Task to return.
    co_return;
}

Engine::Task<IScreen*> SwitchNavigator::ShowScreen(IScreen* screen, IViewData* data) {
    if (screen == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'screen')");
    }
    IScreen* const current = _currentActiveScreen.Get();
    if (current == nullptr) {
        _currentActiveScreen.Reset(screen);
        co_await Engine::Owned(this, screen->Show(data));
    } else if (current->Id() == screen->Id()) {
        Logger()->Warning("Screen {0} is already visible..", screen->Name());
    } else {
        // The old screen stays current until its Hide has finished, so CurrentActiveScreen still
        // returns it during that wait.
        co_await Engine::Owned(this, current->Hide());
        _currentActiveScreen.Reset(screen);
        co_await Engine::Owned(this, screen->Show(data));
    }
    // Read again after the waits: another call may have changed the current screen, or it may have
    // been destroyed, so this can differ from the one asked for.
    co_return _currentActiveScreen.Get();
}

Engine::Task<void> SwitchNavigator::RefreshScreen(IScreen* screen, IViewData* data) {
    if (screen == nullptr) {
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'screen')");
    }
    co_await Engine::Owned(this, screen->Refresh(data));
}

Engine::Task<void> SwitchNavigator::HideScreen() {
    IScreen* const current = _currentActiveScreen.Get();
    if (current == nullptr) {
        co_return;
    }
    // Cleared before the wait, so the navigator already reports no current screen while the old
    // one is hiding.
    _currentActiveScreen.Reset();
    co_await Engine::Owned(this, current->Hide());
}

}  // namespace Lirra::UI
