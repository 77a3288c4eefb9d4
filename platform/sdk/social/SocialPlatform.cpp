/*
 * Imitates a social SDK whose initialisation answers later on the main scheduler. Init fixes the
 * outcome from the current settings and queues an answer, which sets the flag, logs itself and
 * then runs the caller's callback. ActivateApp counts only once that flag is set. A generation
 * number in the shared state ties each queued answer to the start it belongs to, so that Restart
 * and Reset can drop answers they cannot take out of the scheduler.
 */
#include "platform/sdk/social/SocialPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/async/Scheduler.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

struct PlatformState {
    SocialSdkSettings       settings;
    std::vector<SocialCall> calls;
    bool                    initialized = false;
    int                     activations = 0;
    uint64_t                generation = 0;  // answers of an earlier generation are dropped
};

PlatformState& State() {
    static PlatformState state;
    return state;
}

// Calls and answers both come through here, so the list shows them in the order they happened. The
// time in milliseconds is written to the file only.
void Record(std::string operation, std::string detail) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json        line = {{"operation", operation},
                                            {"detail", detail},
                                            {"atFrame", Engine::Time::frameCount()},
                                            {"atMs", Engine::Scheduler::Main().NowMs()}};
        const std::filesystem::path path = std::filesystem::path(directory) / SocialPlatform::RecordFileName;
        std::ofstream               file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        file.flush();
        if (!file) {
            // The record is for inspection; the SDK does not depend on it.
            Engine::Debug::LogWarning(
                fmt::format("SocialPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    State().calls.push_back({std::move(operation), std::move(detail)});
}

}  // namespace

bool SocialPlatform::IsInitialized() {
    return State().initialized;
}

void SocialPlatform::Init(std::function<void()> onInitialized) {
    PlatformState&               state = State();
    const std::optional<int64_t> after = state.settings.InitAfterMs;
    // Delay and outcome are read at the call, so a later Configure affects the next Init and not
    // this one.
    const bool                   succeeds = state.settings.InitSucceeds;
    Record("Init", after ? fmt::format("answers after {} ms: {}", *after, succeeds ? "initialised" : "failed")
                         : "never answers");
    if (!after) {
        return;
    }
    // Captured by value for comparison when the answer runs. If Init ran in generation 3 and
    // Restart has since moved to 4, the answer returns without setting the flag, logging or
    // calling back.
    const uint64_t generation = state.generation;
    auto           answer = [generation, succeeds, onInitialized = std::move(onInitialized)]() {
        if (State().generation != generation) {
            return;
        }
        // A failed answer does not take back an earlier success: the SDK stays initialised.
        State().initialized = State().initialized || succeeds;
        // Logs the flag as it now stands, not this answer's own result: a failure after an earlier
        // success reads "initialised". Flag and log are both settled before the callback, which
        // can therefore check IsInitialized or call ActivateApp at once.
        Record("InitCallback", State().initialized ? "initialised" : "not initialised");
        if (onInitialized) {
            onInitialized();
        }
    };
    Engine::Scheduler& scheduler = Engine::Scheduler::Main();
    // Zero and negative delays are posted instead of timed. Either way the answer goes through the
    // scheduler and not straight to the caller.
    if (*after > 0) {
        scheduler.AddTimer(scheduler.DueAfter(*after), std::move(answer));
    } else {
        scheduler.Post(std::move(answer));
    }
}

void SocialPlatform::ActivateApp() {
    if (!State().initialized) {
        // An early activation is logged with its reason but not counted, so Count("ActivateApp")
        // can exceed Activations.
        Record("ActivateApp", "ignored: the SDK is not initialised");
        return;
    }
    ++State().activations;
    Record("ActivateApp", "");
}

int SocialPlatform::Activations() {
    return State().activations;
}

void SocialPlatform::Configure(SocialSdkSettings settings) {
    State().settings = settings;
}

const SocialSdkSettings& SocialPlatform::Settings() {
    return State().settings;
}

const std::vector<SocialCall>& SocialPlatform::Calls() {
    return State().calls;
}

// Matches the whole operation name, case included, among the calls since the last clear or
// restart.
int SocialPlatform::Count(const std::string& operation) {
    const std::vector<SocialCall>& calls = State().calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&operation](const SocialCall& call) {
        return call.Operation == operation;
    }));
}

void SocialPlatform::ClearCalls() {
    State().calls.clear();
}

void SocialPlatform::Restart() {
    PlatformState&          state = State();
    // Copied, not referenced, because the assignment below overwrites the state they come from.
    const SocialSdkSettings settings = state.settings;
    // Must go up with every restart. Falling back to 0 would let an answer queued in generation 0
    // pass the check in Init.
    const uint64_t          generation = state.generation + 1;
    state = PlatformState{};
    state.settings = settings;
    state.generation = generation;
}

void SocialPlatform::Reset() {
    // Goes through Restart instead of assigning a fresh state, so that the generation keeps rising
    // and pending answers are dropped here too.
    Restart();
    State().settings = SocialSdkSettings{};
}

}  // namespace Sdk
