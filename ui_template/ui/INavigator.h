#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"

#include <memory>
#include <vector>

namespace MetaKit {
class ILogger;
}

namespace Lirra::UI {

class IScreen;
class IViewData;

// Holds an ordered list of screens and shows one of them at a time.
class INavigator {
public:
    virtual ~INavigator() = default;

    // The navigator's screens, in order; a destroyed one reads as none.
    virtual const std::vector<Engine::Ref<IScreen>>& Screens() const = 0;
    // The screen shown, or none.
    virtual IScreen* CurrentActiveScreen() const = 0;
    // Where the navigator writes its warnings; never none.
    virtual const std::shared_ptr<MetaKit::ILogger>& Logger() const = 0;
    // Keeps the logger and makes the screens.
    virtual Engine::Task<void> Initialize(std::shared_ptr<MetaKit::ILogger> logger) = 0;
    // Shows the screen (hiding the one shown before, as the navigator does it); yields the
    // navigator's current screen afterwards.
    virtual Engine::Task<IScreen*> ShowScreen(IScreen* screen, IViewData* data) = 0;
    virtual Engine::Task<void>     RefreshScreen(IScreen* screen, IViewData* data) = 0;
    virtual Engine::Task<void>     HideScreen() = 0;
};

}  // namespace Lirra::UI
