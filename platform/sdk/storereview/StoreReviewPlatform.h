#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// How a request to the store's review service ended.
enum class ReviewErrorCode : int32_t {
    NoError = 0,
    StoreNotFound = 1,        // the device has no store app to review in
    ErrorRequestingFlow = 2,  // the store refused to prepare a review flow
    ErrorLaunchingFlow = 3,   // the prepared flow could not be shown
};

// The code's name ("NoError", ...); "Unknown" for a number that names none.
std::string_view ToString(ReviewErrorCode code);

// A prepared review flow, handed back by a successful request and spent by one launch.
struct ReviewInfo {
    int64_t Id = 0;  // the request that prepared it, counted from 1
};

// A request or a launch of the review service. It is done once its frames have passed (the
// engine's frame count); until then its outcome is not known. Look at it once per frame.
class ReviewOperation {
public:
    ReviewOperation(int dueFrame, ReviewErrorCode error, std::optional<ReviewInfo> result)
        : _dueFrame(dueFrame), _error(error), _result(result) {}

    bool IsDone() const;
    // NoError until done.
    ReviewErrorCode Error() const;
    // The prepared flow of a request done without error; none otherwise (and for a launch).
    std::optional<ReviewInfo> GetResult() const;

private:
    int                       _dueFrame;
    ReviewErrorCode           _error;
    std::optional<ReviewInfo> _result;
};

// What the stand-in does with the next requests and launches: how many frames each takes before
// it is done, and the code it ends with.
struct StoreReviewSettings {
    int             RequestFrames = 1;
    ReviewErrorCode RequestError = ReviewErrorCode::NoError;
    int             LaunchFrames = 1;
    ReviewErrorCode LaunchError = ReviewErrorCode::NoError;
};

// One thing the stand-in was asked, in the order asked.
struct StoreReviewCall {
    std::string Operation;   // "RequestReviewFlow" or "LaunchReviewFlow"
    int64_t     InfoId = 0;  // the flow prepared (request) or shown (launch); 0 when none
    std::string Outcome;     // the code the operation ends with
    int         Frames = 0;  // frames until it is done

    bool operator==(const StoreReviewCall&) const = default;
};

// The store's in-app review service, as a process-wide stand-in: nothing is shown. A request
// prepares a review flow and a launch shows one, each done after the settings' number of frames
// with the settings' code. Everything it is asked is recorded in memory (Calls) and, when the
// engine has a data directory (Application::persistentDataPath), appended to "storereview.jsonl"
// there as one JSON object a line.
class StoreReviewPlatform {
public:
    static constexpr const char* RecordFileName = "storereview.jsonl";

    static std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // Launching a flow the stand-in never prepared ends with ErrorLaunchingFlow.
    static std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    static void                       Configure(StoreReviewSettings settings);
    static const StoreReviewSettings& Settings();

    static const std::vector<StoreReviewCall>& Calls();
    // Launches that are done and ended without error.
    static int  SuccessfulLaunches();
    static void ClearCalls();  // and the launches counted

    // Default settings, no calls, request ids from 1 again.
    static void Reset();
};

// The review service's client object, as the store's library hands one to an app: the way in to
// the platform's requests and launches.
class ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() const {
        return StoreReviewPlatform::RequestReviewFlow();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) const {
        return StoreReviewPlatform::LaunchReviewFlow(info);
    }
};

}  // namespace Sdk
