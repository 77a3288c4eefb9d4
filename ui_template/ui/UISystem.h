#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "ui_template/ui/ClassName.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {
class Camera;
class Component;
class RectTransform;
}  // namespace Engine
namespace MetaKit {
class ILogger;
}
namespace MetaKit::Tembu::UI::Popups {
template <class T>
class IPopup;
class Popups;
}  // namespace MetaKit::Tembu::UI::Popups

namespace Lirra::UI {

class AbstractNavigator;
class INavigator;
class IScreen;
class IViewData;

// The template's screen tree and popup host: a scene component with the shape of a kit global
// system. Initialising it walks the first navigator on or below its object, and the navigators of
// the screens below it, registering every screen depth first with where it sits; from then on a
// screen is shown, refreshed, tested and found by its class and name, and showing it first shows
// every screen above it. It also owns the popup service through which popups are opened, and the
// layer in which popup copies are made.
//
// Nothing builds or registers it on its own: a scene that holds it calls Setup, adds it to the
// kit's container where the template's lookups need it, initialises it and shows a first screen.
// Until Setup gives it a logger it writes through the engine log.
class UISystem : public Engine::Behaviour, public MetaKit::IGlobalSystem {
    ENGINE_COMPONENT("UISystem")

public:
    using PopupService = MetaKit::Tembu::UI::Popups::Popups;

    // Where a registered screen sits: the navigator that lists it, and the screens whose child
    // navigators lead from the root navigator down to that navigator, the root's screen first
    // (none for the root navigator's screens). The screens of one navigator share one list.
    struct ScreenPathInfo {
        Engine::Ref<INavigator>                                  ParentNavigator;
        std::shared_ptr<const std::vector<Engine::Ref<IScreen>>> ParentScreens;
    };

    UISystem();
    ~UISystem() override;

    void Reflect(Engine::Fields& fields) override;

    std::string Name() const override { return "UISystem"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // The logger of the system, its navigators and its popup service; call it before
    // InitializeAsync. None keeps the engine log.
    void Setup(std::shared_ptr<MetaKit::ILogger> logger);
    // Builds the screen tree (once; later calls complete at once). Fails, leaving the system
    // uninitialised, when there is no navigator or a navigator cannot make its screens.
    Engine::Task<void> InitializeAsync() override;
    // Writes "UISystem initialization failed!" and the error through `logger`.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    // Nothing to stop: the screens belong to the scene.
    Engine::Task<void> ShutdownAsync() override;

    // Shows the registered screen whose class is exactly T and whose Name is `name` (T's short
    // class name when empty), after each screen above it that its navigator does not show yet;
    // then raises OnScreenShown with it. Yields the screen's navigator's current screen, or none
    // (with the error written) when no such screen is registered.
    template <class T>
    Engine::Task<IScreen*> ShowScreen(IViewData* data) {
        return ShowScreenOf(typeid(T), ShortClassNameOf<T>(), std::string(), data);
    }
    template <class T>
    Engine::Task<IScreen*> ShowScreen(std::string name, IViewData* data) {
        return ShowScreenOf(typeid(T), ShortClassNameOf<T>(), std::move(name), data);
    }
    // ShowScreen for a class known only at run time (a page's, a tab's): the screen whose class is
    // exactly `type` and whose Name is `name` (the class's short name when empty).
    Engine::Task<IScreen*> ShowScreenOfType(const std::type_info& type, std::string name, IViewData* data) {
        return ShowScreenOf(type, ShortClassName(type), std::move(name), data);
    }
    // Refreshes the screen found as ShowScreen finds it, shown or not.
    template <class T>
    Engine::Task<void> RefreshScreen(IViewData* data) {
        return RefreshScreenOf(typeid(T), ShortClassNameOf<T>(), std::string(), data);
    }
    template <class T>
    Engine::Task<void> RefreshScreen(std::string name, IViewData* data) {
        return RefreshScreenOf(typeid(T), ShortClassNameOf<T>(), std::move(name), data);
    }
    // Whether the screen and every screen above it are their navigators' current screens.
    template <class T>
    bool IsScreenActive(std::string_view name = {}) const {
        return IsScreenActiveOf(typeid(T), ShortClassNameOf<T>(), name);
    }
    // The registered screen, or none (with the error written).
    template <class T>
    IScreen* GetScreen(std::string_view name = {}) const {
        return GetScreenOf(typeid(T), ShortClassNameOf<T>(), name);
    }

    // Makes a copy of the popup's object under `_popupsLayer` and returns the copy's popup. The
    // caller initialises it, opens it, waits for its selection and closes it through Popups().
    // Throws ArgumentNullException for none and ArgumentException for a component that is no
    // popup.
    MetaKit::Tembu::UI::Popups::IPopup<void>* InstantiatePopup(Engine::Component* popup);

    // The first camera on the system's object or below it, taken at initialisation.
    Engine::Camera* UiCamera() const;
    // The popup service, made at initialisation; none before.
    PopupService* Popups() const { return _popups.get(); }
    // The logger in use: the one Setup gave, or the engine log.
    const std::shared_ptr<MetaKit::ILogger>& Logger() const;
    // Every registered screen with where it sits, in registration order (depth first).
    struct RegisteredScreen {
        Engine::Ref<IScreen> Screen;
        ScreenPathInfo       Path;
    };
    const std::vector<RegisteredScreen>& ScreenPathInfos() const { return _screenPathInfos; }

    // Raised after every ShowScreen that found its screen, with that screen.
    Engine::Signal<IScreen*> OnScreenShown;

    // The parent of every popup copy; set in the scene data.
    Engine::Ref<Engine::RectTransform> _popupsLayer;

private:
    using Path = std::shared_ptr<const std::vector<Engine::Ref<IScreen>>>;

    Engine::Task<void>     InitializeScreensAsync(INavigator* navigator, Path path);
    Engine::Task<IScreen*> ShowScreenOf(const std::type_info& type, const std::string& className,
                                        std::string name, IViewData* data);
    Engine::Task<void>     RefreshScreenOf(const std::type_info& type, const std::string& className,
                                           std::string name, IViewData* data);
    bool                   IsScreenActiveOf(const std::type_info& type, const std::string& className,
                                            std::string_view name) const;
    IScreen*               GetScreenOf(const std::type_info& type, const std::string& className,
                                       std::string_view name) const;

    // The first registered screen of exactly that class with that name, or none.
    const RegisteredScreen* Find(const std::type_info& type, std::string_view target) const;
    // The registry entry of a live screen, or none.
    const RegisteredScreen* EntryOf(const IScreen* screen) const;
    // The navigator that lists a registered screen; none for a screen that is not registered.
    INavigator* ParentNavigatorOf(const IScreen* screen) const;
    void        WriteNotFound(const std::string& className, std::string_view target) const;
    void        WriteFaultyPath(const IScreen* ancestor, std::string_view target) const;

    std::shared_ptr<MetaKit::ILogger> _logger;        // given by Setup; none before
    std::shared_ptr<MetaKit::ILogger> _engineLogger;  // used while there is none
    std::unique_ptr<PopupService>     _popups;
    Engine::Ref<Engine::Camera>       _uiCamera;
    Engine::Ref<AbstractNavigator>    _rootNavigator;
    std::vector<RegisteredScreen>     _screenPathInfos;  // registration order
    std::vector<const INavigator*>    _initialising;     // the navigators of the walk so far
    bool                              _isInitialized = false;
};

}  // namespace Lirra::UI
