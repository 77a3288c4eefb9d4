/*
 * Builds a flat registry of the screens in a tree of nested navigators and answers requests by
 * class and name from it. InitializeAsync walks the tree and stores for each screen its navigator
 * and the chain of screens above it; ShowScreenOf later follows that chain from the root down, and
 * IsScreenActiveOf checks it the same way. Entries hold handles, so a destroyed screen or
 * navigator reads as none and is tested for at each use. Setup comes first, then InitializeAsync,
 * then requests; before that the registry is empty and lookups only write an error.
 */
#include "ui_template/ui/UISystem.h"

#include "foundation/events_and_popups/popups/IPopup.h"
#include "foundation/events_and_popups/popups/Popups.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/ui/AbstractNavigator.h"
#include "ui_template/ui/INavigator.h"
#include "ui_template/ui/IScreen.h"

#include <algorithm>

#include <fmt/format.h>
#include <utility>

namespace Lirra::UI {

ENGINE_REGISTER_COMPONENT(UISystem);

namespace {

// The result is a view into whichever argument was chosen, so it is valid only as long as that
// string is.
std::string_view TargetName(std::string_view name, const std::string& className) {
    return name.empty() ? std::string_view(className) : name;
}

// A destroyed screen has no name left to give.
std::string NameOf(const IScreen* screen) {
    return screen != nullptr ? screen->Name() : std::string("(destroyed screen)");
}

}  // namespace

// Made up front so that Logger always has something to return, even before Setup.
UISystem::UISystem() : _engineLogger(std::make_shared<MetaKit::EngineLogger>()) {}

// Defined here because destroying _popups needs the complete popup service type, which the header
// only declares.
UISystem::~UISystem() = default;

void UISystem::Reflect(Engine::Fields& fields) {
    fields.Field("_popupsLayer", _popupsLayer);
}

void UISystem::Setup(std::shared_ptr<MetaKit::ILogger> logger) {
    _logger = std::move(logger);
}

const std::shared_ptr<MetaKit::ILogger>& UISystem::Logger() const {
    // Passing none to Setup therefore returns the system to the engine log. The reference is to a
    // member, so it must not outlive the system.
    return _logger != nullptr ? _logger : _engineLogger;
}

Engine::Camera* UISystem::UiCamera() const {
    return _uiCamera.Get();
}

Engine::Task<void> UISystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    // A missing camera is accepted and UiCamera then returns none; a missing navigator, checked
    // below, ends the initialisation.
    _uiCamera.Reset(GetComponentInChildren<Engine::Camera>());
    AbstractNavigator* const root = GetComponentInChildren<AbstractNavigator>();
    _rootNavigator.Reset(root);
    // The service is handed the logger in use at this moment, which is why Setup has to come
    // earlier.
    _popups = std::make_unique<PopupService>(Logger());
    // A failed run leaves _isInitialized false and may be tried again; without clearing, its
    // screens would be registered twice.
    _screenPathInfos.clear();
    if (root == nullptr) {
        throw Engine::InvalidOperationException(
            fmt::format("The UISystem on {0} found no navigator on its object or below it: place the "
                        "navigator of the root screens there.",
                        gameObject()->name()));
    }
    // A failed walk leaves its navigators in this list, and the root would then be taken for a
    // loop on the next try.
    _initialising.clear();
    co_await Engine::Owned(this, InitializeScreensAsync(root, nullptr));
    _initialising.clear();
    _isInitialized = true;
}

// Registers the navigator's screens, going down into each child navigator before the next sibling.
// If the root lists A and B, and A's child navigator lists C, the order is A, C, B; A and B have
// no path, and C has the path {A}.
Engine::Task<void> UISystem::InitializeScreensAsync(INavigator* navigator, Path path) {
    // A screen whose child navigator leads back up the tree would make screens for ever.
    if (std::find(_initialising.begin(), _initialising.end(), navigator) != _initialising.end()) {
        throw Engine::InvalidOperationException(
            "A screen's child navigator leads back to a navigator above it: the screen tree must not loop.");
    }
    // Entries are not removed as the walk comes back up, so a navigator may be reached only once
    // in the whole tree.
    _initialising.push_back(navigator);
    const Engine::Ref<INavigator> navigatorRef(navigator);
    // Must finish before Screens is read, since this is the step that makes them.
    co_await Engine::Owned(this, navigator->Initialize(Logger()));
    // The screens are known now; the list is copied since it belongs to the navigator.
    const std::vector<Engine::Ref<IScreen>> screens = navigator->Screens();
    for (const Engine::Ref<IScreen>& screenRef : screens) {
        IScreen* const screen = screenRef.Get();
        if (screen == nullptr) {
            continue;
        }
        // All screens of this navigator share the one path object. It is const, so a deeper level
        // has to build its own list.
        _screenPathInfos.push_back(RegisteredScreen{screenRef, ScreenPathInfo{navigatorRef, path}});
        AbstractNavigator* const child = screen->ChildNavigator();
        if (child == nullptr) {
            continue;
        }
        // A fresh copy of the path with this screen added, so the siblings' shared path stays
        // unchanged: below C, the path {A} becomes {A, C}.
        auto below = std::make_shared<std::vector<Engine::Ref<IScreen>>>();
        if (path != nullptr) {
            *below = *path;
        }
        below->push_back(screenRef);
        co_await Engine::Owned(this, InitializeScreensAsync(child, std::move(below)));
    }
}

Engine::Task<void> UISystem::InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) {
    logger.Error("UISystem initialization failed!\n{0}", Engine::Debug::Describe(error));
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> UISystem::ShutdownAsync() {
    return Engine::Task<void>::CompletedTask();
}

const UISystem::RegisteredScreen* UISystem::Find(const std::type_info& type, std::string_view target) const {
    for (const RegisteredScreen& entry : _screenPathInfos) {
        const IScreen* const screen = entry.Screen.Get();
        // The dynamic class must match exactly, so asking for a base class does not find a derived
        // screen. With two screens of the same class and name, the one registered first wins.
        if (screen != nullptr && typeid(*screen) == type && screen->Name() == target) {
            return &entry;
        }
    }
    return nullptr;
}

const UISystem::RegisteredScreen* UISystem::EntryOf(const IScreen* screen) const {
    // Needed because destroyed entries also read as null: without this test, a null argument would
    // match the first of them.
    if (screen == nullptr) {
        return nullptr;
    }
    for (const RegisteredScreen& entry : _screenPathInfos) {
        if (entry.Screen.Get() == screen) {
            return &entry;
        }
    }
    return nullptr;
}

void UISystem::WriteNotFound(const std::string& className, std::string_view target) const {
    Logger()->Error("Requested screen type {0} with name \"{1}\" doesn't exists", className, target);
}

void UISystem::WriteFaultyPath(const IScreen* ancestor, std::string_view target) const {
    Logger()->Error("Faulty screen path, {0} with name \"{1}\" doesn't exists", NameOf(ancestor), target);
}

INavigator* UISystem::ParentNavigatorOf(const IScreen* screen) const {
    const RegisteredScreen* const entry = EntryOf(screen);
    // Also none when the navigator itself has been destroyed, so callers need a single null test
    // for all these cases.
    return entry != nullptr ? entry->Path.ParentNavigator.Get() : nullptr;
}

Engine::Task<IScreen*> UISystem::ShowScreenOf(const std::type_info& type, const std::string& className,
                                              std::string name, IViewData* data) {
    const std::string             target(TargetName(name, className));
    const RegisteredScreen* const found = Find(type, target);
    if (found == nullptr) {
        WriteNotFound(className, target);
        co_return nullptr;
    }
    // Copied: the flow waits below, and only the handles are read again after each wait.
    const Engine::Ref<IScreen> screenRef = found->Screen;
    const ScreenPathInfo       path = found->Path;
    // Opens the way from the root down. For C on the path {A, B}, A is shown in the root
    // navigator, then B in A's navigator, and last C in B's.
    if (path.ParentScreens != nullptr) {
        for (const Engine::Ref<IScreen>& ancestorRef : *path.ParentScreens) {
            IScreen* const    ancestor = ancestorRef.Get();
            INavigator* const navigator = ParentNavigatorOf(ancestor);
            // A destroyed ancestor ends up here too, since ParentNavigatorOf gives none for null;
            // past this test the ancestor is known to be live.
            if (navigator == nullptr) {
                // The ancestors shown so far stay shown.
                WriteFaultyPath(ancestor, target);
                co_return nullptr;
            }
            const IScreen* const current = navigator->CurrentActiveScreen();
            // An ancestor already current is skipped, because showing it again would make its
            // navigator refresh it or log that it is visible.
            if (current != nullptr && current->Id() == ancestor->Id()) {
                continue;
            }
            // Ancestors are shown without data: the data is the requested screen's.
            co_await Engine::Owned(this, navigator->ShowScreen(ancestor, nullptr));
        }
    }
    INavigator* const navigator = path.ParentNavigator.Get();
    IScreen* const    screen = screenRef.Get();
    // Tested only now because either one may have been destroyed while the ancestors were being
    // shown.
    if (navigator == nullptr || screen == nullptr) {
        WriteNotFound(className, target);
        co_return nullptr;
    }
    IScreen* const result = co_await Engine::Owned(this, navigator->ShowScreen(screen, data));
    // The event carries the requested screen, not the result, and is dropped if that screen was
    // destroyed during the wait.
    if (IScreen* const shown = screenRef.Get()) {
        OnScreenShown.Invoke(shown);
    }
    co_return result;
}

Engine::Task<void> UISystem::RefreshScreenOf(const std::type_info& type, const std::string& className,
                                             std::string name, IViewData* data) {
    const std::string             target(TargetName(name, className));
    const RegisteredScreen* const found = Find(type, target);
    INavigator* const             navigator = found != nullptr ? found->Path.ParentNavigator.Get() : nullptr;
    if (navigator == nullptr) {
        WriteNotFound(className, target);
        co_return;
    }
    // The entry pointer leads into _screenPathInfos and is read before the wait, not after. The
    // screens above are neither shown nor checked.
    co_await Engine::Owned(this, navigator->RefreshScreen(found->Screen.Get(), data));
}

bool UISystem::IsScreenActiveOf(const std::type_info& type, const std::string& className,
                                std::string_view name) const {
    const std::string_view        target = TargetName(name, className);
    const RegisteredScreen* const found = Find(type, target);
    if (found == nullptr) {
        WriteNotFound(className, target);
        return false;
    }
    if (found->Path.ParentScreens != nullptr) {
        for (const Engine::Ref<IScreen>& ancestorRef : *found->Path.ParentScreens) {
            const IScreen* const    ancestor = ancestorRef.Get();
            const INavigator* const navigator = ParentNavigatorOf(ancestor);
            if (navigator == nullptr) {
                WriteFaultyPath(ancestor, target);
                return false;
            }
            const IScreen* const current = navigator->CurrentActiveScreen();
            // One ancestor that is not current is enough for false, even if the screen is current
            // in its own navigator: C does not count as active while B covers its parent A.
            if (current == nullptr || current->Id() != ancestor->Id()) {
                return false;
            }
        }
    }
    const INavigator* const navigator = found->Path.ParentNavigator.Get();
    const IScreen* const    current = navigator != nullptr ? navigator->CurrentActiveScreen() : nullptr;
    // Find returned a live screen and nothing has been awaited since, so its handle can be read
    // without a test.
    return current != nullptr && current->Id() == found->Screen.Get()->Id();
}

IScreen* UISystem::GetScreenOf(const std::type_info& type, const std::string& className,
                               std::string_view name) const {
    const std::string_view        target = TargetName(name, className);
    const RegisteredScreen* const found = Find(type, target);
    const INavigator* const       navigator = found != nullptr ? found->Path.ParentNavigator.Get() : nullptr;
    if (navigator == nullptr) {
        WriteNotFound(className, target);
        return nullptr;
    }
    // The navigator's present list decides, not the registry entry, so a registered screen since
    // removed through SetScreens gives none.
    for (const Engine::Ref<IScreen>& screenRef : navigator->Screens()) {
        IScreen* const screen = screenRef.Get();
        if (screen != nullptr && typeid(*screen) == type && screen->Name() == target) {
            return screen;
        }
    }
    return nullptr;
}

MetaKit::Tembu::UI::Popups::IPopup<void>* UISystem::InstantiatePopup(Engine::Component* popup) {
    if (popup == nullptr) {
        throw Engine::ArgumentNullException("Popup cannot be null");
    }
    // Checked before copying, so a component of the wrong kind leaves no stray copy in the scene.
    if (dynamic_cast<MetaKit::Tembu::UI::Popups::IPopup<void>*>(popup) == nullptr) {
        throw Engine::ArgumentException("Popup needs to be of type IPopup");
    }
    Engine::RectTransform* const layer = _popupsLayer.Get();
    // Without a layer, the copy is made with no parent.
    Engine::Component* const     copy = Engine::Instantiate(static_cast<const Engine::Component*>(popup),
                                                        layer != nullptr ? layer->transform() : nullptr);
    // The copy comes back as a plain Component, so its popup interface has to be looked up again.
    return dynamic_cast<MetaKit::Tembu::UI::Popups::IPopup<void>*>(copy);
}

}  // namespace Lirra::UI
