/*
 * Runs the small example components inside the engine and judges them mainly by what they log.
 * Events go from a key press through the event bus to a listener, the priority queue example logs
 * its items in order, and the file example reads, logs and saves JSON in a folder set by the
 * fixture. The components do their work once frames are stepped, so tests set fields and files
 * first and then step.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/utils/studio/examples/EventScript.h"
#include "foundation/utils/studio/examples/PQTest.h"
#include "foundation/utils/studio/examples/ReadFromFile.h"
#include "foundation/utils/studio/examples/TriggerEvent.h"

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/input/Input.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace StudioExamplesTests {
namespace {

using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using QuorVella::EventManager;
using QuorVella::Examples::EventScript;
using QuorVella::Examples::PQTest;
using QuorVella::Examples::ReadFromFile;
using QuorVella::Examples::TriggerEvent;
using ::testing::HasSubstr;

// Keeps the log order and leaves out other levels, so warnings or errors do not disturb the exact
// comparisons.
std::vector<std::string> InfoMessages(const LogCapture& capture) {
    std::vector<std::string> messages;
    for (const auto& entry : capture.Entries()) {
        if (entry.level == LogLevel::Info) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

class StudioExamplesTest : public TestSupport::EngineFixture {};

TEST_F(StudioExamplesTest, PressingSpaceSendsTheMessageToTheListener) {
    GameObject::Create("Bus")->AddComponent<EventManager>();
    GameObject::Create("Listener")->AddComponent<EventScript>();
    auto* const sender = GameObject::Create("Sender")->AddComponent<TriggerEvent>();
    EXPECT_EQ(sender->message, "Hello, world!");
    StepFrames(1);  // first frame: the listener starts listening
    EXPECT_EQ(EventManager::Instance()->ListenerCount("Hello"), 1u);

    LogCapture capture;
    StepFrames(3);
    EXPECT_TRUE(InfoMessages(capture).empty());  // no key, no event

    sender->message = "Hi there";
    // Three frames follow a single press, which would show a message repeated per frame.
    Engine::Input::SimulateKeyPress(Engine::KeyCode::Space);
    StepFrames(3);
    EXPECT_THAT(InfoMessages(capture), testing::ElementsAre("Hi there"));  // once per press
}

TEST_F(StudioExamplesTest, ANonTextPayloadIsLoggedAsAbsent) {
    auto* const bus = GameObject::Create("Bus")->AddComponent<EventManager>();
    GameObject::Create("Listener")->AddComponent<EventScript>();
    StepFrames(1);
    LogCapture capture;
    // A number and a missing payload look the same to the listener: neither holds a string, so
    // both are logged as "Null".
    bus->TriggerEvent("Hello", 42);
    bus->TriggerEvent("Hello");
    EXPECT_THAT(InfoMessages(capture), testing::ElementsAre("Null", "Null"));
}

TEST_F(StudioExamplesTest, TheListenerStopsListeningWhenDestroyed) {
    auto* const       bus = GameObject::Create("Bus")->AddComponent<EventManager>();
    GameObject* const listener = GameObject::Create("Listener");
    listener->AddComponent<EventScript>();
    StepFrames(1);
    // A frame is stepped before the count is read, which gives the engine time to carry out the
    // destruction.
    Engine::Destroy(listener);
    StepFrames(1);
    EXPECT_EQ(bus->ListenerCount("Hello"), 0u);
    LogCapture capture;
    bus->TriggerEvent("Hello", std::string("anyone?"));
    EXPECT_TRUE(InfoMessages(capture).empty());
}

TEST_F(StudioExamplesTest, PQTestLogsItsItemsHighestPriorityFirst) {
    // A fixed seed makes the random priorities the same on every run.
    Engine::Random::InitState(99);
    auto* const test = GameObject::Create("PQ")->AddComponent<PQTest>();
    // Has to be set before the first frame, in which the items are made and logged.
    test->randomCount = 12;
    LogCapture capture;
    StepFrames(1);
    const std::vector<std::string> lines = InfoMessages(capture);
    ASSERT_EQ(lines.size(), 12u);
    // Starts at the upper bound, so the first line is checked against 12 and later ones against
    // their predecessor. Equal priorities pass, since the test is "not greater".
    int previous = 12;
    for (const std::string& line : lines) {
        const std::string prefix = "item named as test -- , priority: ";
        // Searching backwards from position 0 can match only at the start, so 0 means the line
        // begins with the prefix. The assertion also guards the substr below.
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        const int priority = std::stoi(line.substr(prefix.size()));
        EXPECT_GE(priority, 0);
        EXPECT_LE(priority, previous) << "priorities must not rise";
        previous = priority;
    }
}

class ReadFromFileTest : public StudioExamplesTest {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so it is called here, before _content is used.
        StudioExamplesTest::SetUp();
        data = _content / "data";
        std::filesystem::create_directories(data);
        Engine::Application::SetPersistentDataPath(data.string());
    }
    // A file that cannot be opened gives an empty string rather than an error, so a missing file
    // shows up in the comparison.
    std::string FileText() const {
        std::ifstream     in(data / ReadFromFile::FileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path data;
};

TEST_F(ReadFromFileTest, AMissingFileIsCreatedLoggedAndWrittenBack) {
    LogCapture capture;
    GameObject::Create("Reader")->AddComponent<ReadFromFile>();
    StepFrames(1);
    // With no file to read, money and level are logged with their starting value of 0.
    EXPECT_THAT(InfoMessages(capture), testing::ElementsAre("0", "0"));
    const std::string text = FileText();
    EXPECT_THAT(text, HasSubstr(R"("values":[{"id":1,"openMoney":3},{"id":2,"openMoney":15}])"));
    EXPECT_THAT(text, testing::StartsWith(R"({"money":)"));
}

TEST_F(ReadFromFileTest, AnExistingFileIsReadFirst) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // reader runs.
    std::ofstream(data / ReadFromFile::FileName) << R"({"money":31,"level":4,"values":[]})";
    LogCapture capture;
    GameObject::Create("Reader")->AddComponent<ReadFromFile>();
    StepFrames(1);
    EXPECT_THAT(InfoMessages(capture), testing::ElementsAre("31", "4"));
    // The values list was empty in the input, so this entry was added by the component and saved
    // after reading.
    EXPECT_THAT(FileText(), HasSubstr(R"("openMoney":15)"));
}

TEST_F(ReadFromFileTest, ABrokenFileIsReportedAndLeftAsItWas) {
    std::ofstream(data / ReadFromFile::FileName) << "{oops";
    LogCapture capture;
    GameObject::Create("Reader")->AddComponent<ReadFromFile>();
    StepFrames(1);
    EXPECT_TRUE(capture.Contains("deneme.json is not valid JSON"));
    // A save after the failed parse would have replaced this text with valid JSON and lost the
    // original content.
    EXPECT_EQ(FileText(), "{oops");
}

}  // namespace
}  // namespace StudioExamplesTests
