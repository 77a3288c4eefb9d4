#include "foundation/events_and_popups/tasks/IObserver.h"
#include "foundation/events_and_popups/tasks/NotificationType.h"
#include "foundation/events_and_popups/tasks/PrioritizedSubject.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/async/Scheduler.h"
#include "platform/engine/async/Task.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace PrioritizedSubjectTests {
namespace {

using QuorVella::IObserver;
using QuorVella::NotificationType;
using QuorVella::PrioritizedSubject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// Logs "<name>:<item>:<type>" and runs an optional action; answers `answer`.
class Recorder final : public IObserver<int> {
public:
    Recorder(Log* log, std::string name, bool answer = true)
        : _log(log), _name(std::move(name)), _answer(answer) {}

    bool OnNotify(const int& item, NotificationType notificationType) override {
        _log->push_back(_name + ":" + std::to_string(item) + ":" +
                        std::to_string(static_cast<int>(notificationType)));
        if (action) {
            action();
        }
        return _answer;
    }

    std::function<void()> action;

private:
    Log*        _log;
    std::string _name;
    bool        _answer;
};

// A component observer, which the subject skips once it is destroyed.
class ObserverComponent final : public Engine::Behaviour, public IObserver<int> {
public:
    bool OnNotify(const int& item, NotificationType /*notificationType*/) override {
        received.push_back(item);
        return true;
    }
    std::vector<int> received;
};

class PrioritizedSubjectTest : public TestSupport::EngineFixture {
protected:
    Log log;
};

TEST_F(PrioritizedSubjectTest, NotifiesInAscendingPriorityAndKeepsTheFirstPriority) {
    PrioritizedSubject<int> subject;
    Recorder                five(&log, "five", false), one(&log, "one"), three(&log, "three");
    subject.RegisterObserver(&five, 5);
    subject.RegisterObserver(&one, 1);
    subject.RegisterObserver(&three, 3);
    subject.RegisterObserver(&five, 0);  // already registered: keeps 5
    EXPECT_EQ(subject.Count(), 3u);

    subject.Notify(7, NotificationType::DayStart);
    // Every observer is called, whatever the others answer.
    EXPECT_THAT(log, ElementsAre("one:7:2", "three:7:2", "five:7:2"));
}

TEST_F(PrioritizedSubjectTest, EqualPrioritiesKeepTheirRegistrationOrder) {
    PrioritizedSubject<int> subject;
    Recorder                a(&log, "a"), b(&log, "b"), c(&log, "c");
    subject.RegisterObserver(&b, 2);
    subject.RegisterObserver(&a, 1);
    subject.RegisterObserver(&c, 2);
    subject.Notify(1, NotificationType::SomeChange);
    EXPECT_THAT(log, ElementsAre("a:1:0", "b:1:0", "c:1:0"));
}

TEST_F(PrioritizedSubjectTest, UnregisteringRemovesOneOrAll) {
    PrioritizedSubject<int> subject;
    Recorder                a(&log, "a"), b(&log, "b");
    subject.RegisterObserver(&a, 1);
    subject.RegisterObserver(&b, 2);
    subject.UnregisterObserver(&a);
    subject.UnregisterObserver(&a);  // absent: nothing happens
    subject.Notify(1, NotificationType::NightStart);
    subject.UnregisterAllObservers();
    subject.Notify(2, NotificationType::NightStart);
    EXPECT_THAT(log, ElementsAre("b:1:1"));
    EXPECT_THROW(subject.RegisterObserver(nullptr, 0), Engine::ArgumentNullException);
}

TEST_F(PrioritizedSubjectTest, ChangesMadeDuringANotificationTakeEffectFromTheNextOne) {
    PrioritizedSubject<int> subject;
    Recorder                first(&log, "first"), second(&log, "second"), late(&log, "late");
    first.action = [&subject, &second, &late]() {
        subject.UnregisterObserver(&second);
        subject.RegisterObserver(&late, 0);
    };
    subject.RegisterObserver(&first, 1);
    subject.RegisterObserver(&second, 2);
    subject.Notify(1, NotificationType::SomeChange);
    EXPECT_THAT(log, ElementsAre("first:1:0", "second:1:0"));

    log.clear();
    first.action = nullptr;
    subject.Notify(2, NotificationType::SomeChange);
    EXPECT_THAT(log, ElementsAre("late:2:0", "first:2:0"));
}

TEST_F(PrioritizedSubjectTest, NotifyWithDelayNotifiesAfterTheTruncatedDelay) {
    PrioritizedSubject<int> subject;
    Recorder                observer(&log, "o");
    subject.RegisterObserver(&observer, 0);
    const int64_t      start = Engine::Scheduler::Main().NowMs();
    Engine::Task<void> delayed = subject.NotifyWithDelay(9, NotificationType::DayStart, 0.25f);
    while (log.empty() && Engine::Scheduler::Main().NowMs() - start < 1000) {
        EXPECT_FALSE(delayed.IsCompleted());
        Engine::Runtime::Step(0.001f);
    }
    EXPECT_THAT(log, ElementsAre("o:9:2"));
    EXPECT_EQ(Engine::Scheduler::Main().NowMs() - start, 250);
    EXPECT_TRUE(delayed.IsCompletedSuccessfully());
}

TEST_F(PrioritizedSubjectTest, ADestroyedComponentObserverIsSkipped) {
    PrioritizedSubject<int> subject;
    auto* const             kept = Engine::GameObject::Create("Kept")->AddComponent<ObserverComponent>();
    auto* const             gone = Engine::GameObject::Create("Gone")->AddComponent<ObserverComponent>();
    subject.RegisterObserver(kept, 1);
    subject.RegisterObserver(gone, 2);
    Engine::DestroyImmediate(gone->gameObject());
    subject.Notify(3, NotificationType::SomeChange);
    EXPECT_THAT(kept->received, ElementsAre(3));
    EXPECT_EQ(subject.Count(), 1u);
}

}  // namespace
}  // namespace PrioritizedSubjectTests
