/*
 * Runs the loading screen as one coroutine, SliderLoad, which OnEnable starts after preparing the
 * bar and the version text. The coroutine polls the coordinator's container until it is
 * initialised, and only then reads the user id and the minimum build from the systems, so those
 * reads must stay behind the wait. The last step hands control to the scene system. Two flags
 * record the outcome, and both stay false when the sequence stops on an unreadable minimum or a
 * missing scene system.
 */
#include "foundation/startup/GameLoadingSystem.h"

#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/UiShortcuts.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

namespace QuorVella {
namespace {

// A remote text for a message, cut short past 64 characters.
std::string CutName(const std::string& text) {
    // A text of exactly 64 characters is kept whole; one of 65 becomes its first 64 plus three
    // dots, 67 in all.
    return text.size() > 64 ? text.substr(0, 64) + "..." : text;
}

MetaKit::MetaKitCoordinator* Coordinator() {
    return MetaKit::MetaKitCoordinator::Instance();
}

// Looks the system up afresh on every call and yields null without a coordinator, so each caller
// tests the result before using it.
template <class T>
std::shared_ptr<T> System() {
    MetaKit::MetaKitCoordinator* const coordinator = Coordinator();
    return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
}

// A missing coordinator counts as not ready, which keeps SliderLoad waiting instead of going on
// without systems.
bool SystemsReady() {
    MetaKit::MetaKitCoordinator* const coordinator = Coordinator();
    return coordinator != nullptr && coordinator->Container()->IsInitialized();
}

}  // namespace

ENGINE_REGISTER_COMPONENT(GameLoadingSystem);

void GameLoadingSystem::Reflect(Engine::Fields& fields) {
    fields.Field("versionText", versionText);
    fields.Field("userId", userId);
    fields.Field("loadingBar", loadingBar);
}

void GameLoadingSystem::OnEnable() {
    if (Engine::Slider* const bar = loadingBar.Get()) {
        bar->set_value(0);
    }
    // The coordinator has built its systems by the time the loading screen is switched on.
    const std::shared_ptr<ResourcesSystem> resources = System<ResourcesSystem>();
    // Without configuration data the build counts as 0. The label then shows 0, and SliderLoad,
    // which falls back the same way, stops at any minimum above 0.
    const int32_t                          build = resources != nullptr && resources->ConfigurationData()
                                                       ? resources->ConfigurationData()->BuildNumber
                                                       : 0;
    if (Engine::TextLabel* const version = versionText.Get()) {
        version->set_text(fmt::format("v{0}  {1}", Engine::Application::version(), build));
    }
    // Nobody awaits the sequence, so OnEnable returns while it is still running; the destroy token
    // is what ties its waits to this component.
    SliderLoad(destroyCancellationToken()).Forget();
}

void GameLoadingSystem::SetUserId(std::string text) {
    if (Engine::TextLabel* const label = userId.Get()) {
        label->set_text(std::move(text));
    }
}

void GameLoadingSystem::SetText(const std::string& text) {
    SetUserId(text);
}

// The wait is a delay of its own, not tied to the end of the tween. BarStepSeconds (0.5) and
// StepWaitMs (500) therefore have to change together, or the next step starts before the bar
// arrives or long after. Without a bar the wait still runs, so the pace stays the same.
Engine::Task<void> GameLoadingSystem::MoveBar(float value, Engine::CancellationToken token) {
    if (Engine::Slider* const bar = loadingBar.Get()) {
        Tweening::DOValue(bar, value, BarStepSeconds).SetUpdate(true);
    }
    Engine::Task<void> wait = Engine::Delay(StepWaitMs, token);
    co_await Engine::Owned(this, wait);
}

Engine::Task<void> GameLoadingSystem::SliderLoad(Engine::CancellationToken token) {
    // 1.
    Engine::Task<void> first = MoveBar(0.2f, token);
    co_await Engine::Owned(this, first);

    // 2. Wait for the systems container: the text cycles through zero to two dots.
    int dots = 0;
    // The loop has no time limit of its own. It looks once per StepWaitMs, so readiness may be
    // noticed up to about half a second late.
    while (!SystemsReady()) {
        SetText(std::string(ConnectingText) + std::string(static_cast<size_t>(dots), '.'));
        Engine::Task<void> wait = Engine::Delay(StepWaitMs, token);
        co_await Engine::Owned(this, wait);
        dots = (dots + 1) % 3;
    }

    // 3. The player's id; a start-up without a session plays offline.
    Engine::Task<void>                            half = MoveBar(0.5f, token);
    const std::shared_ptr<MetaKit::BackendSystem> backend = System<MetaKit::BackendSystem>();
    const std::string                             id = backend != nullptr ? backend->UserId() : std::string();
    if (id.empty()) {
        Engine::Debug::LogError("GameLoadingSystem: there is no backend session; the map loads offline.");
    }
    // The id replaces the connecting text in the same label; an empty id clears it.
    SetText(id);
    co_await Engine::Owned(this, half);

    // 4. A build older than the remote minimum stops here.
    const std::shared_ptr<ResourcesSystem> resources = System<ResourcesSystem>();
    const int32_t                          build = resources != nullptr && resources->ConfigurationData()
                                                       ? resources->ConfigurationData()->BuildNumber
                                                       : 0;
    // A minimum that cannot be read is no permission to play: the sequence stops, no map loads.
    bool                         unreadable = false;
    const std::optional<int64_t> minimum = ReadMinBuildNumber(unreadable);
    if (unreadable) {
        co_return;
    }
    // Equal builds pass: with a minimum of 120, build 120 goes on and build 119 stops. No minimum
    // at all skips the check. The 32-bit build is widened for the comparison, so a large minimum
    // is not cut down.
    if (minimum && build < *minimum) {
        _forceUpdateShown = true;
        Engine::Debug::LogError(fmt::format(
            "GameLoadingSystem: this build ({0}) is older than the lowest build allowed to play ({1}).",
            build, *minimum));
        co_return;
    }

    // 5-6.
    Engine::Task<void> full = MoveBar(1.0f, token);
    co_await Engine::Owned(this, full);
    const std::shared_ptr<SceneSystem> scenes = System<SceneSystem>();
    if (scenes == nullptr) {
        Engine::Debug::LogError("GameLoadingSystem: there is no scene system; no map can be loaded.");
        co_return;
    }
    _mapLoadStarted = true;
    scenes->SceneLoadImmediate();
}

// An empty result has two meanings, told apart by `unreadable`: false means there is nothing to
// check against, true means the caller must stop. Test the flag before the value.
std::optional<int64_t> GameLoadingSystem::ReadMinBuildNumber(bool& unreadable) const {
    unreadable = false;
    const std::shared_ptr<RemoteConfigSystem> remote = System<RemoteConfigSystem>();
    if (remote == nullptr) {
        Engine::Debug::LogError(
            "GameLoadingSystem: there is no remote configuration; the minimum build is not checked.");
        return std::nullopt;
    }
    const std::optional<std::string> text = remote->GetData(MinBuildNumberKey);
    if (!text.has_value() || text->empty()) {
        Engine::Debug::LogError(fmt::format(
            "GameLoadingSystem: the remote configuration has no \"{0}\"; the minimum build is not checked.",
            MinBuildNumberKey));
        return std::nullopt;
    }
    int64_t           value = 0;
    const char* const end = text->data() + text->size();
    // from_chars takes neither leading spaces nor a plus sign and leaves `value` untouched on an
    // error, so the overflow case below has to supply its own limit. A run of twenty nines ends at
    // `end` and counts as the largest minimum.
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error == std::errc::result_out_of_range && stop == end) {
        // A minimum past any build number still means this build is too old (or, negative, that
        // every build may play).
        return text->front() == '-' ? std::numeric_limits<int64_t>::min()
                                    : std::numeric_limits<int64_t>::max();
    }
    // Trailing characters are refused too: "120b" parses as 120 but stops before `end`, so it is
    // unreadable and not taken as 120.
    if (error != std::errc() || stop != end) {
        unreadable = true;
        Engine::Debug::LogError(fmt::format("GameLoadingSystem: the remote \"{0}\" is not a whole number "
                                            "([{1}]); no map is loaded until it is one.",
                                            MinBuildNumberKey, CutName(*text)));
        return std::nullopt;
    }
    return value;
}

}  // namespace QuorVella
