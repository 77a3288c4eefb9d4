/*
 * Simulates an in-app review service whose outcomes are fixed at the moment of the call, while the
 * returned operation hides them until the engine's frame count reaches its due frame. A request
 * without error puts a new id among the prepared flows, and a launch has to find that id there and
 * takes it out. Settings, prepared ids, launch frames and the call log share one process-wide
 * state, which Reset replaces as a whole.
 */
#include "platform/sdk/storereview/StoreReviewPlatform.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Sdk {
namespace {

// Reset assigns a default-built value, so a new field needs a default that means nothing has
// happened yet.
struct PlatformState {
    StoreReviewSettings          settings;
    std::vector<StoreReviewCall> calls;
    std::vector<int64_t>         prepared;     // flows requested without error and not yet launched
    std::vector<int>             launchesDue;  // the frames the launches without error are done
    // Incremented before use, so the first flow gets 1 and 0 stays free to mean no flow in the
    // records.
    int64_t                      lastInfoId = 0;
};

// Built on first use, so callers do not depend on the initialisation order of other translation
// units.
PlatformState& State() {
    static PlatformState state;
    return state;
}

void Record(StoreReviewCall call) {
    const std::string directory = Engine::Application::persistentDataPath();
    if (!directory.empty()) {
        const nlohmann::json        line = {{"operation", call.Operation},
                                            {"info", call.InfoId},
                                            {"outcome", call.Outcome},
                                            {"frames", call.Frames},
                                            {"atFrame", Engine::Time::frameCount()}};
        const std::filesystem::path path =
            std::filesystem::path(directory) / StoreReviewPlatform::RecordFileName;
        // Append mode keeps the lines of earlier calls and runs; ClearCalls and Reset leave the
        // file alone. Binary mode keeps the line end a single byte on Windows too.
        std::ofstream file(path, std::ios::app | std::ios::binary);
        file << line.dump() << '\n';
        // Flushed before the check, so a failed write shows in the stream state and not first in
        // the destructor. A failed open ends in the same check.
        file.flush();
        if (!file) {
            // The record is for inspection; the review flow does not depend on it.
            Engine::Debug::LogWarning(fmt::format(
                "StoreReviewPlatform: the record file '{}' could not be written.", path.string()));
        }
    }
    // Moved last, because the JSON line above still reads the call's fields.
    State().calls.push_back(std::move(call));
}

// A negative count acts as 0, which is done at once: in frame 100, 3 gives 103 and -2 gives 100.
int DueFrame(int frames) {
    return Engine::Time::frameCount() + std::max(0, frames);
}

}  // namespace

std::string_view ToString(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::StoreNotFound:
        return "StoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow:
        return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
        return "ErrorLaunchingFlow";
    }
    return "Unknown";
}

bool ReviewOperation::IsDone() const {
    return Engine::Time::frameCount() >= _dueFrame;
}

// A pending operation and a successful one both give NoError, so check IsDone before reading this
// as success.
ReviewErrorCode ReviewOperation::Error() const {
    return IsDone() ? _error : ReviewErrorCode::NoError;
}

std::optional<ReviewInfo> ReviewOperation::GetResult() const {
    return IsDone() && _error == ReviewErrorCode::NoError ? _result : std::nullopt;
}

std::shared_ptr<ReviewOperation> StoreReviewPlatform::RequestReviewFlow() {
    PlatformState&            state = State();
    const ReviewErrorCode     error = state.settings.RequestError;
    std::optional<ReviewInfo> info;
    if (error == ReviewErrorCode::NoError) {
        info = ReviewInfo{++state.lastInfoId};
        // The id is listed from now on, while GetResult withholds it until the due frame.
        state.prepared.push_back(info->Id);
    }
    Record({"RequestReviewFlow", info ? info->Id : 0, std::string(ToString(error)),
            state.settings.RequestFrames});
    return std::make_shared<ReviewOperation>(DueFrame(state.settings.RequestFrames), error, info);
}

std::shared_ptr<ReviewOperation> StoreReviewPlatform::LaunchReviewFlow(const ReviewInfo& info) {
    PlatformState&  state = State();
    ReviewErrorCode error = state.settings.LaunchError;
    // A prepared flow is shown once; anything else is not a flow the store knows.
    const auto it = std::find(state.prepared.begin(), state.prepared.end(), info.Id);
    if (it == state.prepared.end()) {
        // An unknown or already spent id overrides the configured launch error.
        error = ReviewErrorCode::ErrorLaunchingFlow;
    } else {
        // The flow is spent even when the settings make this launch fail, so another try needs a
        // new request.
        state.prepared.erase(it);
    }
    const int due = DueFrame(state.settings.LaunchFrames);
    if (error == ReviewErrorCode::NoError) {
        state.launchesDue.push_back(due);
    }
    Record({"LaunchReviewFlow", info.Id, std::string(ToString(error)), state.settings.LaunchFrames});
    return std::make_shared<ReviewOperation>(due, error, std::nullopt);
}

void StoreReviewPlatform::Configure(StoreReviewSettings settings) {
    State().settings = settings;
}

const StoreReviewSettings& StoreReviewPlatform::Settings() {
    return State().settings;
}

const std::vector<StoreReviewCall>& StoreReviewPlatform::Calls() {
    return State().calls;
}

// Counts at the time of asking: a launch due in frame 11 is missing in frame 10 and counted from
// 11 on.
int StoreReviewPlatform::SuccessfulLaunches() {
    const int               frame = Engine::Time::frameCount();
    const std::vector<int>& due = State().launchesDue;
    return static_cast<int>(std::count_if(due.begin(), due.end(), [frame](int at) { return at <= frame; }));
}

// Prepared flows, settings and the last id stay, so a flow requested earlier can still be
// launched.
void StoreReviewPlatform::ClearCalls() {
    State().calls.clear();
    State().launchesDue.clear();
}

void StoreReviewPlatform::Reset() {
    State() = PlatformState{};
}

}  // namespace Sdk
