/*
 * Runs the template's UI in a scene: it waits for the kit's container, lends it the scene's
 * UISystem, initialises that, then starts the side systems, the home page and the leaderboard in
 * that order. Controls reach it through OnUIEvent, which starts a detached coroutine for a screen
 * or popup, or picks a board at once. Screens shown, popup answers and scene loads are gathered in
 * lists, while the const getters read the live UI. Objects can go away during a wait, so the
 * coroutines look them up again through references afterwards.
 */
#include "ui_template/sample/UITemplateSample.h"

#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "foundation/events_and_popups/popups/Popups.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/systems/LeaderboardsSystem.h"
#include "ui_template/leaderboards/GlobalBackendLeaderboardProvider.h"
#include "ui_template/leaderboards/screen/LeaderboardCategoryButton.h"
#include "ui_template/leaderboards/screen/LeaderboardScreen.h"
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"
#include "ui_template/main_menu/BottomBarButton.h"
#include "ui_template/main_menu/ChallengesScreen.h"
#include "ui_template/main_menu/HomeScreen.h"
#include "ui_template/main_menu/MainMenuButtomBar.h"
#include "ui_template/main_menu/MainMenuScreen.h"
#include "ui_template/popups/ChangeUsernamePopup.h"
#include "ui_template/popups/GeneralPopup.h"
#include "ui_template/popups/LoadingPopup.h"
#include "ui_template/recycling/RecyclableScrollRect.h"
#include "ui_template/review/InAppReviewSystem.h"
#include "ui_template/sample/SampleAccountScreen.h"
#include "ui_template/sample/SampleAudioScreen.h"
#include "ui_template/sample/SampleListScreen.h"
#include "ui_template/sample/SampleSettingsScreen.h"
#include "ui_template/scenes/SceneSystem.h"
#include "ui_template/screens/SplashScreen.h"
#include "ui_template/screens/TeamsScreen.h"
#include "ui_template/settings/SettingsScreen.h"
#include "ui_template/store/ShopScreen.h"
#include "ui_template/ui/AbstractNavigator.h"
#include "ui_template/ui/IScreen.h"
#include "ui_template/ui/UISystem.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

namespace Lirra::UI::Sample {

ENGINE_REGISTER_COMPONENT(UITemplateSample);

namespace {

using MetaKit::Tembu::UI::Popups::PopupCloseReason;
using Template::ChangeUsernamePopup;
using Template::GeneralPopup;
using Template::LoadingPopup;

// Set by Awake and not cleared in OnDestroy: Instance relies on the reference reading as null once
// the component is gone.
Engine::Ref<UITemplateSample> s_instance;

const char* NameOf(GeneralPopup::InteractionType type) {
    switch (type) {
    case GeneralPopup::InteractionType::Action1:
        return "Action1";
    case GeneralPopup::InteractionType::Action2:
        return "Action2";
    case GeneralPopup::InteractionType::Close:
        return "Close";
    case GeneralPopup::InteractionType::BackDropClose:
        return "BackDropClose";
    }
    // Reached only by a value outside the four listed cases.
    return "Unknown";
}

// Whatever is not Submit is reported as "Close".
const char* NameOf(ChangeUsernamePopup::InteractionType type) {
    return type == ChangeUsernamePopup::InteractionType::Submit ? "Submit" : "Close";
}

}  // namespace

UITemplateSample* UITemplateSample::Instance() {
    return s_instance.Get();
}

void UITemplateSample::Reflect(Engine::Fields& fields) {
    fields.Field("uiSystem", uiSystem);
    fields.Field("generalPopup", generalPopup);
    fields.Field("loadingPopup", loadingPopup);
    fields.Field("changeUsernamePopup", changeUsernamePopup);
    fields.Field("globalLeaderboard", globalLeaderboard);
    fields.Field("splashScreen", splashScreen);
    fields.Field("countdownLabel", countdownLabel);
}

// The latest sample to wake is the one Instance returns; it replaces an earlier one.
void UITemplateSample::Awake() {
    s_instance.Reset(this);
}

// Start returns at once, and the rest of the start-up runs on as a detached coroutine.
void UITemplateSample::Start() {
    StartAsync().Forget();
}

Engine::Task<void> UITemplateSample::StartAsync() {
    // The kit's container is made and initialised by the boot; a sample reached after it finds it
    // ready at once.
    std::shared_ptr<MetaKit::SystemsContainer> container;
    // The check comes before the wait, and both conditions are needed: the coordinator may not
    // exist yet, or may exist with a container that is still initialising.
    while (true) {
        if (const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
            if (coordinator->Container()->IsInitialized()) {
                container = coordinator->Container();
                break;
            }
        }
        co_await Engine::Owned(this, Engine::Delay(PollMs));
    }
    UISystem* const system = uiSystem.Get();
    if (system == nullptr) {
        Engine::Debug::LogError(fmt::format("The UI template sample on {0} has no uiSystem: set it to the "
                                            "scene's UISystem.",
                                            gameObject()->name()));
        co_return;
    }
    system->Setup(container->SharedLogger());
    // The container keeps systems by shared pointer; this one belongs to the scene, so the
    // container gets a handle that deletes nothing, and loses it before the component goes.
    container->Add(std::shared_ptr<UISystem>(system, [](UISystem*) {}));
    // Kept so that Unregister can lock it later; a container that has gone by then simply has
    // nothing to remove.
    _container = container;
    _registered = system;
    // The container's handle does not own the system, so it has to be removed when the system is
    // destroyed, even if this component lives on. Unregister therefore has two callers, this
    // callback and OnDestroy.
    _whenSystemDestroyed = system->destroyCancellationToken().Register([this] { Unregister(); });
    // Subscribed before initialisation, so a screen shown during it is recorded too.
    _shown = system->OnScreenShown.SubscribeScoped(
        [this](IScreen* screen) { _screensShown.push_back(screen->Name()); });

    // C++ does not allow co_await inside a catch handler, so the error is stored here and the
    // awaited failure call is made after the handler has ended.
    std::exception_ptr failure;
    try {
        co_await Engine::Owned(this, system->InitializeAsync());
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is not a failed initialisation: it ends this coroutine and
        // InitializeFailedAsync is not called.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Read again because the system may have been destroyed during the wait; `system` could then
    // point to a dead object.
    UISystem* const initialised = uiSystem.Get();
    if (initialised == nullptr) {
        co_return;
    }
    if (failure) {
        // A system added after the walk is not initialised by the container, nor told it failed.
        co_await Engine::Owned(this, initialised->InitializeFailedAsync(container->Logger(), failure));
        co_return;
    }
    // Set only after a successful initialisation, but before the home page and the leaderboard are
    // ready.
    _started = true;
    // Looked up once and kept for SettingsShownName. A missing settings screen leaves the
    // reference empty, since a dynamic_cast of null gives null.
    _settingsScreen.Reset(
        dynamic_cast<Template::SettingsScreen*>(initialised->GetScreen<Template::SettingsScreen>()));
    StartTemplateSystems(*container);
    // The menu's home page first: the menu is shown on the way, and its bottom bar sets up its tabs.
    co_await Engine::Owned(this, initialised->ShowScreen<Template::HomeScreen>(nullptr));
    // Awaited last, so a slow or failing backend does not hold back the menu.
    co_await Engine::Owned(this, StartLeaderboardAsync(container));
}

// Follows system, menu, bar and active tab in turn; a gap at any of these steps gives an empty
// string. The system must be initialised before its screens are asked for.
std::string UITemplateSample::SelectedTab() const {
    const UISystem* const system = uiSystem.Get();
    if (system == nullptr || !system->IsInitialized()) {
        return {};
    }
    const auto* const menu =
        dynamic_cast<const Template::MainMenuScreen*>(system->GetScreen<Template::MainMenuScreen>());
    const Template::MainMenuButtomBar* const bar = menu != nullptr ? menu->_buttomBar.Get() : nullptr;
    const Template::BottomBarButton* const   tab = bar != nullptr ? bar->CurrentActiveButton() : nullptr;
    return tab != nullptr ? tab->Label() : std::string();
}

// No value means there is no settings screen or no name label; an empty string means the label
// exists and shows nothing.
std::optional<std::string> UITemplateSample::SettingsShownName() const {
    const Template::SettingsScreen* const screen = _settingsScreen.Get();
    const Engine::TextLabel* const        name = screen != nullptr ? screen->_playerNameText.Get() : nullptr;
    if (name == nullptr) {
        return std::nullopt;
    }
    return name->text();
}

// The popup coroutines call this after a wait instead of keeping the service pointer, as the
// system that provides it may have gone.
UISystem::PopupService* UITemplateSample::Service() const {
    const UISystem* const system = uiSystem.Get();
    return system != nullptr ? system->Popups() : nullptr;
}

// Can be called repeatedly: the first call clears `_registered`, and later ones return at the top.
// The pointer is cleared even when the container no longer exists.
void UITemplateSample::Unregister() {
    if (_registered == nullptr) {
        return;
    }
    if (const std::shared_ptr<MetaKit::SystemsContainer> container = _container.lock()) {
        container->Remove(_registered);
    }
    _registered = nullptr;
}

void UITemplateSample::StartTemplateSystems(const MetaKit::SystemsContainer& container) {
    // Built here and kept here: nothing looks them up, and the game's container has its own
    // "SceneSystem".
    _reviewSystem = std::make_shared<Lirra::IAR::InAppReviewSystem>(container.SharedLogger());
    // Not awaited, so start-up goes on without waiting for the review system.
    _reviewSystem->InitializeAsync().Forget();
    _sceneSystem = std::make_shared<Lirra::Core::SceneSystem>(container.SharedLogger());
    _sceneSystem->InitializeAsync().Forget();
    // The load may end after this component is destroyed, so the callback captures a reference it
    // can test instead of `this`.
    const Engine::Ref<UITemplateSample> self(this);
    _sceneSystem->LoadScene(OverlaySceneName, Engine::LoadSceneMode::Additive, {}, {}, [self] {
        if (UITemplateSample* const sample = self.Get()) {
            sample->_sceneLoads.emplace_back(OverlaySceneName);
        }
    });

    // Connected before the countdown starts, so a display event raised by Start itself would reach
    // the label. Capturing `this` is acceptable here because OnDestroy disconnects the
    // subscription.
    _countdownShown =
        _countdown.OnDisplayTimer.SubscribeScoped([this](double, double, const std::string& text) {
            if (Engine::TextLabel* const label = countdownLabel.Get()) {
                label->set_text(text);
            }
        });
    _countdown.Start();
}

// Frames can arrive while StartAsync is still waiting for the container, so the countdown is
// updated both before and after its Start.
void UITemplateSample::Update() {
    _countdown.OnUpdate(Engine::Time::deltaTime());
}

// Takes the system out of the container first, then drops the subscriptions and the token
// callback, all of which capture `this` and must not run once the component is gone.
void UITemplateSample::OnDestroy() {
    Unregister();
    _countdownShown.Disconnect();
    _whenSystemDestroyed.Dispose();
    _shown.Disconnect();
}

// Picks the action by the exact method name. ShowScreen takes a screen name as its argument and
// WorldBoard a board name; the other methods ignore theirs.
void UITemplateSample::OnUIEvent(std::string_view method, std::string_view argument) {
    if (method == "ShowScreen") {
        // The view is copied into a string because the coroutine can outlive this call, and the
        // characters behind the view may not.
        ShowAsync(std::string(argument)).Forget();
    } else if (method == "OpenGeneralPopup") {
        GeneralPopupAsync().Forget();
    } else if (method == "OpenLoadingPopup") {
        LoadingPopupAsync().Forget();
    } else if (method == "OpenChangeUsernamePopup") {
        ChangeUsernamePopupAsync().Forget();
    } else if (method == "LocalBoard") {
        ChooseLocalBoard();
    } else if (method == "WorldBoard") {
        ChooseWorldBoard(argument);
    } else if (method == "RateApp") {
        // Null until StartTemplateSystems has run; a request before that does nothing.
        if (_reviewSystem != nullptr) {
            _reviewSystem->TriggerNativeInAppReview().Forget();
        }
    } else {
        Engine::Debug::LogWarning(
            fmt::format("The UI template sample has no method {0}: bind ShowScreen, "
                        "OpenGeneralPopup, OpenLoadingPopup, OpenChangeUsernamePopup, LocalBoard, "
                        "WorldBoard or RateApp.",
                        method));
    }
}

// Maps a name to a screen type, since ShowScreen is chosen at compile time. A new screen needs its
// own branch here. A request before the system is initialised is dropped silently, while an
// unknown name is logged.
Engine::Task<void> UITemplateSample::ShowAsync(std::string screen) {
    UISystem* const system = uiSystem.Get();
    if (system == nullptr || !system->IsInitialized()) {
        co_return;
    }
    if (screen == "HomeScreen") {
        co_await Engine::Owned(this, system->ShowScreen<Template::HomeScreen>(nullptr));
    } else if (screen == "ChallengesScreen") {
        co_await Engine::Owned(this, system->ShowScreen<Template::ChallengesScreen>(nullptr));
    } else if (screen == "SampleListScreen") {
        co_await Engine::Owned(this, system->ShowScreen<SampleListScreen>(nullptr));
    } else if (screen == "SampleSettingsScreen") {
        co_await Engine::Owned(this, system->ShowScreen<SampleSettingsScreen>(nullptr));
    } else if (screen == "SampleAudioScreen") {
        co_await Engine::Owned(this, system->ShowScreen<SampleAudioScreen>(nullptr));
    } else if (screen == "SampleAccountScreen") {
        co_await Engine::Owned(this, system->ShowScreen<SampleAccountScreen>(nullptr));
    } else if (screen == "ShopScreen") {
        co_await Engine::Owned(this, system->ShowScreen<Template::ShopScreen>(nullptr));
    } else if (screen == "TeamsScreen") {
        co_await Engine::Owned(this, system->ShowScreen<Template::TeamsScreen>(nullptr));
    } else if (screen == "SettingsScreen") {
        // The template's own settings, beside the sample's screens.
        co_await Engine::Owned(this, system->ShowScreen<Template::SettingsScreen>(nullptr));
    } else {
        Engine::Debug::LogWarning(fmt::format("The UI template sample has no screen {0}.", screen));
    }
}

Engine::Task<void> UITemplateSample::GeneralPopupAsync() {
    UISystem* const system = uiSystem.Get();
    if (system == nullptr || !system->IsInitialized()) {
        co_return;
    }
    auto* const copy = dynamic_cast<GeneralPopup*>(system->InstantiatePopup(generalPopup.Get()));
    const GeneralPopup::PopupData data("UI template", "The template's message box: pick an answer.", "Yes",
                                       "No", true, "info", GeneralPopup::GeneralPopupSize::Medium, true);
    // The content is set before opening, so the popup does not appear without it. `data` lives in
    // the coroutine frame and so lasts until this coroutine ends.
    copy->Initialize(&data);
    // Taken before the first wait: from then on `copy` may dangle, and only the reference can
    // tell.
    const Engine::Ref<GeneralPopup> popup(copy);
    co_await Engine::Owned(this, system->Popups()->OpenAsync(copy, true));
    // Each wait may outlive the popup or the system; both are looked up again after it.
    if (popup.Get() == nullptr || Service() == nullptr) {
        co_return;
    }
    const GeneralPopup::InteractionType choice =
        co_await Engine::Owned(this, Service()->InteractAsync(popup.Get()));
    // Recorded before the close, so the answer is kept even if the popup or the system has already
    // gone.
    _popupResults.emplace_back(NameOf(choice));
    // The popup destroys itself on close, as its data asks.
    if (popup.Get() != nullptr && Service() != nullptr) {
        co_await Engine::Owned(this,
                               Service()->CloseAsync(popup.Get(), true, PopupCloseReason::CompletedNormally));
    }
}

// Waits for no answer: the popup stays open for a fixed time and then closes, and nothing is added
// to the popup results.
Engine::Task<void> UITemplateSample::LoadingPopupAsync() {
    UISystem* const system = uiSystem.Get();
    if (system == nullptr || !system->IsInitialized()) {
        co_return;
    }
    auto* const copy = dynamic_cast<LoadingPopup*>(system->InstantiatePopup(loadingPopup.Get()));
    copy->Initialize(true, LoadingDelayMs);
    const Engine::Ref<LoadingPopup> popup(copy);
    co_await Engine::Owned(this, system->Popups()->OpenAsync(copy, true));
    // Counted from the end of OpenAsync, so the time spent opening comes on top of it.
    co_await Engine::Owned(this, Engine::Delay(LoadingSecondsMs));
    // The loading popup fades out and destroys itself.
    if (popup.Get() != nullptr && Service() != nullptr) {
        co_await Engine::Owned(this,
                               Service()->CloseAsync(popup.Get(), true, PopupCloseReason::CompletedNormally));
    }
}

// Each opening starts from the last submitted name. Submitting "Ana" records "Submit" and stores
// "Ana", which the next popup starts with; closing that one records "Close" and leaves "Ana" in
// place.
Engine::Task<void> UITemplateSample::ChangeUsernamePopupAsync() {
    UISystem* const system = uiSystem.Get();
    if (system == nullptr || !system->IsInitialized()) {
        co_return;
    }
    auto* const copy =
        dynamic_cast<ChangeUsernamePopup*>(system->InstantiatePopup(changeUsernamePopup.Get()));
    copy->Initialize(_username);
    const Engine::Ref<ChangeUsernamePopup> popup(copy);
    co_await Engine::Owned(this, system->Popups()->OpenAsync(copy, true));
    if (popup.Get() == nullptr || Service() == nullptr) {
        co_return;
    }
    const std::optional<ChangeUsernamePopup::Interaction> choice =
        co_await Engine::Owned(this, Service()->InteractAsync(popup.Get()));
    // An interaction may end without an answer; then nothing is recorded and the name stays as it
    // was.
    if (choice.has_value()) {
        _popupResults.emplace_back(NameOf(choice->CurrentInteraction));
        if (choice->CurrentInteraction == ChangeUsernamePopup::InteractionType::Submit) {
            _username = choice->NewUsername;
        }
    }
    if (popup.Get() != nullptr && Service() != nullptr) {
        co_await Engine::Owned(this,
                               Service()->CloseAsync(popup.Get(), true, PopupCloseReason::CompletedNormally));
    }
    // The change-name popup is the caller's to get rid of.
    if (ChangeUsernamePopup* const closed = popup.Get()) {
        Engine::Destroy(closed->gameObject());
    }
}

// Taking the container by value keeps it alive across the waits, whatever its other owners do.
Engine::Task<void>
UITemplateSample::StartLeaderboardAsync(std::shared_ptr<MetaKit::SystemsContainer> container) {
    const std::shared_ptr<MetaKit::BackendSystem> backend = container->GetSystem<MetaKit::BackendSystem>();
    // A backend that exists but is not initialised is treated like a missing one, and the page is
    // not opened from here.
    if (backend == nullptr || !backend->IsInitialized()) {
        container->Logger().Warning(
            "The UI template sample has no signed-in BackendSystem: its leaderboard list "
            "shows the local rows only.");
        co_return;
    }
    std::shared_ptr<MetaKit::LeaderboardsSystem> leaderboards =
        container->GetSystem<MetaKit::LeaderboardsSystem>();
    try {
        // A leaderboards system already in the container is used as it is. One made here must be
        // initialised by hand, because the container does not initialise a system added after its
        // own initialisation.
        if (leaderboards == nullptr) {
            leaderboards = std::make_shared<MetaKit::LeaderboardsSystem>(container->SharedLogger(), backend);
            container->Add(leaderboards);
            co_await Engine::Owned(this, leaderboards->InitializeAsync());
        }
        // Submitted before the page is opened, so the score is already written when the page first
        // shows.
        co_await Engine::Owned(
            this, leaderboards->WriteLeaderboardRecordAsync(SampleLeaderboardId, SampleLeaderboardScore));
    } catch (const Engine::OperationCanceledException&) {
        // This handler stands before the general one so that a cancellation is passed on and not
        // logged as a failed score.
        throw;
    } catch (const std::exception& error) {
        container->Logger().Warning("The UI template sample could not submit its leaderboard score: {0}",
                                    Engine::Debug::Describe(error));
        // A failed submission also skips opening the page; the menu stays on the screen it had.
        co_return;
    }
    ShowLeaderboardPage();
}

// Null while the system is missing or not initialised, or when it has no such screen; the callers
// check for that.
Leaderboards::LeaderboardScreen* UITemplateSample::LeaderboardPage() const {
    const UISystem* const system = uiSystem.Get();
    if (system == nullptr || !system->IsInitialized()) {
        return nullptr;
    }
    return dynamic_cast<Leaderboards::LeaderboardScreen*>(
        system->GetScreen<Leaderboards::LeaderboardScreen>());
}

// Needs both the page and the navigator inside the Challenges screen; if either is missing it
// warns and leaves the UI unchanged.
void UITemplateSample::ShowLeaderboardPage() {
    Leaderboards::LeaderboardScreen* const page = LeaderboardPage();
    const UISystem* const                  system = uiSystem.Get();
    const IScreen* const                   challenges =
        system != nullptr ? system->GetScreen<Template::ChallengesScreen>() : nullptr;
    AbstractNavigator* const navigator = challenges != nullptr ? challenges->ChildNavigator() : nullptr;
    if (page == nullptr || navigator == nullptr) {
        Engine::Debug::LogWarning(
            "The UI template sample has no leaderboard screen inside its Challenges page.");
        return;
    }
    // The page's own navigator shows it, as its page would: the menu stays where it is.
    if (navigator->CurrentActiveScreen() != page) {
        // Reached only when the page is not already the active one, so repeated calls do not show
        // it again.
        navigator->ShowScreen(page, nullptr).Forget();
    }
}

// The local board is the second category, at index 1, so at least two categories are required.
void UITemplateSample::ChooseLocalBoard() {
    Leaderboards::LeaderboardScreen* const page = LeaderboardPage();
    if (page == nullptr || page->Categories().size() < 2) {
        Engine::Debug::LogWarning(
            "The UI template sample's leaderboard screen has no second category to choose.");
        return;
    }
    page->OnCategoryButtonClicked(page->Categories()[1].Get());
    // Shown after the choice, so showing it keeps the choice instead of loading the first board.
    ShowLeaderboardPage();
}

// Chooses the first category, then looks among its sub-categories for an exact, case-sensitive
// name match.
void UITemplateSample::ChooseWorldBoard(std::string_view board) {
    Leaderboards::LeaderboardScreen* const page = LeaderboardPage();
    if (page == nullptr || page->Categories().empty()) {
        Engine::Debug::LogWarning("The UI template sample's leaderboard screen has no category to choose.");
        return;
    }
    // The category's choice names the sub-category buttons after its boards.
    page->OnCategoryButtonClicked(page->Categories().front().Get());
    for (const Engine::Ref<Leaderboards::LeaderboardSubCategoryButton>& entry : page->SubCategories()) {
        Leaderboards::LeaderboardSubCategoryButton* const button = entry.Get();
        // Inactive buttons are passed over even if their name matches.
        if (button != nullptr && button->gameObject()->activeSelf() && button->Name() == board) {
            // Chosen before the page is shown, for the same reason as in ChooseLocalBoard.
            page->OnSubCategoryButtonClicked(button);
            ShowLeaderboardPage();
            return;
        }
    }
    // By now the first category has been chosen, so an unknown name can still change the page's
    // selection, though the page is not brought up.
    Engine::Debug::LogWarning(fmt::format(
        "The UI template sample's leaderboard has no board named {0} in its first category.", board));
}

// Joins the two names with a slash: category "World" with "Weekly" active gives "World/Weekly".
// Without an active category the result is empty.
std::string UITemplateSample::LeaderboardBoard() const {
    const Leaderboards::LeaderboardScreen* const         page = LeaderboardPage();
    const Leaderboards::LeaderboardCategoryButton* const category =
        page != nullptr ? page->CurrentActiveCategory() : nullptr;
    if (category == nullptr) {
        return {};
    }
    return category->Name() + "/" + category->CurrentActiveSubCategoryName();
}

// Searches below the Challenges screen for the list. The screen comes back as an IScreen, so it is
// cast across to Component to reach its game object.
RecyclableScrollRect* UITemplateSample::LeaderboardList() const {
    const UISystem* const system = uiSystem.Get();
    if (system == nullptr || !system->IsInitialized()) {
        return nullptr;
    }
    const auto* const page =
        dynamic_cast<const Engine::Component*>(system->GetScreen<Template::ChallengesScreen>());
    return page != nullptr ? page->gameObject()->GetComponentInChildren<RecyclableScrollRect>(true) : nullptr;
}

// An empty result means either that there is no list or that it has no visible cells.
std::vector<std::string> UITemplateSample::LeaderboardRows() const {
    const RecyclableScrollRect* const list = LeaderboardList();
    return list != nullptr ? list->VisibleCellIds() : std::vector<std::string>();
}

// A missing leaderboard and an empty pinned id both give no value, so a returned id is never
// empty.
std::optional<std::string> UITemplateSample::LeaderboardPinned() const {
    if (globalLeaderboard == nullptr || globalLeaderboard->PinnedRecordId().empty()) {
        return std::nullopt;
    }
    return globalLeaderboard->PinnedRecordId();
}

}  // namespace Lirra::UI::Sample
