/*
 * Drives the popup service with scripted popups and checks the order of calls, the state of the
 * stack and what is logged. A TestPopup writes its steps to a journal shared by the fixture, and
 * can be told to throw or to wait at a gate, which lets a test stop one operation halfway and
 * start another. No frames are stepped: an operation runs on within the call until a gate holds
 * it. The handled operations log a failure and complete, while the unhandled ones hand it to the
 * caller in the task.
 */
#include "foundation/events_and_popups/popups/AbstractPopup.h"
#include "foundation/events_and_popups/popups/IPopup.h"
#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "foundation/events_and_popups/popups/Popups.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Task.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/kit/core/MemoryLogger.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace PopupsTests {
namespace {

using MetaKit::LogSeverity;
using MetaKit::Tembu::UI::Popups::AbstractPopup;
using MetaKit::Tembu::UI::Popups::IPopup;
using MetaKit::Tembu::UI::Popups::PopupCloseReason;
using PopupService = MetaKit::Tembu::UI::Popups::Popups;
using Strings = std::vector<std::string>;

struct CloseCall {
    bool             animate;
    PopupCloseReason reason;

    // Lets a test compare a whole list of recorded closes with the expected one in a single check.
    friend bool operator==(const CloseCall&, const CloseCall&) = default;
};

// A popup whose Open and Close finish at once, wait at a gate the test opens, or throw. It writes
// "<label>.<what>" into the shared journal: its Open and Close as they start ("Open", "Close")
// and end ("Shown", "Hidden"), and each cover hook it hears.
class TestPopup final : public AbstractPopup<int> {
    ENGINE_COMPONENT("PopupsTests.TestPopup")

public:
    // The call is recorded before anything can fail, so a failed open still shows up in opens and
    // as "Open" in the journal, but without "Shown". Since this is a coroutine, the exception ends
    // up in the returned task.
    Engine::Task<void> Open(bool animate) override {
        Write("Open");
        opens.push_back(animate);
        if (failOpen) {
            throw Engine::InvalidOperationException(label + " cannot open");
        }
        if (holdOpen) {
            // A new gate for each open, so one released earlier does not let the next open
            // through. It also means a test must call SetResult after the open has started,
            // because a result set before that would be replaced here.
            openGate = Engine::TaskCompletionSource<void>();
            co_await openGate.Task();
        }
        Write("Shown");
    }

    Engine::Task<void> Close(bool animate, PopupCloseReason reason) override {
        Write("Close");
        closes.push_back(CloseCall{animate, reason});
        // Counts down with each throw. With 1, the first close throws and a second one goes
        // through; with 2, both throw. The gate and "Hidden" are not reached by a close that
        // throws.
        if (closeFailures > 0) {
            --closeFailures;
            throw Engine::InvalidOperationException(label + " cannot close");
        }
        if (holdClose) {
            closeGate = Engine::TaskCompletionSource<void>();
            co_await closeGate.Task();
        }
        Write("Hidden");
    }

    void OnBeforeCover() override { Write("OnBeforeCover"); }
    void OnAfterCover() override { Write("OnAfterCover"); }
    void OnBeforeUncover() override { Write("OnBeforeUncover"); }
    void OnAfterUncover() override { Write("OnAfterUncover"); }

    // Counts live OnSelection handlers, so a test can see the service let go of its own.
    Engine::SignalToken SubscribeOnSelection(SelectionHandler handler) override {
        // Handlers added by a test itself are counted as well as the service's.
        ++handlers;
        return AbstractPopup<int>::SubscribeOnSelection(std::move(handler));
    }
    bool UnsubscribeOnSelection(Engine::SignalToken token) override {
        const bool removed = AbstractPopup<int>::UnsubscribeOnSelection(token);
        // Lowered when the base really removed a handler, so an unknown or already used token
        // cannot push the count below the number still subscribed.
        handlers -= removed ? 1 : 0;
        return removed;
    }

    std::string                        label;
    // Must be set before the first operation or hook, since Write uses it without a check.
    // MakePopup does that.
    Strings*                           journal = nullptr;
    bool                               failOpen = false;
    bool                               holdOpen = false;
    bool                               holdClose = false;
    int                                closeFailures = 0;  // the next closes that throw
    int                                handlers = 0;
    std::vector<bool>                  opens;   // the animate flag of each Open
    std::vector<CloseCall>             closes;  // each Close, in order
    Engine::TaskCompletionSource<void> openGate;
    Engine::TaskCompletionSource<void> closeGate;

private:
    void Write(const std::string& what) { journal->push_back(label + "." + what); }
};

// Gives each test its own service, logger and journal. The popups keep a pointer to the journal,
// so they all write into one list and their steps can be compared in the order they happened.
class PopupsTest : public TestSupport::EngineFixture {
protected:
    TestPopup* MakePopup(const std::string& label) {
        Engine::GameObject* const object = Engine::GameObject::Create(label);
        TestPopup* const          popup = object->AddComponent<TestPopup>();
        popup->label = label;
        popup->journal = &_journal;
        return popup;
    }

    // Opens without animation and forgets what the popups heard while doing so.
    void OpenAll(const std::vector<TestPopup*>& popups) {
        for (TestPopup* const popup : popups) {
            // The open has to finish within the call, so set holdOpen or failOpen on a popup after
            // this helper has run. A failed ASSERT leaves the helper and not the test that called
            // it.
            Engine::Task<void> open = _popups.OpenAsync(popup, false);
            ASSERT_TRUE(open.IsCompletedSuccessfully());
        }
        _journal.clear();
    }

    bool Logged(LogSeverity severity, const std::string& text) const {
        return _logger->Contains(severity, text);
    }

    Strings                                _journal;
    std::shared_ptr<MetaKit::MemoryLogger> _logger = std::make_shared<MetaKit::MemoryLogger>();
    // Comes after the logger because it is initialised from it.
    PopupService                           _popups{_logger};
};

// The main road: open, wait for the choice, close.
TEST_F(PopupsTest, OpenInteractAndCloseRunThePopupsOwnOpenAndCloseAndReturnTheSelection) {
    TestPopup* const popup = MakePopup("A");

    Engine::Task<void> open = _popups.OpenAsync(popup, true);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(popup->opens, std::vector<bool>{true});
    EXPECT_TRUE(_popups.IsOpen(popup));
    EXPECT_TRUE(_popups.AnyOpen());

    // The handler is in place as soon as the call returns, so a selection made right afterwards is
    // not missed.
    Engine::Task<int> choice = _popups.InteractAsync(popup);
    EXPECT_FALSE(choice.IsCompleted());
    EXPECT_EQ(popup->handlers, 1);
    popup->Select(7);
    ASSERT_TRUE(choice.IsCompletedSuccessfully());
    EXPECT_EQ(choice.Result(), 7);
    EXPECT_EQ(popup->handlers, 0) << "the service unsubscribes once the choice is made";
    EXPECT_TRUE(_popups.IsOpen(popup)) << "a choice does not close the popup";

    Engine::Task<void> close = _popups.CloseAsync(popup, true, PopupCloseReason::CompletedNormally);
    ASSERT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_EQ(popup->closes, (std::vector<CloseCall>{{true, PopupCloseReason::CompletedNormally}}));
    EXPECT_FALSE(_popups.IsOpen(popup));
    EXPECT_FALSE(_popups.AnyOpen());

    EXPECT_EQ(_journal, (Strings{"A.Open", "A.Shown", "A.Close", "A.Hidden"}))
        << "a lone popup hears no hook";
    EXPECT_TRUE(_logger->Entries().empty());
}

TEST_F(PopupsTest, APopupCountsAsOpenWhileItsOpeningAndClosingAnimationsPlay) {
    TestPopup* const popup = MakePopup("A");
    popup->holdOpen = true;
    popup->holdClose = true;

    Engine::Task<void> open = _popups.OpenAsync(popup, true);
    EXPECT_FALSE(open.IsCompleted());
    EXPECT_TRUE(_popups.IsOpen(popup));
    // Opening the gate resumes the waiting Open inside this call, which is why the task can be
    // checked on the next line without stepping a frame.
    popup->openGate.SetResult();
    EXPECT_TRUE(open.IsCompletedSuccessfully());

    Engine::Task<void> close = _popups.CloseAsync(popup, true, PopupCloseReason::CompletedNormally);
    EXPECT_FALSE(close.IsCompleted());
    EXPECT_TRUE(_popups.IsOpen(popup));
    popup->closeGate.SetResult();
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_FALSE(_popups.IsOpen(popup));
}

// Each popup hears what happens directly over it, around the other popup's own Open and Close.
TEST_F(PopupsTest, StackedPopupsTellOnlyThePopupDirectlyBeneath) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    TestPopup* const c = MakePopup("C");

    // Nothing is held or fails here, so each call runs to its end before the next begins and the
    // journal follows the order of these six statements.
    Engine::Task<void> openA = _popups.OpenAsync(a, false);
    Engine::Task<void> openB = _popups.OpenAsync(b, false);
    Engine::Task<void> openC = _popups.OpenAsync(c, false);
    Engine::Task<void> closeC = _popups.CloseAsync(c, false, PopupCloseReason::CompletedNormally);
    Engine::Task<void> closeB = _popups.CloseAsync(b, false, PopupCloseReason::CompletedNormally);
    Engine::Task<void> closeA = _popups.CloseAsync(a, false, PopupCloseReason::CompletedNormally);

    // C opening over B is told to B and not to A. The before hook comes ahead of the other popup's
    // own "Open" or "Close", and the after hook follows its "Shown" or "Hidden".
    EXPECT_EQ(_journal, (Strings{"A.Open",   "A.Shown",          "A.OnBeforeCover",   "B.Open",
                                 "B.Shown",  "A.OnAfterCover",   "B.OnBeforeCover",   "C.Open",
                                 "C.Shown",  "B.OnAfterCover",   "B.OnBeforeUncover", "C.Close",
                                 "C.Hidden", "B.OnAfterUncover", "A.OnBeforeUncover", "B.Close",
                                 "B.Hidden", "A.OnAfterUncover", "A.Close",           "A.Hidden"}));
    EXPECT_FALSE(_popups.AnyOpen());
    EXPECT_TRUE(_logger->Entries().empty());
}

// B is still opening when C is opened over it: each popup's OnAfterCover goes to the popup that
// heard OnBeforeCover when it was pushed, whichever open ends first.
TEST_F(PopupsTest, OverlappingOpensCoverThePopupEachOneWasPushedOver) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    TestPopup* const c = MakePopup("C");
    OpenAll({a});
    b->holdOpen = true;

    // Stops at the gate with "A.OnBeforeCover" and "B.Open" written. B is already on the stack by
    // then, so C is pushed over B and not over A.
    Engine::Task<void> openB = _popups.OpenAsync(b, false);
    Engine::Task<void> openC = _popups.OpenAsync(c, false);
    // B's open now ends with C on top. Picking the popup to notify from the stack at this moment
    // would be wrong: A heard the before hook for B, so A must hear the after hook.
    b->openGate.SetResult();

    EXPECT_TRUE(openB.IsCompletedSuccessfully());
    EXPECT_EQ(_journal, (Strings{"A.OnBeforeCover", "B.Open", "B.OnBeforeCover", "C.Open", "C.Shown",
                                 "B.OnAfterCover", "B.Shown", "A.OnAfterCover"}));
}

// Closing a popup below the top takes that popup off the stack and leaves the top where it is;
// nobody is uncovered, since the popups above still cover those below.
TEST_F(PopupsTest, ClosingAPopupBelowTheTopClosesThatPopupAndLeavesTheTopOpen) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    TestPopup* const c = MakePopup("C");
    OpenAll({a, b, c});

    Engine::Task<void> closeB = _popups.CloseAsync(b, true, PopupCloseReason::CompletedNormally);
    ASSERT_TRUE(closeB.IsCompletedSuccessfully());
    EXPECT_FALSE(_popups.IsOpen(b));
    EXPECT_TRUE(_popups.IsOpen(c));
    EXPECT_TRUE(_popups.IsOpen(a));
    EXPECT_TRUE(c->closes.empty());
    // C was over B the whole time, so A was not on top before this close and is not on top after
    // it.
    EXPECT_EQ(_journal, (Strings{"B.Close", "B.Hidden"}));

    // C now sits directly on A, so closing it uncovers A.
    _journal.clear();
    Engine::Task<void> closeC = _popups.CloseAsync(c, false, PopupCloseReason::CompletedNormally);
    EXPECT_EQ(_journal, (Strings{"A.OnBeforeUncover", "C.Close", "C.Hidden", "A.OnAfterUncover"}));

    // And B can be opened again over A.
    _journal.clear();
    Engine::Task<void> reopenB = _popups.OpenAsync(b, false);
    EXPECT_EQ(_journal, (Strings{"A.OnBeforeCover", "B.Open", "B.Shown", "A.OnAfterCover"}));
    EXPECT_EQ(_logger->Count(LogSeverity::Error), 0u);
}

// The top popup leaves while a popup below it is still closing: the later close takes the right
// one off the stack.
TEST_F(PopupsTest, OverlappingClosesEachRemoveTheirOwnPopup) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    OpenAll({a, b});
    // Set after OpenAll, so that A's close stays unfinished while B's runs from start to end.
    a->holdClose = true;

    Engine::Task<void> closeA = _popups.CloseAsync(a, false, PopupCloseReason::CompletedNormally);
    Engine::Task<void> closeB = _popups.CloseAsync(b, false, PopupCloseReason::CompletedNormally);
    EXPECT_TRUE(_popups.IsOpen(a));
    EXPECT_FALSE(_popups.IsOpen(b));
    // B has already left, so A is now the top entry, although it was the lower one when its close
    // began.
    a->closeGate.SetResult();

    EXPECT_TRUE(closeA.IsCompletedSuccessfully());
    EXPECT_FALSE(_popups.AnyOpen());
    // A still counts as open while it closes, so B's close uncovers it as usual.
    EXPECT_EQ(_journal, (Strings{"A.Close", "A.OnBeforeUncover", "B.Close", "B.Hidden", "A.OnAfterUncover",
                                 "A.Hidden"}));
    EXPECT_EQ(_logger->Count(LogSeverity::Error), 0u);
}

TEST_F(PopupsTest, TheUnhandledOperationsFailForANullPopupAndTheHandledOnesLogIt) {
    // Rethrowing the stored exception checks its type as well as its text. Any other type would
    // escape the handler and fail the test.
    auto expectNullPopupFailure = [](const Engine::Task<void>& task) {
        ASSERT_TRUE(task.IsFaulted());
        try {
            std::rethrow_exception(task.Exception());
        } catch (const Engine::ArgumentNullException& error) {
            EXPECT_STREQ(error.what(), "Popup cannot be null.");
        }
    };
    expectNullPopupFailure(_popups.OpenUnhandledAsync(nullptr, true));
    expectNullPopupFailure(_popups.CloseUnhandledAsync(nullptr, true, PopupCloseReason::CompletedNormally));
    // The cast supplies the selection type, which a bare nullptr does not carry.
    Engine::Task<int> interaction = _popups.InteractAsync(static_cast<IPopup<int>*>(nullptr));
    EXPECT_TRUE(interaction.IsFaulted());
    // Result throws the failure stored in the task, so a caller who asks for the value cannot
    // overlook it.
    EXPECT_THROW(interaction.Result(), Engine::ArgumentNullException);

    Engine::Task<void> open = _popups.OpenAsync(nullptr, true);
    Engine::Task<void> close = _popups.CloseAsync(nullptr, false, PopupCloseReason::CompletedNormally);
    // The handled operations complete successfully even when they failed. A caller can't learn of
    // the failure from the task, only from the log or by asking whether the popup is open.
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(
        Logged(LogSeverity::Error, "Opening a popup failed (ArgumentNullException: Popup cannot be null.)"));
    EXPECT_TRUE(
        Logged(LogSeverity::Error, "Closing a popup failed (ArgumentNullException: Popup cannot be null.)"));
    EXPECT_FALSE(_popups.AnyOpen());
}

// Misuse that only warns: the popup's own operations and hooks are not called and the stack
// stays as it was.
TEST_F(PopupsTest, OpeningAnOpenPopupOrClosingOrInteractingWithAClosedOneOnlyWarns) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    OpenAll({a, b});

    // A lies under B here, so the refusal covers a popup anywhere on the stack and not just the
    // one on top.
    Engine::Task<void> reopen = _popups.OpenAsync(a, true);
    EXPECT_TRUE(reopen.IsCompletedSuccessfully());
    EXPECT_TRUE(Logged(LogSeverity::Warning,
                       "Cannot open a popup while it is already active in the coverables stack."));
    // The single open is the one made by OpenAll.
    EXPECT_EQ(a->opens.size(), 1u);

    TestPopup* const   closed = MakePopup("Closed");
    Engine::Task<void> close = _popups.CloseAsync(closed, true, PopupCloseReason::CompletedNormally);
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(Logged(LogSeverity::Warning, "Tried closing a popup that wasn't active."));
    EXPECT_TRUE(closed->closes.empty());

    Engine::Task<int> choice = _popups.InteractAsync(closed);
    ASSERT_TRUE(choice.IsCompletedSuccessfully());
    // This is the default value of int. By the result alone it can't be told from a real selection
    // of 0, and the warning is what marks the difference.
    EXPECT_EQ(choice.Result(), 0);
    EXPECT_TRUE(
        Logged(LogSeverity::Warning, "Tried interacting with a popup that is not shown to the user."));
    EXPECT_EQ(closed->handlers, 0);

    EXPECT_TRUE(_journal.empty());
    EXPECT_TRUE(_popups.IsOpen(a));
    EXPECT_TRUE(_popups.IsOpen(b));
    EXPECT_EQ(_logger->Count(LogSeverity::Error), 0u);
}

TEST_F(PopupsTest, AFailedOpenIsLoggedAndClosedAgainWithoutAnimation) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    OpenAll({a});
    b->failOpen = true;

    // Asked for with animation, yet the close that follows sees false and the reason Exception. A
    // hears no OnAfterCover, because B's open never reached its end.
    Engine::Task<void> open = _popups.OpenAsync(b, true);
    EXPECT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(b->closes, (std::vector<CloseCall>{{false, PopupCloseReason::Exception}}));
    EXPECT_FALSE(_popups.IsOpen(b));
    EXPECT_TRUE(_popups.IsOpen(a));
    EXPECT_TRUE(
        Logged(LogSeverity::Error, "Opening a popup failed (InvalidOperationException: B cannot open)"));
    // A was told it would be covered and, once B had gone, that it is on top again.
    EXPECT_EQ(_journal, (Strings{"A.OnBeforeCover", "B.Open", "A.OnBeforeUncover", "B.Close", "B.Hidden",
                                 "A.OnAfterUncover"}));
}

// Counterpart of the handled open: the failure goes to the caller and nothing is rolled back. The
// popup still counts as open, so a caller who wants it off the stack has to close it.
TEST_F(PopupsTest, AFailedUnhandledOpenFailsAndLeavesThePopupOnTheStack) {
    TestPopup* const a = MakePopup("A");
    a->failOpen = true;

    Engine::Task<void> open = _popups.OpenUnhandledAsync(a, true);
    ASSERT_TRUE(open.IsFaulted());
    EXPECT_THROW(open.Result(), Engine::InvalidOperationException);
    EXPECT_TRUE(_popups.IsOpen(a));
    EXPECT_TRUE(a->closes.empty());
}

// One scripted close and its outcome. The expected list holds the service's own second attempt
// too, not just the close the test asked for.
struct CloseFailureCase {
    const char*            name;
    bool                   animate;
    int                    failures;   // closes of the popup that throw
    std::vector<CloseCall> expected;   // the closes the popup sees
    bool                   stillOpen;  // after the close completed
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CloseFailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

// Joins the popup fixture with the parameter interface, so that each case runs with a new service,
// logger and journal.
class CloseFailureTest : public PopupsTest, public ::testing::WithParamInterface<CloseFailureCase> {};

TEST_P(CloseFailureTest, AFailedCloseIsLoggedAndTriedOnceMoreWithoutAnimationOnlyWhenItWasAnimated) {
    const CloseFailureCase& failure = GetParam();
    TestPopup* const        popup = MakePopup("A");
    OpenAll({popup});
    popup->closeFailures = failure.failures;

    Engine::Task<void> close =
        _popups.CloseAsync(popup, failure.animate, PopupCloseReason::CompletedNormally);
    // Completes successfully in each case, even when the popup could not be closed. Whether it is
    // still open is checked separately below.
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_EQ(popup->closes, failure.expected);
    EXPECT_EQ(_popups.IsOpen(popup), failure.stillOpen);
    // One error is expected for each attempt that threw. For the first case that is min(2, 1) = 1,
    // for "BothFail" min(2, 2) = 2 and for the plain close min(1, 1) = 1. The cast is there
    // because std::min needs both arguments to have the same type.
    const size_t failedCloses = std::min(failure.expected.size(), static_cast<size_t>(failure.failures));
    EXPECT_EQ(_logger->Count(LogSeverity::Error), failedCloses);
    EXPECT_TRUE(
        Logged(LogSeverity::Error, "Closing a popup failed (InvalidOperationException: A cannot close)"));
}

// An animated close that throws is repeated once without animation, with the reason Exception in
// place of the caller's. If that throws too, the service gives up and the popup stays open. A
// close that was plain from the start gets no second attempt.
INSTANTIATE_TEST_SUITE_P(
    Closes, CloseFailureTest,
    ::testing::Values(
        CloseFailureCase{"AnimatedThenPlainSucceeds",
                         true,
                         1,
                         {{true, PopupCloseReason::CompletedNormally}, {false, PopupCloseReason::Exception}},
                         false},
        CloseFailureCase{"BothFail",
                         true,
                         2,
                         {{true, PopupCloseReason::CompletedNormally}, {false, PopupCloseReason::Exception}},
                         true},
        CloseFailureCase{
            "PlainIsNotRepeated", false, 1, {{false, PopupCloseReason::CompletedNormally}}, true}),
    [](const ::testing::TestParamInfo<CloseFailureCase>& info) { return std::string(info.param.name); });

// The close was animated, and still there is one attempt: the repeat without animation belongs to
// the handled CloseAsync.
TEST_F(PopupsTest, AFailedUnhandledCloseFailsAndLeavesThePopupOpen) {
    TestPopup* const popup = MakePopup("A");
    OpenAll({popup});
    popup->closeFailures = 1;

    Engine::Task<void> close = _popups.CloseUnhandledAsync(popup, true, PopupCloseReason::CompletedNormally);
    ASSERT_TRUE(close.IsFaulted());
    EXPECT_THROW(close.Result(), Engine::InvalidOperationException);
    EXPECT_TRUE(_popups.IsOpen(popup));
    EXPECT_EQ(popup->closes.size(), 1u);
}

TEST_F(PopupsTest, TheFirstSelectionDecidesTheInteraction) {
    TestPopup* const popup = MakePopup("A");
    OpenAll({popup});
    int heardByOthers = 0;
    // Subscribed directly on the popup, next to the service's own handler. It captures a local by
    // reference and is not unsubscribed, so no selection may be raised once the test body has
    // ended.
    popup->SubscribeOnSelection([&heardByOthers, popup](IPopup<int>* from, const int& value) {
        EXPECT_EQ(from, static_cast<IPopup<int>*>(popup));
        heardByOthers += value;
    });

    Engine::Task<int> choice = _popups.InteractAsync(popup);
    popup->Select(3);
    // The interaction already has its result and keeps 3. The other handler is still subscribed
    // and adds 99, which brings its sum to 102.
    popup->Select(99);
    ASSERT_TRUE(choice.IsCompletedSuccessfully());
    EXPECT_EQ(choice.Result(), 3);
    EXPECT_EQ(heardByOthers, 3 + 99) << "the popup's other handlers hear every selection";
}

// A selection made while nobody is waiting is not stored and calls nothing.
TEST_F(PopupsTest, SelectWithoutHandlersDoesNothing) {
    TestPopup* const popup = MakePopup("A");
    popup->Select(5);
    EXPECT_TRUE(_journal.empty());
    EXPECT_EQ(popup->handlers, 0);
}

// Someone other than the waiting caller closes the popup: the wait ends with the default value
// instead of hanging, and lets go of its handler.
TEST_F(PopupsTest, AnInteractionEndsWithTheDefaultValueWhenThePopupClosesWithoutASelection) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    OpenAll({a, b});
    // Separates the start of A's close from its end, so the test can see which of the two ends the
    // interaction.
    a->holdClose = true;

    Engine::Task<int>  choiceA = _popups.InteractAsync(a);
    Engine::Task<int>  choiceB = _popups.InteractAsync(b);
    Engine::Task<void> closeA = _popups.CloseAsync(a, true, PopupCloseReason::CompletedNormally);
    EXPECT_FALSE(choiceA.IsCompleted()) << "the popup counts as open until its close has completed";
    // Now the close completes and A leaves the stack. That ends its interaction with 0 and removes
    // the handler, while the wait on B is untouched.
    a->closeGate.SetResult();

    ASSERT_TRUE(choiceA.IsCompletedSuccessfully());
    EXPECT_EQ(choiceA.Result(), 0);
    EXPECT_EQ(a->handlers, 0);
    EXPECT_FALSE(choiceB.IsCompleted()) << "only the closed popup's interactions end";
    b->Select(4);
    EXPECT_EQ(choiceB.Result(), 4);
}

TEST_F(PopupsTest, AnInteractionGoesOnWhenTheCloseOfItsPopupFails) {
    TestPopup* const popup = MakePopup("A");
    OpenAll({popup});
    popup->closeFailures = 1;

    Engine::Task<int>  choice = _popups.InteractAsync(popup);
    // The flag matters: a plain close is not repeated, so the one planned failure leaves the popup
    // open. With animation the second attempt would succeed and end the interaction with 0.
    Engine::Task<void> close = _popups.CloseAsync(popup, false, PopupCloseReason::CompletedNormally);
    EXPECT_FALSE(choice.IsCompleted());
    popup->Select(2);
    EXPECT_EQ(choice.Result(), 2);
}

// A popup destroyed while open counts as closed: the stack forgets it, never calls into it again,
// and an interaction waiting on it ends with the default value.
TEST_F(PopupsTest, APopupDestroyedWhileOpenLeavesTheStackAndEndsItsInteraction) {
    TestPopup* const a = MakePopup("A");
    TestPopup* const b = MakePopup("B");
    OpenAll({a, b});

    Engine::Task<int> choice = _popups.InteractAsync(b);
    // The object goes away within this call, so the interaction has ended by the next line. The
    // pointer b must not be used from here on.
    Engine::DestroyImmediate(b->gameObject());

    ASSERT_TRUE(choice.IsCompletedSuccessfully());
    EXPECT_EQ(choice.Result(), 0);
    EXPECT_TRUE(
        Logged(LogSeverity::Warning, "A popup was destroyed while an interaction waited for its selection"));
    EXPECT_TRUE(_popups.IsOpen(a));

    // B was on top when it was destroyed. Opening C shows that its entry no longer counts: C is
    // pushed over A, and A hears both cover hooks.
    TestPopup* const   c = MakePopup("C");
    Engine::Task<void> openC = _popups.OpenAsync(c, false);
    EXPECT_EQ(_journal, (Strings{"A.OnBeforeCover", "C.Open", "C.Shown", "A.OnAfterCover"}));
    EXPECT_TRUE(Logged(LogSeverity::Warning, "destroyed while still on the stack"));
}

}  // namespace
}  // namespace PopupsTests
