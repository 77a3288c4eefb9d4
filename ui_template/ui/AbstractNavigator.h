#pragma once

#include "platform/engine/Behaviour.h"
#include "ui_template/ui/INavigator.h"

#include <memory>
#include <vector>

namespace Lirra::UI {

// Base of the template's navigators: a scene component that keeps the logger it is initialised
// with and leaves the screens and their showing to the navigator. Until it is given a logger it
// writes through the engine log, so no warning is lost.
class AbstractNavigator : public Engine::Behaviour, public INavigator {
public:
    AbstractNavigator();

    const std::vector<Engine::Ref<IScreen>>& Screens() const override = 0;
    virtual void                             SetScreens(std::vector<Engine::Ref<IScreen>> screens) = 0;
    IScreen*                                 CurrentActiveScreen() const override = 0;
    // Makes the screens; called by Initialize(logger) once the logger is kept.
    virtual Engine::Task<void> Initialize() = 0;
    Engine::Task<IScreen*>     ShowScreen(IScreen* screen, IViewData* data) override = 0;
    Engine::Task<void>         RefreshScreen(IScreen* screen, IViewData* data) override = 0;
    Engine::Task<void>         HideScreen() override = 0;

    // Keeps `logger` (none keeps the engine log) and returns the task of Initialize().
    Engine::Task<void>                       Initialize(std::shared_ptr<MetaKit::ILogger> logger) final;
    const std::shared_ptr<MetaKit::ILogger>& Logger() const final { return _logger; }

private:
    std::shared_ptr<MetaKit::ILogger> _logger;
};

}  // namespace Lirra::UI
