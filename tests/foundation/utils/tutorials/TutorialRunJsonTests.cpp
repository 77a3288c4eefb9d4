/*
 * Checks the JSON form of a tutorial run in both directions, and the refusal of text that does not
 * hold one. StoredRun supplies a fixed run; one test parses the written text and looks at its
 * keys, the next reads it back, compares ids, types and extra data, and writes it again. The last
 * test feeds in broken texts and expects the same exception type for each of them.
 */
#include "foundation/utils/tutorials/TutorialRun.h"
#include "foundation/utils/tutorials/TutorialRunJson.h"
#include "foundation/utils/tutorials/states/TutorialAbandoned.h"
#include "foundation/utils/tutorials/states/TutorialAccepted.h"
#include "foundation/utils/tutorials/states/TutorialError.h"
#include "foundation/utils/tutorials/states/TutorialStepSkipped.h"
#include "foundation/utils/tutorials/states/TutorialStepStarted.h"
#include "foundation/utils/tutorials/states/TutorialUnstarted.h"
#include "platform/engine/Errors.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace TutorialRunJsonTests {
namespace {

namespace Tut = MetaKit::Tembu::UI::Tutorials;
namespace States = MetaKit::Tembu::UI::Tutorials::States;
using Tut::TutorialRun;
using Tut::TutorialRunJson;
using Tut::TutorialStateType;

// Covers the shapes a record can take: no extra data, a step index, an index with a flag, an error
// without an exception and one with it. The ids s0 to s6 follow the positions, which the read-back
// loop relies on. Fixed ids also make two calls produce the same text.
TutorialRun StoredRun() {
    return TutorialRun(
        "run-1", "intro",
        {std::make_shared<States::TutorialUnstarted>("s0", "intro"),
         std::make_shared<States::TutorialAccepted>("s1", "intro"),
         std::make_shared<States::TutorialStepStarted>("s2", "intro", 0),
         std::make_shared<States::TutorialStepSkipped>("s3", "intro", 0),
         std::make_shared<States::TutorialAbandoned>("s4", "intro", 1, false),
         std::make_shared<States::TutorialError>("s5", "intro", nullptr),
         std::make_shared<States::TutorialError>(
             "s6", "intro", std::make_exception_ptr(Engine::InvalidOperationException("boom")))});
}

TEST(TutorialRunJsonTest, WritesTheRunUnderItsStoredNames) {
    // Parsing first keeps the test independent of key order and spacing.
    const nlohmann::json json = nlohmann::json::parse(TutorialRunJson::Write(StoredRun()));
    EXPECT_EQ(json["id"], "run-1");
    EXPECT_EQ(json["tutorial_id"], "intro");
    ASSERT_EQ(json["states"].size(), 7u);
    // Comparing the whole object also shows that a record without a step index gets no step_index
    // key.
    EXPECT_EQ(json["states"][0],
              nlohmann::json::parse(R"({"type": "Unstarted", "id": "s0", "tutorial_id": "intro"})"));
    EXPECT_EQ(json["states"][2]["step_index"], 0);
    EXPECT_EQ(json["states"][4],
              nlohmann::json::parse(R"({"type": "Abandoned", "id": "s4", "tutorial_id": "intro",
                                                            "step_index": 1, "animate": false})"));
    // A null exception leaves the key out; it is not written as a JSON null.
    EXPECT_FALSE(json["states"][5].contains("exception"));
    EXPECT_EQ(json["states"][6]["exception"], "boom");
}

TEST(TutorialRunJsonTest, ReadsBackWhatItWrote) {
    const TutorialRun read = TutorialRunJson::Read(TutorialRunJson::Write(StoredRun()));
    EXPECT_EQ(read.Id(), "run-1");
    EXPECT_EQ(read.TutorialId(), "intro");
    ASSERT_EQ(read.States().size(), 7u);
    for (size_t i = 0; i < read.States().size(); ++i) {
        EXPECT_EQ(read.States()[i]->Id(), "s" + std::to_string(i));
        EXPECT_EQ(read.States()[i]->Type(), StoredRun().States()[i]->Type());
    }
    // The reference form of dynamic_cast throws on a wrong class, so a record read as another type
    // fails here.
    const auto& abandoned = dynamic_cast<const States::TutorialAbandoned&>(*read.States()[4]);
    EXPECT_EQ(abandoned.StepIndex(), 1);
    EXPECT_FALSE(abandoned.Animate());
    EXPECT_EQ(dynamic_cast<const States::TutorialError&>(*read.States()[5]).Exception(), nullptr);
    const std::exception_ptr error =
        dynamic_cast<const States::TutorialError&>(*read.States()[6]).Exception();
    ASSERT_NE(error, nullptr);
    try {
        // An exception_ptr can only be inspected by rethrowing it. The message is what is checked,
        // as the JSON holds just that text.
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(), "boom");
    }
    // Writing what was read gives the same text.
    EXPECT_EQ(TutorialRunJson::Write(read), TutorialRunJson::Write(StoredRun()));
}

TEST(TutorialRunJsonTest, RefusesTextThatIsNotAStoredRun) {
    // In order: no JSON, no object, an empty state list, a missing run id, an unknown type name, a
    // missing step_index and a step_index that is text. Keep one flaw per text, so that a refusal
    // can be tied to it.
    const std::vector<std::string> texts = {
        "not json",
        "[]",
        R"({"id": "r", "tutorial_id": "t", "states": []})",
        R"({"tutorial_id": "t", "states": [{"type": "Unstarted", "id": "s", "tutorial_id": "t"}]})",
        R"({"id": "r", "tutorial_id": "t", "states": [{"type": "Finished", "id": "s", "tutorial_id": "t"}]})",
        R"({"id": "r", "tutorial_id": "t", "states": [{"type": "StepStarted", "id": "s", "tutorial_id": "t"}]})",
        R"({"id": "r", "tutorial_id": "t", "states": [{"type": "StepStarted", "id": "s", "tutorial_id": "t",
            "step_index": "one"}]})",
    };
    for (const std::string& text : texts) {
        // The JSON library's own parse errors must also arrive as FormatException.
        EXPECT_THROW(TutorialRunJson::Read(text), Engine::FormatException) << text;
    }
}

}  // namespace
}  // namespace TutorialRunJsonTests
