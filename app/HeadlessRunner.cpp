#include "app/HeadlessRunner.h"

#include "app/report/Report.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IDisplayItem.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/GameCoordinator.h"
#include "foundation/startup/GameLoadingSystem.h"
#include "foundation/startup/NoConnectionPopUp.h"
#include "foundation/startup/ResourcesDataAsset.h"
#include "ledger/core/PavroEvents.h"
#include "ledger/entities/PavroManager.h"
#include "platform/backend/BackendServer.h"
#include "platform/backend/Endpoints.h"
#include "platform/backend/InProcessTransport.h"
#include "platform/backend/services/liveops/LocalServiceTransport.h"
#include "platform/engine/Application.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonRecordFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/PrivateFile.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SqlitePreferencesStore.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/InputScriptPlayer.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/web/Connectivity.h"
#include "platform/engine/web/SimulatedNetwork.h"
#include "platform/engine/web/WebAddress.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/kit/embedded/EmbeddedServices.h"
#include "platform/kit/systems/EconomySystem.h"
#include "platform/sdk/ads/AdsPlatform.h"
#include "platform/sdk/prediction/PredictionService.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ArcadeCentre {
namespace {

namespace fs = std::filesystem;

// ---- Shutting down ----------------------------------------------------------------------------

// The most scheduler passes a run makes after the quit for its last service calls to arrive.
constexpr int kShutDownPassLimit = 120;

// Requests still on their way to the embedded backend or the live-ops service.
size_t ServiceCallsInFlight(const MetaKit::EmbeddedServices* services) {
    if (services == nullptr) {
        return 0;
    }
    return (services->Transport() != nullptr ? services->Transport()->InFlightCount() : 0) +
           (services->LiveOpsTransport() != nullptr ? services->LiveOpsTransport()->InFlightCount() : 0) +
           Sdk::PredictionService::InFlight();
}

// ---- The calendar file ------------------------------------------------------------------------

// A new data folder starts its calendar here; later runs continue from where the last one ended,
// so two runs with the same seed and data produce the same results.
constexpr int64_t kFirstStartUtcMs = 1767225600000;  // 2026-01-01T00:00:00Z

// The calendar the engine can hold, in unix milliseconds: its dates run from the year 1 to the
// end of 9999, and every zone's local time of the instant must fit too.
constexpr int64_t kZoneMs = int64_t{Engine::WallClock::kMaxOffsetMinutes} * 60'000;
constexpr int64_t kEarliestUtcMs =
    -(Engine::DateTime::UnixEpoch.Ticks() / Engine::TimeSpan::TicksPerMillisecond) + kZoneMs;
constexpr int64_t kLatestUtcMs = (Engine::DateTime::MaxTicks - Engine::DateTime::UnixEpoch.Ticks()) /
                                     Engine::TimeSpan::TicksPerMillisecond -
                                 kZoneMs;

bool InCalendar(double utcMs) {
    return utcMs >= static_cast<double>(kEarliestUtcMs) && utcMs <= static_cast<double>(kLatestUtcMs);
}

fs::path ClockFile(const std::string& dataDir) {
    return fs::path(dataDir) / "clock.json";
}

struct ClockRead {
    int64_t     utcMs = kFirstStartUtcMs;
    std::string error;          // set: the file is refused and must be left as it is
    bool        found = false;  // the file held a calendar
};

// Reads clock.json without following a link there: a linked clock would have the run overwrite
// whatever file the link names.
ClockRead ReadClock(const std::string& dataDir) {
    const fs::path  path = ClockFile(dataDir);
    std::error_code statusError;
    const auto      status = fs::symlink_status(path, statusError);
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
    if (status.type() == fs::file_type::symlink) {
        return {0, fmt::format("{} is a symbolic link; the calendar is kept only in a plain file there",
                               path.string())};
    }
    std::string text;
    try {
        text = Engine::PrivateFile::Read(path).value_or("");
    } catch (const Engine::IOException& error) {
        return {0, fmt::format("{} cannot be read: {}", path.string(), error.what())};
    }
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(text).at("utc_ms");
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(
            fmt::format("clock.json is unreadable ({}); starting the calendar afresh", error.what()));
        return {};
    }
    if (!value.is_number()) {
        Engine::Debug::LogWarning(
            "clock.json is unreadable (\"utc_ms\" is not a number); starting the calendar afresh");
        return {};
    }
    // A value outside the calendar would fail the systems that read dates, and be written back.
    const bool whole =
        value.is_number_integer() &&
        (!value.is_number_unsigned() || value.get<uint64_t>() <= static_cast<uint64_t>(kLatestUtcMs));
    if (!whole || !InCalendar(static_cast<double>(value.get<int64_t>()))) {
        return {
            0, fmt::format("{}: \"utc_ms\" must be whole milliseconds from {} to {} (the engine's calendar), "
                           "got {}",
                           path.string(), kEarliestUtcMs, kLatestUtcMs, value.dump())};
    }
    return {value.get<int64_t>(), "", true};
}

// The calendar is also saved in the preferences with every commit of a frame, so a run that is
// killed resumes its calendar where its last commit left it instead of where clock.json was last
// written: a later change would otherwise be stamped before what the killed run saved. The saved
// value also keeps what clock.json held when the run wrote it, to tell a file left behind by a kill
// (the saved calendar is later and wins) from one the user set, which is taken as it is.
constexpr const char* kSavedClockKey = "HeadlessRunner.Clock";

struct SavedClock {
    int64_t utcMs = 0;
    int64_t fileMs = -1;  // clock.json's calendar when the run wrote it; -1: never written
};

std::optional<SavedClock> ReadSavedClock() {
    const std::string text = Engine::PlayerPrefs::GetString(kSavedClockKey, "");
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        const nlohmann::json value = nlohmann::json::parse(text);
        const SavedClock     saved{value.at("utc_ms").get<int64_t>(), value.at("file_ms").get<int64_t>()};
        if (InCalendar(static_cast<double>(saved.utcMs))) {
            return saved;
        }
    } catch (const std::exception&) {
    }
    Engine::Debug::LogWarning(
        fmt::format("the calendar saved under '{}' is unreadable; clock.json alone is used", kSavedClockKey));
    return std::nullopt;
}

void SaveClock(int64_t fileMs) {
    Engine::PlayerPrefs::SetString(kSavedClockKey, fmt::format("{{\"utc_ms\":{},\"file_ms\":{}}}",
                                                               Engine::WallClock::UtcNowMs(), fileMs));
}

// Where the calendar starts: clock.json's, unless the preferences saved a later one and the file is
// the one the run left (or there is none).
int64_t StartingClock(const ClockRead& file, const std::optional<SavedClock>& saved) {
    if (!saved || saved->utcMs <= file.utcMs) {
        return file.utcMs;
    }
    return !file.found || file.utcMs == saved->fileMs ? saved->utcMs : file.utcMs;
}

// Writes the calendar to a new file and renames it over clock.json, so a failed or interrupted
// write leaves the last calendar in place. Returns the problem, or "" when written.
std::string WriteClock(const std::string& dataDir, int64_t utcMs) {
    const fs::path path = ClockFile(dataDir);
    if (!InCalendar(static_cast<double>(utcMs))) {
        return fmt::format("the calendar ran out of the engine's range ({} ms); {} is left as it was", utcMs,
                           path.string());
    }
    try {
        Engine::PrivateFile::Write(path, nlohmann::json{{"utc_ms", utcMs}}.dump() + "\n");
    } catch (const Engine::IOException& error) {
        return fmt::format("{} could not be written ({}); it is left as it was", path.string(), error.what());
    }
    return "";
}

// The build's active environment, read as the coordinator will read it; none when the
// configuration asset is missing (the coordinator then reports the failure itself).
std::optional<QuorVella::Environment> ActiveEnvironment() {
    const auto asset =
        Engine::Resources::Load<QuorVella::ResourcesDataAsset>(QuorVella::ResourcesDataAsset::ResourceName);
    if (!asset) {
        return std::nullopt;
    }
    return QuorVella::ConfigurationData::Parse(asset->ConfigrationsData).GetActiveEnvironment();
}

// ---- The data folder: one run at a time, and its own files ---------------------------------

// The file a run holds locked for as long as it uses its data folder.
constexpr const char* kDataLockFileName = "run.lock";

// Takes the data folder's lock without waiting: the open descriptor holding it (closed when the
// run ends, which releases it), or -1 with `problem` saying why. The lock is the kernel's, so a
// run that is killed releases it too.
int LockDataFolder(const std::string& dataDir, std::string& problem) {
    const fs::path path = fs::path(dataDir) / kDataLockFileName;
    const int      descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        problem = fmt::format("cannot open the data folder's lock file {}: {}", path.string(),
                              std::strerror(errno));
        return -1;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(descriptor);
        problem =
            lockError == EWOULDBLOCK
                ? fmt::format("the data folder {} is in use by another run (it holds {}); one run plays "
                              "a data folder at a time",
                              dataDir, kDataLockFileName)
                : fmt::format("cannot lock the data folder {}: {}", dataDir, std::strerror(lockError));
        return -1;
    }
    return descriptor;
}

// Whether `name`, directly in the data folder, is (or will be) one of the files the game keeps
// there: the preferences, the servers' databases with their journals, the credentials, the
// device id, the calendar, the lock and the outside services' records.
bool IsDataFolderFileName(const std::string& name) {
    static constexpr std::string_view kNames[] = {"clock.json", "credentials",     "credentials.key",
                                                  "device_id",  kDataLockFileName, "leaderboards.json"};
    static constexpr std::string_view kEndings[] = {".db", ".sqlite", "-wal", "-shm", "-journal", ".jsonl"};
    const std::string_view            text = name;
    return std::find(std::begin(kNames), std::end(kNames), text) != std::end(kNames) ||
           std::any_of(std::begin(kEndings), std::end(kEndings),
                       [text](std::string_view ending) { return text.ends_with(ending); });
}

// "" unless the report would overwrite the data folder: a path inside the folder that names one
// of its files (also through a link), or lies in one of its sub-folders.
std::string ReportPathProblem(const std::string& reportPath, const std::string& dataDir) {
    std::error_code error;
    const fs::path  report = fs::weakly_canonical(fs::absolute(reportPath, error), error);
    const fs::path  data = fs::weakly_canonical(fs::absolute(dataDir, error), error);
    if (error) {
        return "";  // a path that cannot be resolved fails when the report is written
    }
    const auto [dataEnd, reportAt] = std::mismatch(data.begin(), data.end(), report.begin(), report.end());
    const bool inside = dataEnd == data.end() && reportAt != report.end();
    const auto refused = [&] {
        return fmt::format("--report {} would overwrite a file of the data folder {}; write the report "
                           "elsewhere",
                           reportPath, dataDir);
    };
    if (inside && (std::next(reportAt) != report.end() || IsDataFolderFileName(reportAt->string()))) {
        return refused();
    }
    // A hard link elsewhere to one of the folder's files.
    std::error_code missing;
    if (!fs::exists(report, missing)) {
        return "";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(data, missing)) {
        std::error_code same;
        if (IsDataFolderFileName(entry.path().filename().string()) &&
            fs::equivalent(entry.path(), report, same)) {
            return refused();
        }
    }
    return "";
}

// ---- What the run prints as it goes ----------------------------------------------------------

// Prints each global system's initialisation in container order as it happens, and the ones that
// failed or stayed uninitialised once the container has walked them all; then hands over the failures of the
// container's failure step.
class SystemsReporter {
public:
    // True once, in the poll where the container finished its walk.
    bool Poll() {
        if (_done) {
            return false;
        }
        const QuorVella::GameCoordinator* const coordinator = RunningCoordinator();
        if (coordinator == nullptr) {
            return false;
        }
        const MetaKit::SystemsContainer& container = *coordinator->Container();
        const auto&                      systems = container.Systems();
        while (_printed < systems.size() && systems[_printed]->IsInitialized()) {
            fmt::print("system {}: initialised\n", systems[_printed]->Name());
            ++_printed;
        }
        if (!container.IsInitialized()) {
            return false;
        }
        // A system that stays uninitialised without a recorded failure (a service that is not
        // available on this device) did not fail.
        const auto& failures = container.InitializationFailures();
        for (; _printed < systems.size(); ++_printed) {
            const std::string name = systems[_printed]->Name();
            const bool        failed = std::any_of(failures.begin(), failures.end(),
                                                   [&name](const auto& failure) { return failure.system == name; });
            fmt::print("system {}: {}\n", name,
                       systems[_printed]->IsInitialized() ? "initialised"
                       : failed                           ? "failed"
                                                          : "not initialised");
        }
        _done = true;
        return true;
    }

private:
    size_t _printed = 0;
    bool   _done = false;
};

// Prints what the boot screens show as it changes: the splash, the no-connection dialog, the
// loading screen's texts, and each scene that loads. The splash and the loading screen live in
// the first scene: once another scene has replaced it they are gone, and are no longer looked
// for. The dialog outlives scene loads; it is looked up until found and then kept.
class BootScreensReporter {
public:
    BootScreensReporter() {
        const auto changed = [this] { _sceneChanged = true; };
        _loaded = Engine::SceneManager::sceneLoaded.SubscribeScoped(
            [changed](Engine::Scene, Engine::LoadSceneMode) { changed(); });
        _unloaded =
            Engine::SceneManager::sceneUnloaded.SubscribeScoped([changed](Engine::Scene) { changed(); });
        _activated = Engine::SceneManager::activeSceneChanged.SubscribeScoped(
            [changed](Engine::Scene, Engine::Scene) { changed(); });
    }

    void Poll() {
        if (!_bootOver) {
            Report(_splash, "splash", Shown("Splash") ? "playing" : "", "done");
        }
        Report(_dialogShown, "no-connection dialog", DialogShown() ? "shown" : "", "hidden");
        if (!_bootOver) {
            if (Engine::GameObject* const screen = Engine::GameObject::Find("LoadingScreen")) {
                if (const auto* const loading = screen->GetComponent<QuorVella::GameLoadingSystem>()) {
                    if (const Engine::TextLabel* const text = loading->userId.Get()) {
                        Report(_loading, "loading", text->text(), "");
                    }
                }
            }
        }
        if (_sceneChanged) {
            _sceneChanged = false;
            _lookForDialog = true;
            const std::string scene = Engine::SceneManager::GetActiveScene().name();
            Report(_scene, "loaded scene", scene == "Untitled" ? "" : scene, "");
            if (_firstScene.empty()) {
                _firstScene = _scene;
            } else if (!_scene.empty() && _scene != _firstScene) {
                _bootOver = true;
            }
        }
    }

private:
    static bool Shown(const char* name) {
        const Engine::GameObject* const object = Engine::GameObject::Find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    bool DialogShown() {
        if (_dialog.Get() == nullptr && (!_bootOver || _lookForDialog)) {
            _lookForDialog = false;
            _dialog.Reset(Engine::FindObjectOfType<QuorVella::NoConnectionPopUp>(true));
        }
        const QuorVella::NoConnectionPopUp* const dialog = _dialog.Get();
        return dialog != nullptr && dialog->IsShown();
    }
    // Prints `value` when it changes; `gone` when it goes back to empty ("" prints nothing).
    static void Report(std::string& last, const char* what, const std::string& value, const char* gone) {
        if (value == last) {
            return;
        }
        if (!value.empty()) {
            fmt::print("{}: {}\n", what, value);
        } else if (*gone != '\0') {
            fmt::print("{}: {}\n", what, gone);
        }
        last = value;
    }

    Engine::ScopedSignalConnection            _loaded;
    Engine::ScopedSignalConnection            _unloaded;
    Engine::ScopedSignalConnection            _activated;
    Engine::Ref<QuorVella::NoConnectionPopUp> _dialog;
    std::string                               _splash;
    std::string                               _dialogShown;
    std::string                               _loading;
    std::string                               _scene;
    std::string                               _firstScene;
    bool                                      _sceneChanged = true;
    bool                                      _lookForDialog = true;
    bool                                      _bootOver = false;
};

// Whether the loaded map announced itself ready (its entities bound to the ledger), and with how
// many entities; a new scene starts unready.
class MapReadiness {
public:
    MapReadiness() {
        _ready = TembuPavro::Core::PavroEvents::OnPavroManagerInitialized.SubscribeScoped(
            [this](TembuPavro::Core::PavroManager& manager) {
                _isReady = true;
                _wasReady = true;
                ++_readies;
                _entities = manager.PavroEntities.size();
                fmt::print("map {} ready: {} entities\n", Engine::SceneManager::GetActiveScene().name(),
                           _entities);
            });
        _loaded =
            Engine::SceneManager::sceneLoaded.SubscribeScoped([this](Engine::Scene, Engine::LoadSceneMode) {
                _isReady = false;
                _entities = 0;
            });
    }

    bool IsReady() const { return _isReady; }
    // Some map became ready during the run.
    bool   WasReady() const { return _wasReady; }
    size_t Entities() const { return _entities; }
    // How many times a map became ready during the run.
    int Readies() const { return _readies; }

private:
    Engine::ScopedSignalConnection _ready;
    Engine::ScopedSignalConnection _loaded;
    bool                           _isReady = false;
    bool                           _wasReady = false;
    size_t                         _entities = 0;
    int                            _readies = 0;
};

std::optional<Engine::InputFieldValue> AsFieldValue(const nlohmann::json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return std::nullopt;
}

// A step as the run prints it: "entry 3 walk_to StarterTokens", "entry 5, step 1 wait_for cash".
std::string StepLabel(const Engine::InputStep& step) {
    std::string label =
        step.inner >= 0
            ? fmt::format("entry {}, step {} {}", step.entry, step.inner, Engine::StepKindName(step.kind))
            : fmt::format("entry {} {}", step.entry, Engine::StepKindName(step.kind));
    if (!step.name.empty()) {
        label += " " + step.name;
    }
    return label;
}

// The report fields a script's steps read must exist, so a misspelt one fails before the run
// rather than at its step's limit. Returns the problem, or "".
std::string UnknownField(const Engine::InputScript& script, const nlohmann::json& report) {
    for (const Engine::InputStep& step : script.steps()) {
        const bool reads =
            step.kind == Engine::InputStep::Kind::WaitFor || step.kind == Engine::InputStep::Kind::Repeat;
        if (reads && !ReportHasField(report, step.name)) {
            return fmt::format("{}: no report field '{}'", StepLabel(step), step.name);
        }
    }
    for (const Engine::InputRule& rule : script.rules()) {
        if (!rule.field.empty() && !ReportHasField(report, rule.field)) {
            return fmt::format("entry {} when_popup: no report field '{}'", rule.entry, rule.field);
        }
    }
    return "";
}

// Whether some object of the loaded scenes, active or not, has this name (or path).
bool AnyObjectNamed(std::string_view nameOrPath) {
    const size_t           slash = nameOrPath.rfind('/');
    const std::string_view leaf = slash == std::string_view::npos ? nameOrPath : nameOrPath.substr(slash + 1);
    bool                   found = false;
    Engine::Runtime::ForEachObject([&](Engine::GameObject* object) {
        if (object->name() != leaf) {
            return true;
        }
        // A path is compared from the leaf up to its scene root.
        std::string path = object->name();
        for (const Engine::Transform* at = object->transform()->parent(); at != nullptr; at = at->parent()) {
            path = at->gameObject()->name() + "/" + path;
        }
        found = slash == std::string_view::npos || path == nameOrPath;
        return !found;
    });
    return found;
}

// The popups and controls a script names must be in the ready map (popups are queued from the
// scene's canvas; their buttons are there, hidden, until they show). Returns the problem, or "".
// Whether a shop card's buy button takes this name once the shop lists its item: the buy button of
// a card is named after the item's name, and the cards are made only when the shop shows.
bool NamesAStoreItem(std::string_view name) {
    const MetaKit::MetaKitCoordinator* const      coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<MetaKit::EconomySystem> economy =
        coordinator != nullptr ? coordinator->GetSystem<MetaKit::EconomySystem>() : nullptr;
    if (economy == nullptr) {
        return false;
    }
    const auto& items = economy->StoreItems();
    return std::any_of(items.begin(), items.end(),
                       [name](const MetaKit::EconomyStoreItem& item) { return item.Name == name; });
}

std::string UnknownPopupOrControl(const Engine::InputScript& script) {
    std::vector<std::string> popups;
    for (const QuorVella::IDisplayItem* const item :
         Engine::FindObjectsOfType<QuorVella::IDisplayItem>(true)) {
        popups.push_back(item->PopupId());
    }
    const auto known = [&popups](const std::string& id) {
        return std::find(popups.begin(), popups.end(), id) != popups.end();
    };
    for (const Engine::InputRule& rule : script.rules()) {
        if (!known(rule.popup)) {
            return fmt::format("entry {} when_popup: no popup '{}' in the scene", rule.entry, rule.popup);
        }
        if (!AnyObjectNamed(rule.control) && !NamesAStoreItem(rule.control)) {
            return fmt::format("entry {} when_popup: no control '{}' in the scene", rule.entry, rule.control);
        }
    }
    for (const Engine::InputStep& step : script.steps()) {
        const std::string* const id = std::get_if<std::string>(&step.value);
        const bool               readsPopup =
            (step.kind == Engine::InputStep::Kind::WaitFor || step.kind == Engine::InputStep::Kind::Repeat) &&
            step.name == "popup";
        if (readsPopup && id != nullptr && !id->empty() && !known(*id)) {
            return fmt::format("{}: no popup '{}' in the scene", StepLabel(step), *id);
        }
        if (step.kind == Engine::InputStep::Kind::Tap && !AnyObjectNamed(step.name) &&
            !NamesAStoreItem(step.name)) {
            return fmt::format("{}: no control '{}' in the scene", StepLabel(step), step.name);
        }
    }
    return "";
}

// The options a run refuses before it touches anything: "" when they are fine.
std::string OptionsProblem(const PlayOptions& options) {
    if (!options.map.empty() &&
        QuorVella::SceneSystem::GetMapIdFromMapsEnum(
            QuorVella::SceneSystem::GetMapEnumFromMapId(options.map)) != options.map) {
        return fmt::format("unknown map {} (map01 to map07)", options.map);
    }
    if (!std::isfinite(options.seconds) || options.seconds < 0) {
        return fmt::format("--seconds must be a number of seconds, 0 or more; got {}", options.seconds);
    }
    if (!std::isfinite(options.offlineSeconds) || options.offlineSeconds < 0) {
        return fmt::format("--offline-seconds must be a number of seconds, 0 or more; got {}",
                           options.offlineSeconds);
    }
    if (!std::isfinite(options.frameSeconds) || options.frameSeconds <= 0) {
        return fmt::format("a frame must last more than 0 seconds; got {}", options.frameSeconds);
    }
    if (!options.inputPath.empty()) {
        if (const std::string problem = Engine::InputScript::FileProblem(options.inputPath);
            !problem.empty()) {
            return fmt::format("--input: {}", problem);
        }
    }
    if (!options.reportPath.empty()) {
        if (const std::string problem = ReportPathProblem(options.reportPath, options.dataDir);
            !problem.empty()) {
            return problem;
        }
    }
    return "";
}

// The sample scenes (content/scenes/samples.json, {"scenes": [names]}): scenes of library code that
// the game itself never loads, reached signed in after the normal boot. A missing file lists
// none; a file that is not such a list is refused with the reason.
std::vector<std::string> ReadSampleScenes(const std::string& contentDir, std::string& problem) {
    const fs::path  path = fs::path(contentDir) / "scenes" / "samples.json";
    std::error_code error;
    if (!fs::exists(path, error)) {
        return {};
    }
    try {
        const nlohmann::json list = nlohmann::json::parse(std::ifstream(path)).at("scenes");
        // A lone text would iterate as a list of itself.
        if (!list.is_array()) {
            throw std::invalid_argument("\"scenes\" is not a list");
        }
        std::vector<std::string> names;
        for (const nlohmann::json& name : list) {
            names.push_back(name.get<std::string>());
        }
        return names;
    } catch (const std::exception& refused) {
        problem = fmt::format("{} is not a list of sample scenes ({{\"scenes\": [names]}}): {}",
                              path.string(), refused.what());
        return {};
    }
}

}  // namespace

// Everything one run holds between its steps.
struct HeadlessRunner::Run {
    std::vector<std::string>                   failures;
    bool                                       engineUp = false;  // the engine and the data folder are set up
    std::unique_ptr<Engine::InputScriptPlayer> input;
    std::unique_ptr<MetaKit::EmbeddedServices> services;
    std::unique_ptr<MapReadiness>              readiness;
    Engine::ScopedSignalConnection             mapRefused;  // a map's scene refused as unplayable
    std::shared_ptr<Engine::AsyncOperation>    firstScene;
    std::string                                firstSceneName;  // the boot scene, or the scene asked for
    std::string                                sampleScene;     // a sample loaded once the map is ready
    std::shared_ptr<Engine::AsyncOperation>    sampleLoad;
    bool                                       sampleAsked = false;   // the run plays a sample scene
    bool                                       sampleLoaded = false;  // and it has loaded
    bool                                       startsOffline = false;
    bool stopped = false;  // the frames ended with an error, as a crash ends a process
    Engine::Ref<QuorVella::UIManager> popupQueue;  // the ready map's popup queue
    int                               readiesSeen = 0;
    // Whether every popup and control the script names was in the last scene as it loaded: a
    // popup that decides on its first frame that it has nothing to show (the daily reward's
    // calendar on a day already claimed) is gone by the time the map is ready.
    bool                           scriptNamesAtLoad = false;
    Engine::ScopedSignalConnection sceneLoadedCheck;
    std::string                    popupOnShow;  // as of the end of the last frame
    std::vector<ShownPopup>        popupsShown;
    std::string                    scriptStopped;          // the step a run ended in; empty: none
    double                         stopAt = -1;            // the run ends at this time (simulated seconds)
    int                            dataLock = -1;          // holds the data folder's lock; -1: none
    size_t                         startFailuresSeen = 0;  // components' start failures reported
    int64_t             clockFileMs = -1;  // clock.json's calendar as the run read or wrote it; -1: none
    Engine::SignalToken clockSaving;       // saves the calendar with every commit of a frame

    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // The calendar is saved by no later run's frames, whatever way this run ended; the folder's
    // lock is let go last.
    ~Run() {
        Engine::PlayerPrefs::BeforeFrameCommit().Unsubscribe(clockSaving);
        if (dataLock >= 0) {
            ::close(dataLock);
        }
    }

    // The id of the popup the map's popup queue has on show, empty when none.
    std::string PopupOnShow() const {
        const QuorVella::UIManager* const    queue = popupQueue.Get();
        const QuorVella::IDisplayItem* const item = queue != nullptr ? queue->ActiveUI() : nullptr;
        return item != nullptr ? item->PopupId() : std::string();
    }

    ReportContext Context(const PlayOptions& options) const {
        ReportContext context;
        context.options = &options;
        context.failures = &failures;
        context.input = input.get();
        if (engineUp) {
            context.frames = Engine::Time::frameCount();
            // Frame times are floats; report the simulated time to the millisecond.
            context.simulatedSeconds = std::round(Engine::Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
        }
        if (readiness) {
            context.mapReady = readiness->IsReady();
            context.entities = readiness->Entities();
        }
        // The popup on show now: a script's step that opened one (a tap) sees it at once.
        context.popup = popupQueue.Get() != nullptr ? PopupOnShow() : popupOnShow;
        context.popupsShown = &popupsShown;
        context.scriptStopped = scriptStopped;
        return context;
    }
};

HeadlessRunner::HeadlessRunner(PlayOptions options) : _options(std::move(options)) {}

HeadlessRunner::~HeadlessRunner() = default;

int HeadlessRunner::Play() {
    if (const std::string problem = OptionsProblem(_options); !problem.empty()) {
        std::cerr << problem << "\n";
        return kExitBadOptions;
    }
    _run = std::make_unique<Run>();
    bool booted = false;
    try {
        booted = Boot();
    } catch (const std::exception& error) {
        Fail(fmt::format("the boot failed: {}", error.what()));
    }
    if (booted) {
        try {
            RunFrames();
        } catch (const std::exception& error) {
            _run->stopped = true;
            Fail(fmt::format("the run stopped: {}", error.what()));
        }
    }
    const int code = ShutDown();
    _run.reset();
    return code;
}

void HeadlessRunner::Fail(std::string what) {
    std::cerr << "arcade-centre: " << what << "\n";
    _run->failures.push_back(std::move(what));
}

bool HeadlessRunner::Boot() {
    Run& run = *_run;
    StartRunFigures();
    // The ad network knows nothing of an earlier run in this process.
    Sdk::AdsPlatform::Restart();
    Engine::Debug::SetLevel(_options.verbose ? Engine::LogLevel::Debug : Engine::LogLevel::Warning);
    std::error_code error;
    if (!fs::is_directory(_options.contentDir, error)) {
        Fail(fmt::format("the content folder {} does not exist", _options.contentDir));
        return false;
    }
    // The scene loader would only say so after the run has started.
    const fs::path firstScene = fs::path(_options.contentDir) / "scenes" / (_options.scene + ".json");
    if (!fs::is_regular_file(firstScene, error)) {
        Fail(fmt::format("unknown scene {}: the content folder has no {}", Engine::QuoteShort(_options.scene),
                         Engine::QuoteShort((fs::path("scenes") / (_options.scene + ".json")).string())));
        return false;
    }
    // A sample scene is reached as a player would reach it: after the boot, signed in, once the
    // saved map is ready. Any other scene is loaded first, in place of the boot scene.
    std::string                    samplesProblem;
    const std::vector<std::string> samples = ReadSampleScenes(_options.contentDir, samplesProblem);
    if (!samplesProblem.empty()) {
        Fail(samplesProblem);
        return false;
    }
    const bool isSample = std::find(samples.begin(), samples.end(), _options.scene) != samples.end();
    run.sampleScene = isSample ? _options.scene : std::string();
    run.sampleAsked = isSample;
    run.firstSceneName = isSample ? std::string("boot") : _options.scene;
    // The data folder is the device: it is made owner-only, and it keeps the device's id, its
    // preferences and (sealed, with a key file of their own) its credentials.
    // One run per folder: a second one would write the same databases and files in between.
    Engine::PrivateFile::CreateFolder(_options.dataDir);
    std::string lockProblem;
    run.dataLock = LockDataFolder(_options.dataDir, lockProblem);
    if (run.dataLock < 0) {
        Fail(lockProblem);
        return false;
    }
    Engine::Application::OpenPersistentDataFolder(_options.dataDir);
    const ClockRead clock = ReadClock(_options.dataDir);
    if (!clock.error.empty()) {
        Fail(clock.error);
        return false;
    }

    Engine::Application::SetContentPath(_options.contentDir);
    // A fixed description, not the host's: texts that quote it (a support mail) stay the same
    // from machine to machine.
    Engine::SystemInfo::SetOperatingSystem("Linux 64bit (headless runner)");
    const fs::path data(_options.dataDir);
    Engine::PlayerPrefs::UseStore(
        std::make_shared<Engine::SqlitePreferencesStore>((data / "preferences.db").string()));
    Engine::CredentialStore::UseStore(
        std::make_shared<Engine::CredentialStore>(data / "credentials", data / "credentials.key"));
    const std::optional<SavedClock> saved = ReadSavedClock();
    const int64_t                   startMs = StartingClock(clock, saved);
    if (!InCalendar(static_cast<double>(startMs) + _options.seconds * 1000.0)) {
        Fail(fmt::format("a run of {} s from the calendar in {} would end past the engine's calendar",
                         _options.seconds, ClockFile(_options.dataDir).string()));
        return false;
    }
    run.clockFileMs = clock.found ? clock.utcMs : (saved ? saved->fileMs : -1);
    run.clockSaving =
        Engine::PlayerPrefs::BeforeFrameCommit().Subscribe([this] { SaveClock(_run->clockFileMs); });
    Engine::Random::InitState(_options.seed);
    Engine::WallClock::SetUtcNowMs(startMs);
    Engine::Runtime::Reset();
    run.engineUp = true;

    // The script is read before anything runs, so a bad one stops the run with its error. Its
    // wait steps read the run's report as it stands.
    if (!_options.inputPath.empty()) {
        try {
            run.input = std::make_unique<Engine::InputScriptPlayer>(
                Engine::InputScript::Load(_options.inputPath),
                [this](std::string_view field) {
                    return AsFieldValue(ReportField(_run->Context(_options), field));
                },
                [this] { return _run->PopupOnShow(); });
        } catch (const std::exception& scriptError) {
            Fail(fmt::format("the input script cannot be played: {}", scriptError.what()));
            return false;
        }
        if (const std::string problem = UnknownField(run.input->script(), BuildReport(run.Context(_options)));
            !problem.empty()) {
            Fail(fmt::format("the input script cannot be played: {}", problem));
            return false;
        }
        // Each step done and each rule's tap is printed with the simulated time.
        run.input->SetStepDone([this](size_t index) {
            fmt::print("{:.2f} s: {} done\n", Engine::Time::unscaledTimeAsDouble(),
                       StepLabel(_run->input->script().steps()[index]));
        });
        run.input->SetRuleTapped([this](size_t index) {
            const Engine::InputRule& rule = _run->input->script().rules()[index];
            fmt::print("{:.2f} s: tapped {} on {}\n", Engine::Time::unscaledTimeAsDouble(), rule.control,
                       rule.popup);
        });
    }

    // The servers the active environment names are started before the boot scene signs in.
    // Each is registered at the environment's address so the coordinator's systems reach them as a
    // device reaches its servers; their data lives in the data directory.
    if (const std::optional<QuorVella::Environment> environment = ActiveEnvironment()) {
        MetaKit::EmbeddedServicesOptions embedded;
        embedded.DataDirectory = _options.dataDir;
        embedded.ContentDirectory = _options.contentDir;
        embedded.ServerKey = environment->Key;
        embedded.BackendAddress =
            Backend::Endpoints::Address(environment->Scheme, environment->Host, environment->Port);
        // The live-ops client always speaks https (the coordinator builds it so).
        embedded.LiveOpsAddress =
            Backend::Endpoints::Address("https", environment->LiveOpsHost, environment->LiveOpsPort);
        embedded.LiveOpsApiKey = environment->LiveOpsApiKey;
        run.services = std::make_unique<MetaKit::EmbeddedServices>(std::move(embedded));
        // The backend accepts a store-games sign-in only with a code the store-games service
        // issued, once, as a real server checks the code with that service.
        run.services->Server()->SetStoreGamesCodeResolver(&Sdk::StoreGamesPlatform::RedeemServerCode);
        // A game-centre identity only with the service's signature over it.
        // The prediction service answers on the simulated network at the environment's host.
        if (!environment->PredictionHost.empty()) {
            Sdk::PredictionService::Route(environment->PredictionHost);
        }
        run.services->Server()->SetGameCenterVerifier([](const Backend::GameCenterIdentity& identity) {
            return Sdk::StoreGamesPlatform::VerifyGameCenterIdentity(
                identity.BundleId,
                Sdk::GameCenterSignature{identity.PlayerId, identity.PublicKeyUrl, identity.Salt,
                                         identity.Signature, identity.TimestampSeconds});
        });
    }

    // A chosen map becomes the last active one, as if the player had left the game there.
    if (!_options.map.empty()) {
        Engine::PlayerPrefs::SetString(QuorVella::SceneSystem::LastActiveSceneKey, _options.map);
        Engine::PlayerPrefs::Save();
    }

    // The public web page the network check asks for is there whenever the device is online;
    // the device may start offline for a while.
    if (const auto probe = Engine::WebAddress::Parse(QuorVella::CheckNetworkSystem::ProbeUrl)) {
        Engine::SimulatedNetwork::Route(probe->host, probe->path, [](const Engine::WebRequestMessage&) {
            return Engine::SimulatedResponse{};
        });
    }
    run.startsOffline = _options.offlineSeconds > 0;
    if (run.startsOffline) {
        fmt::print("network: off for {:.1f} s\n", _options.offlineSeconds);
        Engine::Connectivity::SetOnline(false);
    }

    run.readiness = std::make_unique<MapReadiness>();
    run.sceneLoadedCheck =
        Engine::SceneManager::sceneLoaded.SubscribeScoped([this](Engine::Scene, Engine::LoadSceneMode) {
            _run->scriptNamesAtLoad =
                _run->input != nullptr && UnknownPopupOrControl(_run->input->script()).empty();
        });
    // A map whose scene cannot be played fails the run with the scene system's error, and the run
    // ends a second on (nothing of that map runs; the flows the systems started wind down first).
    run.mapRefused = QuorVella::SceneSystem::OnMapRefused.SubscribeScoped([this](const std::string& error) {
        Fail(error);
        _run->stopAt = Engine::Time::unscaledTimeAsDouble() + 1.0;
    });
    run.firstScene = Engine::SceneManager::LoadSceneAsync(run.firstSceneName);
    if (run.input) {
        run.input->Start();
    }
    return true;
}

void HeadlessRunner::RunFrames() {
    Run&                run = *_run;
    SystemsReporter     systems;
    BootScreensReporter screens;
    const auto          frames = static_cast<int64_t>(std::llround(_options.seconds / _options.frameSeconds));
    for (int64_t frame = 0; frame < frames && !Engine::Application::QuitRequested(); ++frame) {
        if (run.startsOffline && !Engine::Connectivity::online() &&
            Engine::Time::unscaledTimeAsDouble() >= _options.offlineSeconds) {
            fmt::print("network: back on\n");
            Engine::Connectivity::SetOnline(true);
        }
        Engine::Runtime::Step(_options.frameSeconds);
        ReportStartFailures();
        if (systems.Poll()) {
            for (const auto& failure : RunningCoordinator()->Container()->InitializationFailures()) {
                Fail(fmt::format("system {} failed to initialise: {}", failure.system, failure.error));
            }
        }
        screens.Poll();
        WatchPopups();
        if ((run.stopAt >= 0 && Engine::Time::unscaledTimeAsDouble() >= run.stopAt) ||
            (run.input != nullptr && run.input->failed())) {
            return;  // the script cannot go on: the run ends with it
        }
        if (run.firstScene != nullptr && run.firstScene->isDone()) {
            const bool failed = run.firstScene->failed();
            run.firstScene.reset();
            if (failed) {
                Fail(fmt::format("the scene '{}' could not be loaded (its error is logged above)",
                                 run.firstSceneName));
                return;
            }
        }
        if (!run.sampleScene.empty() && run.sampleLoad == nullptr && run.readiness->IsReady()) {
            run.sampleLoad = Engine::SceneManager::LoadSceneAsync(run.sampleScene);
        }
        if (run.sampleLoad != nullptr && run.sampleLoad->isDone()) {
            const bool failed = run.sampleLoad->failed();
            run.sampleLoad.reset();
            run.sampleScene.clear();
            run.sampleLoaded = !failed;
            if (failed) {
                Fail(fmt::format("the sample scene '{}' could not be loaded (its error is logged above)",
                                 _options.scene));
                return;
            }
        }
    }
}

void HeadlessRunner::ReportStartFailures() {
    Run&         run = *_run;
    const size_t count = Engine::Runtime::StartFailureCount();
    if (count == run.startFailuresSeen) {
        return;
    }
    const auto& kept = Engine::Runtime::StartFailures();
    for (size_t i = run.startFailuresSeen; i < std::min(count, kept.size()); ++i) {
        Fail(fmt::format("a component failed to start: {}", kept[i]));
    }
    if (count > kept.size() && run.startFailuresSeen <= kept.size()) {
        Fail(fmt::format("more components failed to start ({} in all; the engine log has each)", count));
    }
    run.startFailuresSeen = count;
}

void HeadlessRunner::WatchPopups() {
    Run& run = *_run;
    if (run.readiness->Readies() != run.readiesSeen) {
        run.readiesSeen = run.readiness->Readies();
        const General::GameManager* const host = General::GameManager::Instance();
        run.popupQueue.Reset(host != nullptr ? host->GetSystem<QuorVella::UIManager>() : nullptr);
        if (run.input != nullptr) {
            if (const std::string problem = UnknownPopupOrControl(run.input->script());
                !problem.empty() && !run.scriptNamesAtLoad) {
                Fail(fmt::format("the input script cannot be played on {}: {}",
                                 Engine::SceneManager::GetActiveScene().name(), problem));
                run.scriptStopped = problem;
                run.input->Stop();
                // The run ends with its script, a second on, so the map's own start-up flows
                // (still in flight in the frame it announced itself ready) wind down first.
                run.stopAt = Engine::Time::unscaledTimeAsDouble() + 1.0;
            }
        }
    }
    std::string popup = run.PopupOnShow();
    if (popup == run.popupOnShow) {
        return;
    }
    if (!popup.empty()) {
        const double at = Engine::Time::unscaledTimeAsDouble();
        fmt::print("{:.2f} s: popup {}\n", at, popup);
        run.popupsShown.push_back({popup, at});
    }
    run.popupOnShow = std::move(popup);
}

int HeadlessRunner::ShutDown() {
    Run&       run = *_run;
    const bool quit = run.engineUp && Engine::Application::QuitRequested();
    if (run.engineUp) {
        // A phone sends the game to the background before it closes it: what is kept on pausing
        // (the value of the tokens left on the floor, among others) is kept at a run's end too.
        Engine::Runtime::SendApplicationPause(true);
        Engine::Runtime::SendApplicationQuit();
        // What the quit sends (the analytics catalogue's "gameClosed" among it) reaches its service
        // a scheduler pass later: the scheduler runs on, the clock and the frames standing still,
        // until nothing is on its way, within a limit. A run that stopped with an error ends as a
        // crashed process does: what was on its way never arrives.
        for (int pass = 0;
             !run.stopped && pass < kShutDownPassLimit && ServiceCallsInFlight(run.services.get()) > 0;
             ++pass) {
            Engine::Scheduler::Main().RunDue();
        }
        if (run.input != nullptr) {
            for (const std::string& missed : run.input->missedSteps()) {
                Fail(fmt::format("the input script stopped at {}", missed));
            }
            // A run that ends (not by the game's own stop) while its script is still at a step
            // fails at that step: the script did not play to its end.
            const auto& steps = run.input->script().steps();
            if (!quit && run.input->isPlaying() && run.input->currentStep() < steps.size()) {
                run.scriptStopped = fmt::format("{}: not done when the run ended",
                                                StepLabel(steps[run.input->currentStep()]));
                Fail(fmt::format("the input script stopped at {}", run.scriptStopped));
            }
        }
        // A stop the game asked for is no failure; nor is a scene without the game's coordinator.
        if (!quit && run.readiness != nullptr && !run.readiness->WasReady() &&
            RunningCoordinator() != nullptr) {
            Fail(fmt::format("no map became ready in {:.2f} simulated seconds",
                             Engine::Time::unscaledTimeAsDouble()));
        }
        // So must a sample scene whose entity manager binds its entities (found once, here).
        if (!quit && run.sampleAsked && run.readiness != nullptr && run.readiness->WasReady() &&
            (!run.sampleLoaded ||
             (!run.readiness->IsReady() &&
              Engine::FindObjectOfType<TembuPavro::Core::PavroManager>(true) != nullptr))) {
            Fail(fmt::format("the sample scene '{}' never became ready in {:.2f} simulated seconds",
                             _options.scene, Engine::Time::unscaledTimeAsDouble()));
        }
    }

    // The calendar first: a report that cannot be written must not lose the run's time.
    if (run.engineUp) {
        const int64_t utcMs = Engine::WallClock::UtcNowMs();
        if (const std::string problem = WriteClock(_options.dataDir, utcMs); !problem.empty()) {
            Fail(problem);
        } else {
            run.clockFileMs = utcMs;
        }
        try {
            SaveClock(run.clockFileMs);
        } catch (const std::exception& error) {
            Fail(fmt::format("the calendar could not be saved with the preferences: {}", error.what()));
        }
    }
    const nlohmann::json report = BuildReport(run.Context(_options));
    if (run.engineUp) {
        const QuorVella::GameCoordinator* const coordinator = RunningCoordinator();
        const auto                              scenes =
            coordinator != nullptr ? coordinator->GetSystem<QuorVella::SceneSystem>() : nullptr;
        const bool busLive =
            QuorVella::EventManager::Instance() != nullptr && QuorVella::EventManager::Instance()->IsAlive();
        const std::string userId = report["user_id"].get<std::string>();
        fmt::print("scene: {}\nframes: {}\nsimulated seconds: {:.2f}\nevent bus: {}\n",
                   report["scene"].get<std::string>(), report["frames"].get<int64_t>(),
                   report["simulated_seconds"].get<double>(), busLive ? "live" : "missing");
        fmt::print("map: {}\n", scenes != nullptr ? fmt::format("{} ({})", report["map"].get<std::string>(),
                                                                scenes->CurrentMapName())
                                                  : "(none)");
        fmt::print("user: {}\naccount created: {}\n", userId.empty() ? "(not signed in)" : userId,
                   report["account_created"].get<bool>() ? "yes" : "no");
    }
    if (!_options.reportPath.empty()) {
        // Texts the run quotes (an option, a file name, an error) may hold bytes that are not
        // UTF-8; JSON cannot carry them, so each becomes U+FFFD rather than losing the report.
        const std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        std::ofstream     out(_options.reportPath);
        out << text << "\n";
        out.close();
        if (!out) {
            Fail(fmt::format("cannot write the report to {}", _options.reportPath));
        }
    }
    Engine::PlayerPrefs::BeforeFrameCommit().Unsubscribe(std::exchange(run.clockSaving, {}));
    if (run.engineUp) {
        run.input.reset();
        Engine::Runtime::Reset();
        run.services.reset();
        Engine::Connectivity::Shutdown();
    }

    const int quitCode = quit ? Engine::Application::QuitExitCode() : kExitPlayed;
    if (!run.failures.empty()) {
        return quitCode != kExitPlayed ? quitCode : kExitFailed;
    }
    return quitCode;
}

}  // namespace ArcadeCentre
