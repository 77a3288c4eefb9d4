/*
 * Sends requests through the in-process transport to the fixture's server and checks when each
 * call completes, fails or is cancelled. A test sets up the transport's condition, sends, and
 * moves time on with StepFrames before it looks at the result; cancellation is checked without a
 * step. Delivered() gives the operations in delivery order, so it shows both that a request went
 * through and that a failed or cancelled one did not.
 */
#include "platform/backend/InProcessTransport.h"

#include "platform/backend/AccountService.h"
#include "platform/engine/Errors.h"
#include "platform/engine/async/Cancellation.h"
#include "tests/platform/backend/ServerTestSupport.h"

namespace BackendTests {
namespace {

using Backend::ConnectionException;
using Backend::InProcessTransport;
using Backend::Status;
using Backend::TransportRequest;
using Backend::TransportResponse;

class InProcessTransportTest : public ServerFixture {
protected:
    static TransportRequest SignInRequest(const std::string& deviceId) {
        // The body leaves out create, and sign-in still makes the account; the lost-answer test
        // depends on that.
        return TransportRequest{std::string(Ops::AuthenticateDevice), Key, json{{"id", deviceId}}.dump()};
    }

    Engine::Task<TransportResponse> Send(TransportRequest request, Engine::CancellationToken token = {}) {
        return _transport.SendAsync(std::move(request), token);
    }

    // Members are built after the ServerFixture base but before SetUp runs, so the transport is
    // given _server as the base's constructor left it.
    InProcessTransport _transport{_server};
};

TEST_F(InProcessTransportTest, TheAnswerArrivesInALaterPassNeverInsideTheCall) {
    Engine::Task<TransportResponse> call = Send(SignInRequest("device-1"));

    // Even with no delay set, the call must still be open here, so callers can count on SendAsync
    // returning before the answer is there.
    EXPECT_FALSE(call.IsCompleted());
    EXPECT_TRUE(_transport.Delivered().empty());
    StepFrames(1);
    ASSERT_TRUE(call.IsCompleted());
    EXPECT_EQ(call.Result().Code, Status::Ok);
    EXPECT_EQ(_transport.Delivered(), std::vector<std::string>{std::string(Ops::AuthenticateDevice)});
}

TEST_F(InProcessTransportTest, ADelayHoldsTheRequestForThatManyMilliseconds) {
    _transport.SetDelayMs(250);
    Engine::Task<TransportResponse> call = Send(SignInRequest("device-1"));

    // A frame is 1/60 s: 14 frames make 233 ms, short of 250, and 16 make 267 ms. The test steps
    // over frame 15, which would fall right on 250 ms.
    StepFrames(14);  // 233 ms
    EXPECT_FALSE(call.IsCompleted());
    StepFrames(2);
    EXPECT_TRUE(call.IsCompleted());
}

TEST_F(InProcessTransportTest, OfflineRequestsFailAsConnectionErrorsWithoutReachingTheServer) {
    _transport.SetOffline(true);
    Engine::Task<TransportResponse> call = Send(SignInRequest("device-1"));

    StepFrames(1);

    ASSERT_TRUE(call.IsFaulted());
    // Result() throws the error that the task holds, so a failed call surfaces where its result is
    // read and not where it was sent.
    EXPECT_THROW(call.Result(), ConnectionException);
    EXPECT_TRUE(_transport.Delivered().empty());
    EXPECT_FALSE(_server->Accounts().FindUserByUsername("anyone").has_value());
}

TEST_F(InProcessTransportTest, FailNextFailsThatManyRequestsThenLetsThemThrough) {
    // The count is used up in sending order: the first request takes the one failure, and the
    // second goes through in the same pass.
    _transport.FailNext(1);
    Engine::Task<TransportResponse> first = Send(SignInRequest("device-1"));
    Engine::Task<TransportResponse> second = Send(SignInRequest("device-1"));

    StepFrames(1);

    EXPECT_THROW(first.Result(), ConnectionException);
    EXPECT_EQ(second.Result().Code, Status::Ok);
}

TEST_F(InProcessTransportTest, ALostAnswerFailsTheCallThoughTheServerActedOnIt) {
    _transport.SetLoseAnswers(true);
    Engine::Task<TransportResponse> call = Send(SignInRequest("device-1"));

    StepFrames(1);

    EXPECT_THROW(call.Result(), ConnectionException);
    // Answers are let through again before the second sign-in, whose body is needed to tell
    // whether the account already existed.
    _transport.SetLoseAnswers(false);
    Engine::Task<TransportResponse> again = Send(SignInRequest("device-1"));
    StepFrames(1);
    EXPECT_FALSE(json::parse(again.Result().Body)["created"].get<bool>());  // the lost call made it
}

TEST_F(InProcessTransportTest, AStallHoldsRequestsUntilItEndsAndThenSendsThemInOrder) {
    _transport.SetStalled(true);
    Engine::Task<TransportResponse> first = Send(SignInRequest("device-1"));
    // A different operation from the first, so that the list of delivered names can show the
    // order.
    Engine::Task<TransportResponse> second = Send(TransportRequest{std::string(Ops::Healthcheck), "", "{}"});

    // 120 frames are two seconds; a stall has no time limit of its own within that span, and both
    // requests are still held.
    StepFrames(120);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(_transport.HeldCount(), 2u);

    _transport.SetStalled(false);
    StepFrames(1);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(_transport.Delivered(), (std::vector<std::string>{std::string(Ops::AuthenticateDevice),
                                                                std::string(Ops::Healthcheck)}));
}

TEST_F(InProcessTransportTest, CancellingAHeldRequestFailsItAtOnceAndItIsNeverDelivered) {
    _transport.SetStalled(true);
    Engine::CancellationTokenSource source;
    Engine::Task<TransportResponse> call = Send(SignInRequest("device-1"), source.Token());

    // No frame is stepped between this and the check, so the task has to end during Cancel()
    // itself and not in a later pass.
    source.Cancel();

    ASSERT_TRUE(call.IsCanceled());
    // Ending the stall and running two passes gives the request its chance to go out, which shows
    // that cancelling took it off the held ones.
    _transport.SetStalled(false);
    StepFrames(2);
    EXPECT_TRUE(_transport.Delivered().empty());
}

TEST_F(InProcessTransportTest, AnAlreadyCancelledTokenFailsTheCallAtOnce) {
    Engine::CancellationTokenSource source;
    source.Cancel();

    // The token is cancelled before the call, and no frame is stepped, so the returned task must
    // already be cancelled.
    Engine::Task<TransportResponse> call = Send(SignInRequest("device-1"), source.Token());

    EXPECT_TRUE(call.IsCanceled());
}

}  // namespace
}  // namespace BackendTests
