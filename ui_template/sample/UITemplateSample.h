#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/ui/UIEvent.h"
#include "ui_template/utils/Timer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MetaKit {
class SystemsContainer;
}
namespace MetaKit::Tembu::UI::Popups {
class Popups;
}

namespace Lirra::Leaderboards {
class GlobalBackendLeaderboardProvider;
class LeaderboardProvider;
class LeaderboardScreen;
}  // namespace Lirra::Leaderboards
namespace Lirra::UI {
class RecyclableScrollRect;
class UISystem;
namespace Template {
class ChangeUsernamePopup;
class GeneralPopup;
class LoadingPopup;
class SettingsScreen;
class SplashScreen;
}  // namespace Template
}  // namespace Lirra::UI
namespace Lirra::IAR {
class InAppReviewSystem;
}
namespace Lirra::Core {
class SceneSystem;
}
namespace Engine {
class TextLabel;
}

namespace Lirra::UI::Sample {

// Starts the UI template's sample scene and answers its buttons. Once the kit's container has
// initialised, it gives the scene's UISystem the coordinator's logger, adds it to the container
// (through a handle that does not own it, taken out again before the system is destroyed, so no
// lookup or shutdown reaches a destroyed component), initialises it and shows the main menu's home page.
//
// Its buttons call OnUIEvent: "ShowScreen" with a sample screen's class name shows that screen;
// "OpenGeneralPopup", "OpenLoadingPopup" and "OpenChangeUsernamePopup" make a copy of that popup
// template and drive it through the system's popup service. It keeps, for the run's report, the
// names of the screens shown and each popup's selection. "LocalBoard" chooses the leaderboard's
// local rows, and "WorldBoard" with a board's name ("Global", "Regional", "Friends") that board of
// the backend leaderboard.
//
// It also runs the template's review and scene systems, which it builds itself with the
// coordinator's logger and keeps outside the container (the game's own scene system shares the
// name "SceneSystem"): "RateApp" triggers the store review, and the scene system loads
// OverlaySceneName additively once the menu is up. It advances a 10 s countdown shown in
// countdownLabel each frame, and keeps the store items its shop bought.
class UITemplateSample final : public Engine::Behaviour, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("UITemplateSample")

public:
    static constexpr int64_t     PollMs = 200;             // how often the start looks for the container
    static constexpr int32_t     LoadingDelayMs = 300;     // the loading popup's content shows after this
    static constexpr int64_t     LoadingSecondsMs = 1000;  // how long the sample's loading lasts
    static constexpr const char* OverlaySceneName = "ui_template_sample_overlay";
    static constexpr double      CountdownSeconds = 10;

    // The sample of the scene that is running, or none.
    static UITemplateSample* Instance();

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnUIEvent(std::string_view method, std::string_view argument) override;

    // The names of the screens OnScreenShown reported, in order.
    const std::vector<std::string>& ScreensShown() const { return _screensShown; }
    // Each popup's selection as its enumerator's name, in the order they were made.
    const std::vector<std::string>& PopupResults() const { return _popupResults; }
    // The name the change-name popup last submitted (it starts as "Player").
    const std::string& Username() const { return _username; }
    bool               IsStarted() const { return _started; }
    // The label of the main menu's selected tab; empty before the menu has one.
    std::string SelectedTab() const;
    // The player's name as the template's settings screen shows it; none before the sample has
    // started or without that screen.
    std::optional<std::string> SettingsShownName() const;

    // The shop's successful purchases, by store item id in order.
    void RecordPurchase(const std::string& itemId) { _purchases.push_back(itemId); }
    const std::vector<std::string>& Purchases() const { return _purchases; }
    // The scenes the template's scene system finished loading, in order.
    const std::vector<std::string>& SceneLoads() const { return _sceneLoads; }
    const Lirra::Utils::Timer&      Countdown() const { return _countdown; }
    // None before the sample has started.
    Lirra::IAR::InAppReviewSystem* ReviewSystem() const { return _reviewSystem.get(); }
    Lirra::Core::SceneSystem*      SceneLoader() const { return _sceneSystem.get(); }

    Engine::Ref<UISystem>                      uiSystem;
    Engine::Ref<Template::GeneralPopup>        generalPopup;
    Engine::Ref<Template::LoadingPopup>        loadingPopup;
    Engine::Ref<Template::ChangeUsernamePopup> changeUsernamePopup;
    Engine::Ref<Template::SplashScreen>        splashScreen;
    Engine::Ref<Engine::TextLabel>             countdownLabel;

private:
    Engine::Task<void> StartAsync();
    Engine::Task<void> ShowAsync(std::string screen);
    Engine::Task<void> GeneralPopupAsync();
    Engine::Task<void> LoadingPopupAsync();
    Engine::Task<void> ChangeUsernamePopupAsync();
    void               Unregister();
    void               StartTemplateSystems(const MetaKit::SystemsContainer& container);
    // The scene's popup service while the system lives.
    MetaKit::Tembu::UI::Popups::Popups* Service() const;

    // The leaderboard screen inside the menu's Challenges page: once the system is up, the
    // player's score goes to the sample leaderboard once (through a LeaderboardsSystem the sample
    // adds to the container when it has none), and the screen is shown, which loads its first
    // category's first board, the global one with the player's row pinned; the "LocalBoard"
    // button chooses its second category, the local dummy rows. Without a signed-in backend only
    // the local rows can be shown.
    static constexpr const char* SampleLeaderboardId = "ui_template_sample";
    static constexpr int64_t     SampleLeaderboardScore = 100;

public:
    // The board whose pinned row the report gives; the screen's data asset holds the same asset.
    std::shared_ptr<Leaderboards::GlobalBackendLeaderboardProvider> globalLeaderboard;

    // The ids of the leaderboard list's rows inside its viewport, top first.
    std::vector<std::string> LeaderboardRows() const;
    // The global board's pinned row (the player's), none when the player has no row there.
    std::optional<std::string> LeaderboardPinned() const;
    // The board the leaderboard screen shows, "<category>/<sub-category>"; empty before one is.
    std::string LeaderboardBoard() const;

private:
    Engine::Task<void> StartLeaderboardAsync(std::shared_ptr<MetaKit::SystemsContainer> container);
    // The leaderboard screen, shown in its navigator without being announced as a screen change.
    Leaderboards::LeaderboardScreen* LeaderboardPage() const;
    void                             ShowLeaderboardPage();
    void                             ChooseLocalBoard();
    // The first category's board of that sub-category name, as its sub-category button would.
    void                  ChooseWorldBoard(std::string_view board);
    RecyclableScrollRect* LeaderboardList() const;

    std::weak_ptr<MetaKit::SystemsContainer> _container;
    const UISystem*                          _registered = nullptr;  // what was added to the container
    Engine::CancellationTokenRegistration    _whenSystemDestroyed;
    Engine::ScopedSignalConnection           _shown;
    std::vector<std::string>                 _screensShown;
    std::vector<std::string>                 _popupResults;
    std::string                              _username = "Player";
    bool                                     _started = false;
    Engine::Ref<Template::SettingsScreen>    _settingsScreen;  // found once the system has started

    std::shared_ptr<Lirra::IAR::InAppReviewSystem> _reviewSystem;
    std::shared_ptr<Lirra::Core::SceneSystem>      _sceneSystem;
    Lirra::Utils::Timer                            _countdown{"SampleCountdown", CountdownSeconds, true};
    Engine::ScopedSignalConnection                 _countdownShown;
    std::vector<std::string>                       _purchases;
    std::vector<std::string>                       _sceneLoads;
};

}  // namespace Lirra::UI::Sample
