/*
 * Checks the stack of coverables on its own, using plain objects whose hooks do nothing, so the
 * tests are about order, membership and refusals. Each test gets a new tracker and the in-memory
 * logger handed to it. Entries go on with Add and come off at the top or from the middle, and the
 * peeks show what is left. Misuse must throw, and the refusals run through ExpectRefused must also
 * reach the log.
 */
#include "foundation/events_and_popups/popups/CoverablesTracker.h"
#include "foundation/events_and_popups/popups/ICoverable.h"
#include "platform/engine/Errors.h"
#include "platform/kit/core/MemoryLogger.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace CoverablesTrackerTests {
namespace {

using MetaKit::LogSeverity;
using MetaKit::Tembu::UI::Coverables::CoverablesTracker;
using MetaKit::Tembu::UI::Coverables::ICoverable;

// A plain coverable, not a scene object: the tracker only stores and compares it.
struct Plain final : ICoverable {
    void OnBeforeCover() override {}
    void OnAfterCover() override {}
    void OnBeforeUncover() override {}
    void OnAfterUncover() override {}
};

class CoverablesTrackerTest : public ::testing::Test {
protected:
    // Runs `call`, which must throw InvalidOperationException with `message` and log it as an error.
    void ExpectRefused(const std::function<void()>& call, const std::string& message) {
        // An entry left by an earlier refusal could otherwise satisfy the log check at the end.
        _logger->Clear();
        try {
            call();
            // Reached when the call returns normally. It records the failure and carries on, and
            // an exception of another type passes the handler and fails the test.
            ADD_FAILURE() << "expected the tracker to refuse: " << message;
        } catch (const Engine::InvalidOperationException& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_TRUE(_logger->Contains(LogSeverity::Error, message));
    }

    // Declared before the tracker because members are initialised in declaration order and the
    // tracker is built from this pointer.
    std::shared_ptr<MetaKit::MemoryLogger> _logger = std::make_shared<MetaKit::MemoryLogger>();
    CoverablesTracker                      _tracker{_logger};
    Plain                                  _bottom, _middle, _top;
};

TEST_F(CoverablesTrackerTest, EntriesComeOffInTheReverseOrderTheyWentOn) {
    EXPECT_FALSE(_tracker.AnyActive());
    _tracker.Add(&_bottom);
    _tracker.Add(&_middle);
    _tracker.Add(&_top);

    EXPECT_EQ(_tracker.Count(), 3);
    EXPECT_EQ(_tracker.PeekActive(), &_top);
    EXPECT_EQ(_tracker.PeekSecondFromTop(), &_middle);
    EXPECT_EQ(_tracker.PeekBelow(&_middle), &_bottom);
    // Nothing lies under the lowest entry, and that is an ordinary answer: null, no exception.
    EXPECT_EQ(_tracker.PeekBelow(&_bottom), nullptr);
    EXPECT_TRUE(_tracker.IsActive(&_middle));

    EXPECT_EQ(_tracker.RemoveTop(), &_top);
    EXPECT_EQ(_tracker.RemoveTop(), &_middle);
    EXPECT_FALSE(_tracker.IsActive(&_middle));
    EXPECT_EQ(_tracker.RemoveTop(), &_bottom);
    EXPECT_FALSE(_tracker.AnyActive());
    EXPECT_TRUE(_logger->Entries().empty());
}

TEST_F(CoverablesTrackerTest, RemovingAnEntryFromTheMiddleKeepsTheOthersInOrder) {
    _tracker.Add(&_bottom);
    _tracker.Add(&_middle);
    _tracker.Add(&_top);

    _tracker.Remove(&_middle);
    EXPECT_FALSE(_tracker.IsActive(&_middle));
    EXPECT_EQ(_tracker.Count(), 2);
    EXPECT_EQ(_tracker.PeekSecondFromTop(), &_bottom);

    _tracker.Add(&_middle);  // no longer on the stack, so it may go on again, now on top
    EXPECT_EQ(_tracker.PeekActive(), &_middle);
}

TEST_F(CoverablesTrackerTest, RefusedChangesThrowLogAndLeaveTheStackUnchanged) {
    ExpectRefused([this] { _tracker.RemoveTop(); }, "Tried popping a coverable when none was active.");
    EXPECT_THROW(_tracker.PeekActive(), Engine::InvalidOperationException);

    _tracker.Add(&_bottom);
    _tracker.Add(&_top);
    ExpectRefused([this] { _tracker.Add(&_bottom); }, "Tried pushing a coverable that is already active");
    ExpectRefused([this] { _tracker.Remove(&_middle); },
                  "Tried removing a coverable that is not on the stack.");
    EXPECT_EQ(_tracker.Count(), 2);
    EXPECT_EQ(_tracker.PeekActive(), &_top);
    EXPECT_EQ(_tracker.PeekSecondFromTop(), &_bottom);

    _tracker.RemoveTop();
    // One entry is left here, so there is no second. Unlike PeekBelow, this peek throws instead of
    // returning null.
    EXPECT_THROW(_tracker.PeekSecondFromTop(), Engine::InvalidOperationException);
    EXPECT_THROW(_tracker.Add(nullptr), Engine::ArgumentNullException);
}

}  // namespace
}  // namespace CoverablesTrackerTests
