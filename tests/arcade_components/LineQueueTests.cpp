/*
 * Checks how characters are spread over several waiting lines and how their places change as
 * others arrive, leave or are destroyed. A character first requests a place, then acquires it on
 * arrival and finally releases it; between the first two steps it is only a pending request and
 * has no fixed turn. The tests write such sequences as short scripts, played on walkers that
 * remember the last line and turn they were given. The queues tell walkers of changes through the
 * two refresh calls, so the remembered places show whether those came through.
 */
#include "arcade_components/queues/ILineQueueCharacter.h"
#include "arcade_components/queues/LineQueues.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "tests/arcade_components/FrameworkFixture.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::ILineQueueCharacter;
using TembuPavro::Arcade::LineQueues;

// A character that remembers the last place a device gave it, the way a queueing character keeps
// its line and turn.
class Walker final : public Engine::Behaviour, public ILineQueueCharacter {
    ENGINE_COMPONENT("FrameworkTests.Walker")

public:
    void RefreshQueueTurn(int32_t newTurn) override { turn = newTurn; }
    void RefreshLineQueueRequest(int32_t queueIndex, int32_t newTurn) override {
        line = queueIndex;
        turn = newTurn;
    }

    // Lines and turns count from 0, so -1 means that no place has been given yet.
    int32_t line = -1;
    int32_t turn = -1;
};
ENGINE_REGISTER_COMPONENT(Walker);

class LineQueueTest : public FrameworkTests::FrameworkFixture {
protected:
    void Build(LineQueues& queues, int lines) {
        for (int i = 0; i < lines; ++i) {
            Engine::GameObject* const head = Engine::GameObject::Create("Head" + std::to_string(i));
            head->transform()->set_position({static_cast<float>(i) * 3, 0, 0});
            queues.LineQueuePositions().emplace_back(head->transform());
        }
        // A failed ASSERT here ends only this helper, and the test that called it would carry on.
        ASSERT_TRUE(queues.Build());
    }

    Walker* Get(const std::string& name) {
        auto found = walkers.find(name);
        // A script can name a new character without creating it first, and the same name gives the
        // same walker as long as its entry is kept.
        if (found == walkers.end()) {
            found = walkers.emplace(name, Engine::GameObject::Create(name)->AddComponent<Walker>()).first;
        }
        return found->second;
    }

    // Plays a script of one-letter steps: "R a" requests (storing the answer, as a character
    // does), "A a" acquires, "L a" releases.
    void Play(LineQueues& queues, const std::string& script) {
        std::istringstream steps(script);
        std::string        op;
        std::string        name;
        while (steps >> op >> name) {
            Walker* const walker = Get(name);
            if (op == "R") {
                const auto [line, turn] = queues.RequestLinePosition(walker);
                walker->line = line;
                walker->turn = turn;
            } else if (op == "A") {
                queues.AcquireLinePosition(walker);
            } else {
                // Any letter other than R and A counts as a release.
                queues.ReleaseLinePosition(walker);
            }
        }
    }

    // "name:line/turn" of every walker, by name.
    std::string Places() const {
        std::string text;
        for (const auto& [name, walker] : walkers) {
            text += (text.empty() ? "" : " ") + name + ":" + std::to_string(walker->line) + "/" +
                    std::to_string(walker->turn);
        }
        return text;
    }

    // Holds plain pointers and owns nothing. A test that destroys a walker must erase its entry
    // too, or Get and Places would use a dangling pointer. The map's order also gives Places its
    // fixed order by name.
    std::map<std::string, Walker*> walkers;
};

// One script with the state expected after it: the place that the next newcomer would get, and the
// text of Places. A walker that has left still shows its last place there, because nobody resets
// it.
struct QueueCase {
    const char* name;
    int         lines;
    const char* script;
    int32_t     nextLine;
    int32_t     nextTurn;
    const char* places;
};

TEST_F(LineQueueTest, NewcomersSpreadAndPendingRequestsFollowTheirLines) {
    // In the second case a, b and c stand in line as 0/0, 1/0 and 0/1, so the lines hold two and
    // one. The requests d, e and f all get 1/1: a turn counts the characters in line, not those on
    // their way.
    const QueueCase cases[] = {
        {"a pending request sends the next newcomer to the other empty line", 2, "R a", 1, 0, "a:0/0"},
        {"pending requests never raise a turn; the shortest line wins", 2,
         "R a A a R b A b R c A c R d R e R f", 1, 1, "a:0/0 b:1/0 c:0/1 d:1/1 e:1/1 f:1/1"},
        {"an arrival moves the walker behind it one turn back", 1, "R a R b A a", 0, 1, "a:0/0 b:0/1"},
        {"a leaving head moves the line up and recomputes its requests", 1, "R a A a R b A b R c A c R d L a",
         0, 2, "a:0/0 b:0/0 c:0/1 d:0/2"},
        // b's acquire frees its slot and d takes it, so d is re-targeted before c: d moves to the
        // other line. In plain insertion order c would have moved instead.
        {"the freed slot of an acquired request decides the re-targeting order", 2, "R a R b R c A b R d A a",
         0, 1, "a:0/0 b:1/0 c:0/1 d:1/1"},
        {"a release by a character in no line changes nothing", 1, "R a A a R b L b", 0, 1, "a:0/0 b:0/1"},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same letters, so the old entries are dropped and Get creates new
        // walkers that start at -1.
        walkers.clear();
        LineQueues queues;
        Build(queues, c.lines);
        Play(queues, c.script);
        EXPECT_EQ(Places(), c.places);
        const auto [line, turn] = queues.GetNextQueuePosition();
        EXPECT_EQ(line, c.nextLine);
        EXPECT_EQ(turn, c.nextTurn);
    }
}

TEST_F(LineQueueTest, ReleaseAndRefreshKeepTheLineInOrder) {
    LineQueues queues;
    Build(queues, 2);
    Play(queues, "R a A a R b A b R c A c R d A d");
    ASSERT_EQ(queues.QueuedCount(0), 2);
    EXPECT_EQ(queues.QueuedAt(0, 0), Get("a"));
    EXPECT_EQ(queues.QueuedAt(0, 1), Get("c"));
    Play(queues, "L a");
    EXPECT_EQ(queues.QueuedAt(0, 0), Get("c"));
    EXPECT_EQ(Get("c")->turn, 0);
    EXPECT_EQ(queues.QueuedCount(1), 2);
    EXPECT_TRUE(queues.QueueRequests().IsEmpty());
}

TEST_F(LineQueueTest, PlacesStandAlongTheUnnormalisedDirection) {
    LineQueues queues;
    Build(queues, 2);
    EXPECT_EQ(queues.LineDirection(), glm::vec3(0, 0, -1));
    queues.set_LineDirection({0, 0, -2});
    // The place is the head plus direction times turn times spacing: z = -2 * 2 * 1.5 = -6. A
    // normalised direction would give -3, so the length of the direction stretches the spacing.
    EXPECT_EQ(queues.LinePlace(1, 2, 1.5f), glm::vec3(3, 0, -6));
    EXPECT_EQ(queues.LinePlace(0, 0, 1.5f), glm::vec3(0, 0, 0));
}

TEST_F(LineQueueTest, LogsEachStepWithTheCharactersInstanceId) {
    Engine::Debug::SetLevel(Engine::LogLevel::Debug);
    Engine::LogCapture log;
    LineQueues         queues;
    Build(queues, 2);
    // The request of a is still pending when b asks, which sends b to the other empty line; the
    // messages therefore name index 1 with turn 0.
    Play(queues, "R a R b A b L b");
    const std::string b = std::to_string(Get("b")->GetInstanceID());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             "ResourceExchanger : RequestLinePosition(" + b + ") - QueueIndex 1 - Turn 0"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                             "ResourceExchanger : AcquireLinePosition(" + b + ") - QueueIndex 1 - Turn 0"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "ResourceExchanger : ReleaseLinePosition(" + b + ")"));
}

TEST_F(LineQueueTest, RefusedCallsChangeNothing) {
    LineQueues queues;
    Build(queues, 1);
    Play(queues, "R a");
    // A second request by the same character throws before anything is stored, and the first
    // request remains the only one.
    EXPECT_THROW(Play(queues, "R a"), Engine::ArgumentException);
    ASSERT_EQ(queues.QueueRequests().Count(), 1);
    // Acquiring needs an earlier request. The failed call neither puts b in line nor touches the
    // request of a.
    EXPECT_THROW(Play(queues, "A b"), Engine::KeyNotFoundException);
    EXPECT_EQ(queues.QueuedCount(0), 0);
    EXPECT_EQ(queues.QueueRequests().Count(), 1);

    LineQueues none;
    // With no head positions Build reports failure by its result, while a later request throws and
    // leaves no entry behind.
    EXPECT_FALSE(none.Build());
    EXPECT_THROW(none.RequestLinePosition(Get("c")), Engine::InvalidOperationException);
    EXPECT_TRUE(none.QueueRequests().IsEmpty());
}

TEST_F(LineQueueTest, DestroyedCharactersLeaveEveryLineAndRequest) {
    LineQueues exchanger;
    LineQueues counter;
    Build(exchanger, 1);
    Build(counter, 1);
    Play(exchanger, "R a A a R b A b R c");
    // The same walker can be known to several queues, so a has to disappear from the line of one
    // and from the requests of the other.
    Play(counter, "R a R d");
    Engine::DestroyImmediate(Get("a")->gameObject());
    walkers.erase("a");

    exchanger.DropDestroyed();
    counter.DropDestroyed();
    // The head is gone: the next character is served, and the walker behind moves up.
    EXPECT_EQ(exchanger.QueuedAt(0, 0), Get("b"));
    EXPECT_EQ(exchanger.QueuedCount(0), 1);
    EXPECT_EQ(Get("b")->turn, 0);
    EXPECT_EQ(Get("c")->turn, 1);
    EXPECT_EQ(counter.QueueRequests().Count(), 1);
    EXPECT_TRUE(counter.QueueRequests().ContainsKey(Get("d")->GetInstanceID()));

    // A walker destroyed on its way no longer counts for its line.
    Play(exchanger, "R e");
    Engine::DestroyImmediate(Get("c")->gameObject());
    walkers.erase("c");
    // DropDestroyed is not called this time; acquiring has to cope with the dead request itself.
    // Only b stands ahead of e, which gives turn 1, and the request of c is gone afterwards.
    Play(exchanger, "A e");
    EXPECT_EQ(Get("e")->turn, 1);
    EXPECT_EQ(exchanger.QueueRequests().Count(), 0);
}

}  // namespace
