/*
 * Tests a scripted input system in two halves: parsing JSON into timed actions, ordered steps and
 * popup rules, and a player that carries them out on a live scene. The parser tests check the
 * resulting lists and the exact text of each refusal. The player tests build a canvas, a joystick
 * and a Walker, start a player and advance the scene with StepFrames at 60 frames a second, so a
 * time in a script converts straight to a frame count. Results are read from the scene itself and
 * from the player's lists of missed taps and missed steps. Any fields or popup name a script
 * depends on are supplied by callbacks that read local variables of the test.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/FixedJoystick.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/input/InputScriptPlayer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/platform/engine/ui/UIFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A player-like component: reads the joystick and the jump key every frame.
class Walker : public Behaviour {
    ENGINE_COMPONENT("Walker")
public:
    Ref<Joystick>          joystick;
    std::vector<glm::vec2> directions;  // one per frame
    int                    jumps = 0;
    void                   Update() override {
        // Records (0, 0) when no joystick is set, so `directions` gains an entry on every Update
        // and back() is the latest frame's reading.
        directions.push_back(joystick ? joystick->Direction() : glm::vec2(0, 0));
        jumps += Input::GetKeyDown(KeyCode::Space) ? 1 : 0;
    }
};
ENGINE_REGISTER_COMPONENT(Walker);

// Moves its object along world x and z as the joystick points, `speed` units a second.
class GroundMover : public Behaviour {
    ENGINE_COMPONENT("InputScriptTests.GroundMover")
public:
    Ref<Joystick> joystick;
    float         speed = 5;
    void          Update() override {
        // Unlike Walker, this reads the joystick without checking it, so a test has to set the
        // reference before the first frame runs.
        const glm::vec2 direction = joystick->Direction();
        // The stick's y becomes world z. At full deflection and 60 frames a second one frame
        // covers 5 / 60, about 0.083 units, which is the most a walk can overshoot the edge of its
        // "within" distance.
        transform()->set_position(transform()->position() +
                                           glm::vec3(direction.x, 0, direction.y) * speed * Time::deltaTime());
    }
};
ENGINE_REGISTER_COMPONENT(GroundMover);

// Writes the drag events it receives: "begin", "drag" and "end" with the pointer's position.
class DragRecorder : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT("InputScriptTests.DragRecorder")
public:
    void OnBeginDrag(const PointerEventData& data) override { events.push_back({"begin", data.position}); }
    void OnDrag(const PointerEventData& data) override { events.push_back({"drag", data.position}); }
    void OnEndDrag(const PointerEventData& data) override { events.push_back({"end", data.position}); }

    std::vector<std::pair<std::string, glm::vec2>> events;
};
ENGINE_REGISTER_COMPONENT(DragRecorder);

// The four entries come out as file entries 1, 3, 0, 2: times 0 and 1.5 first, then the two at 2 s
// in the order they were written, which takes a stable sort. `entry` keeps the index in the file,
// so the last action still says 2. The script may be an object with an "actions" list or a bare
// list.
TEST(InputScriptParseTest, ReadsEachActionAndOrdersThemByTime) {
    const InputScript script = InputScript::Parse(R"({"actions": [
        {"at": 2, "tap": "Shop"},
        {"at": 0, "joystick": [0, 1]},
        {"at": 2, "key": "Space"},
        {"at": 1.5, "tap_screen": [540, 300]}]})");
    const auto&       actions = script.actions();
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, InputAction::Kind::Joystick);
    EXPECT_EQ(actions[0].vector, glm::vec2(0, 1));
    EXPECT_EQ(actions[1].kind, InputAction::Kind::TapScreen);
    EXPECT_EQ(actions[1].vector, glm::vec2(540, 300));
    EXPECT_EQ(actions[2].name, "Shop");  // same time: file order kept
    EXPECT_EQ(actions[3].key, KeyCode::Space);
    EXPECT_EQ(actions[3].entry, 2);
    EXPECT_DOUBLE_EQ(script.duration(), 2);
    EXPECT_EQ(InputScript::Parse("[]").actions().size(), 0u);

    const InputScript drag = InputScript::Parse(
        R"([{"at": 5, "drag": {"from": [900, 1000], "to": [300, 1000], "seconds": 0.2}}])");
    ASSERT_EQ(drag.actions().size(), 1u);
    EXPECT_EQ(drag.actions()[0].kind, InputAction::Kind::Drag);
    EXPECT_EQ(drag.actions()[0].vector, glm::vec2(900, 1000));
    EXPECT_EQ(drag.actions()[0].to, glm::vec2(300, 1000));
    EXPECT_DOUBLE_EQ(drag.actions()[0].seconds, 0.2);
}

// One refused script. `name` becomes the end of the test's name, so it must be unique and made of
// letters and digits; a null `message` means that only the start of the error is compared.
struct MalformedCase {
    const char* name;
    const char* json;
    const char* message;
};

class InputScriptMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(InputScriptMalformedTest, FailsNamingTheEntry) {
    try {
        // The second argument is the name that leads each message, which lets a text that came
        // from no file be reported as if it had.
        InputScript::Parse(GetParam().json, "walk.json");
        FAIL() << "expected a ContentException";
    } catch (const ContentException& error) {
        const std::string message = error.what();
        if (GetParam().message != nullptr) {
            EXPECT_EQ(message, GetParam().message);
        } else {
            // rfind with position 0 can match only at the start, so this is a "starts with" test.
            // The rest is the JSON parser's own wording and is left open.
            EXPECT_EQ(message.rfind("walk.json: not valid JSON: ", 0), 0u) << message;
        }
    }
}

// Entries count from 0, and "at" decides how one is read: with it the entry is a timed action, so
// a "when_popup" carrying a time is reported as an unknown action, while a "tap" without it is a
// step and needs a "limit". Screen points run from 0 up to but not including the size, so x = 1080
// is refused on a screen 1080 wide, whereas the joystick's range includes both -1 and 1. An error
// inside a repeated block names the entry of the block.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptMalformedTest,
    ::testing::Values(
        MalformedCase{"MissingTime", R"([{"at": 0, "tap": "A"}, {"key": "Space"}])",
                      "walk.json: entry 1: \"at\" must be a number of seconds, 0 or more"},
        MalformedCase{"NegativeTime", R"([{"at": -1, "key": "Space"}])",
                      "walk.json: entry 0: \"at\" must be a number of seconds, 0 or more"},
        MalformedCase{"ShortVector", R"([{"at": 0, "joystick": [1]}])",
                      "walk.json: entry 0: \"joystick\" must be a list of two numbers, got [1]"},
        MalformedCase{"UnknownKey", R"([{"at": 0, "key": "Jump"}])",
                      "walk.json: entry 0: \"key\" must name a key such as \"Space\", got \"Jump\""},
        MalformedCase{
            "UnknownAction", R"([{"at": 0, "swipe": [1, 2]}])",
            "walk.json: entry 0: unknown action \"swipe\" (expected joystick, tap, tap_screen, drag, type "
            "or key)"},
        MalformedCase{"TwoActions", R"([{"at": 0, "tap": "A", "key": "Space"}])",
                      "walk.json: entry 0: an action needs exactly one of joystick, tap, tap_screen, drag, "
                      "type or key"},
        MalformedCase{"DragNotAnObject", R"([{"at": 0, "drag": [1, 2]}])",
                      "walk.json: entry 0: \"drag\" must be {\"from\": [x, y], \"to\": [x, y], \"seconds\": "
                      "s}, got [1,2]"},
        MalformedCase{"DragWithoutTo", R"([{"at": 0, "drag": {"from": [10, 10], "seconds": 1}}])",
                      "walk.json: entry 0: a drag needs \"to\", a point on the screen"},
        MalformedCase{"DragOffTheScreen",
                      R"([{"at": 0, "drag": {"from": [10, 10], "to": [5000, 10], "seconds": 1}}])",
                      "walk.json: entry 0: \"to\" must be a point on the 1080 x 1920 screen, got [5000,10]"},
        MalformedCase{"DragInNoTime",
                      R"([{"at": 0, "drag": {"from": [10, 10], "to": [20, 10], "seconds": 0}}])",
                      "walk.json: entry 0: \"seconds\" must be a number of seconds, more than 0"},
        MalformedCase{"DragWithAStrayMember",
                      R"([{"at": 0, "drag": {"from": [1, 1], "to": [2, 2], "seconds": 1, "speed": 2}}])",
                      "walk.json: entry 0: a drag takes no \"speed\""},
        MalformedCase{"NotAList", R"({"steps": []})",
                      "walk.json: an object script needs an \"actions\" list"},
        MalformedCase{"JoystickPastFullDeflection", R"([{"at": 0, "joystick": [1.5, 0]}])",
                      "walk.json: entry 0: \"joystick\" values must each be from -1 to 1, got [1.5,0]"},
        MalformedCase{
            "ScreenPointOffTheScreen", R"([{"at": 0, "tap_screen": [1080, 5]}])",
            "walk.json: entry 0: \"tap_screen\" must be a point on the 1080 x 1920 screen, got [1080,5]"},
        MalformedCase{
            "NegativeScreenPoint", R"([{"at": 0, "tap_screen": [5, -1]}])",
            "walk.json: entry 0: \"tap_screen\" must be a point on the 1080 x 1920 screen, got [5,-1]"},
        MalformedCase{
            "LongQuote",
            R"([{"at": 0, "key": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}])",
            "walk.json: entry 0: \"key\" must name a key such as \"Space\", got "
            "\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA..."},
        MalformedCase{"WalkWithoutDistance", R"([{"walk_to": "Flag", "limit": 5}])",
                      "walk.json: entry 0: \"within\" must be a distance more than 0"},
        MalformedCase{"WalkWithoutLimit", R"([{"walk_to": "Flag", "within": 1}])",
                      "walk.json: entry 0: \"limit\" must be a number of seconds, more than 0"},
        MalformedCase{"StepWithAnUnknownMember",
                      R"([{"walk_to": "Flag", "within": 1, "limit": 5, "speed": 2}])",
                      "walk.json: entry 0: a \"walk_to\" step takes no \"speed\""},
        MalformedCase{"WaitForAList", R"([{"wait_for": "cash", "value": [1], "limit": 5}])",
                      "walk.json: entry 0: \"value\" must be a number, true, false or a text"},
        MalformedCase{"WaitForNoField", R"([{"wait_for": 3, "value": 1, "limit": 5}])",
                      "walk.json: entry 0: \"wait_for\" must name a report field, got 3"},
        MalformedCase{"NegativeWait", R"([{"wait": -1}])",
                      "walk.json: entry 0: \"wait\" must be a number of seconds, 0 or more"},
        MalformedCase{"UnknownStepKind", R"([{"wait": 1}, {"jump": 2}])",
                      "walk.json: entry 1: unknown step \"jump\" (expected walk_to, walk_to_nearest, "
                      "walk_to_cheapest, wait, wait_for, tap, repeat or end, or an action with \"at\")"},
        MalformedCase{"CheapestWithoutPrice", R"([{"walk_to_cheapest": ["Stand"], "within": 1, "limit": 5}])",
                      "walk.json: entry 0: a \"walk_to_cheapest\" step needs \"price\", the path of a text "
                      "label under each object"},
        MalformedCase{"BothValueAndAtMost", R"([{"wait_for": "cash", "value": 1, "at_most": 2, "limit": 5}])",
                      "walk.json: entry 0: a step takes \"value\" or \"at_most\", not both"},
        MalformedCase{
            "NearestOfNothing", R"([{"walk_to_nearest": [], "within": 1, "limit": 5}])",
            "walk.json: entry 0: \"walk_to_nearest\" must be a list of scene objects' names, got []"},
        MalformedCase{"RepeatWithoutUntil", R"([{"repeat": [{"wait": 1}], "value": 1, "limit": 5}])",
                      "walk.json: entry 0: a \"repeat\" block needs \"until\", a report field"},
        MalformedCase{"RepeatInsideRepeat",
                      R"([{"repeat": [{"repeat": [{"wait": 1}], "until": "a", "value": 1, "limit": 1}],
                           "until": "b", "value": 1, "limit": 5}])",
                      "walk.json: entry 0: a repeated block cannot hold another"},
        MalformedCase{"RepeatHoldingAnAction",
                      R"([{"repeat": [{"at": 1, "key": "Space"}], "until": "b", "value": 1, "limit": 5}])",
                      "walk.json: entry 0: a \"repeat\" block holds steps only; its entry 0 is "
                      "{\"at\":1,\"key\":\"Space\"}"},
        MalformedCase{"RepeatedEnd", R"([{"repeat": [{"end": true}], "until": "b", "value": 1, "limit": 5}])",
                      "walk.json: entry 0: an \"end\" step cannot be repeated"},
        MalformedCase{
            "TypeNotAnObject", R"([{"at": 0, "type": "Ada"}])",
            "walk.json: entry 0: \"type\" must be {\"field\": \"Name\", \"text\": \"...\"}, got \"Ada\""},
        MalformedCase{"TypeWithoutField", R"([{"at": 0, "type": {"text": "Ada"}}])",
                      "walk.json: entry 0: a text entry needs \"field\", the name of a text field"},
        MalformedCase{
            "TypeWithoutText", R"([{"at": 0, "type": {"field": "NameInput", "text": 7}}])",
            "walk.json: entry 0: a text entry needs \"text\", the text to type (\"\" clears the field)"},
        MalformedCase{"TypeUnknownMember",
                      R"([{"at": 0, "type": {"field": "F", "text": "", "submit": true}}])",
                      "walk.json: entry 0: a text entry takes no \"submit\""},
        MalformedCase{"EndNotTrue", R"([{"end": 1}])", "walk.json: entry 0: \"end\" must be true"},
        MalformedCase{"RuleWithoutTap", R"([{"when_popup": "EndOfDayPopUp"}])",
                      "walk.json: entry 0: a \"when_popup\" rule needs \"tap\", a control"},
        MalformedCase{
            "RuleWithATime", R"([{"when_popup": "EndOfDayPopUp", "tap": "No", "at": 1}])",
            "walk.json: entry 0: unknown action \"when_popup\" (expected joystick, tap, tap_screen, "
            "drag, type or key)"},
        MalformedCase{"TapStepWithoutLimit", R"([{"tap": "ShopButton"}])",
                      "walk.json: entry 0: \"limit\" must be a number of seconds, more than 0"},
        MalformedCase{"TapStepUnknownMember", R"([{"tap": "ShopButton", "limit": 5, "within": 1}])",
                      "walk.json: entry 0: a \"tap\" step takes no \"within\""},
        MalformedCase{"RuleValueWithoutIf", R"([{"when_popup": "Store", "tap": "Close", "value": 1}])",
                      "walk.json: entry 0: a rule's \"value\" or \"at_most\" belongs to its \"if\", a report "
                      "field"},
        MalformedCase{"RuleIfWithoutValue", R"([{"when_popup": "Store", "tap": "Close", "if": "gems"}])",
                      "walk.json: entry 0: \"value\" must be a number, true, false or a text"},
        MalformedCase{"NotJson", R"([{"at": 0,)", nullptr}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Actions and steps go into separate lists but share one count of entries: the tap is entry 1, so
// the second step, the wait, has entry 2. A wait stores its duration in `limit`, the member that
// holds the time allowed for other steps. Field values keep their JSON type, so 100 is held as a
// number and true as a truth value.
TEST(InputScriptParseTest, ReadsStepsInFileOrderBesideTheActions) {
    const InputScript script = InputScript::Parse(R"([
        {"walk_to": "Grid/center", "within": 1.5, "limit": 20},
        {"at": 3, "tap": "Shop"},
        {"wait": 2},
        {"wait_for": "cash", "value": 100, "limit": 30},
        {"wait_for": "map_ready", "value": true, "limit": 30}])");
    ASSERT_EQ(script.actions().size(), 1u);
    const auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, InputStep::Kind::WalkTo);
    EXPECT_EQ(steps[0].name, "Grid/center");
    EXPECT_FLOAT_EQ(steps[0].distance, 1.5f);
    EXPECT_DOUBLE_EQ(steps[0].limit, 20);
    EXPECT_EQ(steps[1].kind, InputStep::Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[1].limit, 2);
    EXPECT_EQ(steps[1].entry, 2);
    EXPECT_EQ(steps[2].value, InputFieldValue(100.0));
    EXPECT_EQ(steps[3].value, InputFieldValue(true));
}

// The six steps are wait, repeat, walk, wait_for, the added end of the block, and end. `block`
// links the pair both ways: the repeat at 1 points to 4 and the block's end at 4 points back to 1.
// A step inside has the block's `entry` and its own position in `inner`, so the walk is entry 1,
// inner 0. The rule is not a step, yet it uses up entry 2, which is why the final step has entry
// 3.
TEST(InputScriptParseTest, ABlockIsKeptFlatBetweenItsRepeatAndItsEndAndRulesStandApart) {
    const InputScript script = InputScript::Parse(R"([
        {"wait": 1},
        {"repeat": [
            {"walk_to_nearest": ["Coin", "Pool/Gem"], "within": 0.5, "limit": 20},
            {"wait_for": "stack", "at_most": 0, "limit": 5}],
         "until": "day_state", "value": "Night", "limit": 90},
        {"when_popup": "EndOfDayPopUp", "tap": "NoThanks"},
        {"end": true}])");
    const auto&       steps = script.steps();
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[1].kind, InputStep::Kind::Repeat);
    EXPECT_EQ(steps[1].name, "day_state");
    EXPECT_EQ(steps[1].value, InputFieldValue(std::string("Night")));
    EXPECT_EQ(steps[1].block, 4u);
    EXPECT_EQ(steps[2].kind, InputStep::Kind::WalkToNearest);
    EXPECT_EQ(steps[2].names, (std::vector<std::string>{"Coin", "Pool/Gem"}));
    EXPECT_EQ(steps[2].entry, 1);
    EXPECT_EQ(steps[2].inner, 0);
    EXPECT_TRUE(steps[3].atMost);
    EXPECT_EQ(steps[3].value, InputFieldValue(0.0));
    EXPECT_EQ(steps[4].kind, InputStep::Kind::RepeatEnd);
    EXPECT_EQ(steps[4].block, 1u);
    EXPECT_EQ(steps[5].kind, InputStep::Kind::End);
    EXPECT_EQ(steps[5].entry, 3);
    ASSERT_EQ(script.rules().size(), 1u);
    EXPECT_EQ(script.rules()[0].popup, "EndOfDayPopUp");
    EXPECT_EQ(script.rules()[0].control, "NoThanks");
    EXPECT_EQ(script.rules()[0].entry, 2);
}

// A double ends near 1.8e308, so 1e400 and 1e999 do not fit although their syntax is correct JSON.
// The parse fails as a whole, yet the message must still find the entry, both in a bare list and
// in one held by an "actions" member.
TEST(InputScriptParseTest, ANumberTooLargeForADoubleNamesTheFileAndTheEntry) {
    for (const char* json :
         {R"([{"at": 0, "key": "Space"}, {"at": 1e400, "key": "Space"}])",
          R"({"actions": [{"at": 0, "key": "Space"}, {"at": 1, "joystick": [1e999, 0]}]})"}) {
        try {
            InputScript::Parse(json, "walk.json");
            FAIL() << "expected a ContentException for " << json;
        } catch (const ContentException& error) {
            EXPECT_EQ(std::string(error.what()).rfind("walk.json: not valid JSON: entry 1: ", 0), 0u)
                << error.what();
        }
    }
}

TEST(InputScriptParseTest, ADeeplyNestedValueIsRefusedWithAShortQuote) {
    // The 200,000 levels are balanced, so this is well-formed JSON and has to be refused for its
    // kind rather than its syntax. Code that called itself once per level, to parse, print or free
    // the value, could run out of stack here.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    for (const std::string& json : {"[" + deep + "]", R"([{"at": 0, "joystick": )" + deep + "}]"}) {
        try {
            InputScript::Parse(json, "walk.json");
            FAIL() << "expected a ContentException";
        } catch (const ContentException& error) {
            const std::string message = error.what();
            // Only the first 100 characters are printed on failure, since a message that quoted
            // the value in full would be 400,000 characters long.
            EXPECT_EQ(message.rfind("walk.json: entry 0: ", 0), 0u) << message.substr(0, 100);
            EXPECT_LT(message.size(), 160u);
            EXPECT_NE(message.find("[[[[...", 0), std::string::npos) << message;
        }
    }
}

// Gives each player test a canvas with a joystick near the bottom and a Walker that reads it.
// Canvas positions are offsets from the centre, (540, 960) on the screen, so the joystick's area
// at y -600 and 700 high covers screen y 10 to 710. The Walker has no tag here; tests that walk it
// add "Player" themselves.
class InputScriptPlayerTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, because everything below creates objects in the scene it
        // prepares.
        UIFixture::SetUp();
        canvas = MakeCanvas();
        RectTransform* area = MakeImage("Joystick", canvas->transform(), {0, -600}, {1080, 700});
        RectTransform* background = MakeImage("Background", area->transform(), {0, 0}, {200, 200});
        joystick = area->gameObject()->AddComponent<FixedJoystick>();
        joystick->set_background(background);
        walker = GameObject::Create("Player")->AddComponent<Walker>();
        walker->joystick.Reset(joystick);
    }

    Canvas*        canvas = nullptr;
    FixedJoystick* joystick = nullptr;
    Walker*        walker = nullptr;
};

// After 29 frames the clock is at 29 / 60 = 0.483 s and the first vector still holds; frame 30
// reaches 0.5 s and the second takes over in that same frame. Both vectors have length 1, so
// neither would change if the stick were limited to a circle.
TEST_F(InputScriptPlayerTest, JoystickVectorsAreHeldUntilTheNextJoystickAction) {
    InputScriptPlayer player(InputScript::Parse(R"([
        {"at": 0, "joystick": [0, 1]},
        {"at": 0.5, "joystick": [0.6, -0.8]},
        {"at": 1, "joystick": [0, 0]}])"));
    StepFrames(3);
    EXPECT_EQ(walker->directions.back(), glm::vec2(0, 0));  // not started yet
    player.Start();

    StepFrames(29);  // up to 0.483 s after the start
    EXPECT_EQ(walker->directions.back(), glm::vec2(0, 1));
    StepFrames(1);  // 0.5 s
    EXPECT_NEAR(walker->directions.back().x, 0.6f, 1e-5f);
    EXPECT_NEAR(walker->directions.back().y, -0.8f, 1e-5f);

    // Hidden (a popup), the joystick is zeroed by the game; shown again it takes the held vector.
    joystick->gameObject()->SetActive(false);
    // The test plays the game's part here. The five frames that follow show that the player does
    // not write its held vector back while the joystick is inactive.
    joystick->ResetInput();
    StepFrames(5);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));
    joystick->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_NEAR(joystick->Horizontal(), 0.6f, 1e-5f);

    StepFrames(30);
    EXPECT_EQ(walker->directions.back(), glm::vec2(0, 0));
    EXPECT_TRUE(player.isFinished());
    // The player still holds a vector, which happens to be zero; that differs from holding none at
    // all, as in a script without joystick actions.
    EXPECT_EQ(player.heldJoystick(), glm::vec2(0, 0));
}

// The actions lie 0.1 s apart, so each StepFrames(6) reaches exactly the next one. A tap by name
// clicks its control within the frame, while a tap on the screen is a press in one frame and a
// release in the next, and the toggle flips on the release. The screen point (540, 960) is the
// centre, where the toggle sits.
TEST_F(InputScriptPlayerTest, TapsKeysAndScreenTapsDriveTheScene) {
    auto* buy = MakeImage("Buy", canvas->transform(), {0, 300})->gameObject()->AddComponent<Button>();
    auto* sound = MakeImage("Sound", canvas->transform(), {0, 0})->gameObject()->AddComponent<Toggle>();
    int   purchases = 0;
    buy->onClick().AddListener([&] { ++purchases; });
    const std::string path = (_content / "walk.json").string();
    std::ofstream(path) << R"([
        {"at": 0.1, "tap": "Buy"},
        {"at": 0.2, "key": "Space"},
        {"at": 0.3, "tap_screen": [540, 960]},
        {"at": 0.4, "tap": "Canvas/Missing"}])";
    LogCapture        log;
    InputScriptPlayer player(InputScript::Load(path));
    player.Start();

    StepFrames(6);  // 0.1 s
    EXPECT_EQ(purchases, 1);
    StepFrames(6);
    EXPECT_EQ(walker->jumps, 1);
    StepFrames(6);
    EXPECT_TRUE(sound->isOn());  // pressed in this frame, released in the next
    StepFrames(1);
    EXPECT_FALSE(sound->isOn());
    StepFrames(6);
    // The key went down for a single frame, so the 13 frames since then have added no further
    // jump.
    EXPECT_EQ(walker->jumps, 1);
    // A timed tap that finds nothing is recorded with its scheduled time and logged, but the
    // script carries on and finishes. A step that cannot be carried out stops the script instead.
    ASSERT_EQ(player.missedTaps().size(), 1u);
    EXPECT_EQ(player.missedTaps()[0], "0.4 s: no active object named 'Canvas/Missing'");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input script entry 3: tap on 'Canvas/Missing'"));
    EXPECT_TRUE(player.isFinished());
    // Without joystick actions the player leaves the joystick alone.
    EXPECT_FALSE(player.heldJoystick().has_value());
    EXPECT_THROW(InputScript::Load((_content / "absent.json").string()), IOException);
}

// The image covers screen x 140 to 940 and y 1110 to 1410, so the drag begins and ends inside it.
// It takes 0.2 s, or 12 frames, over 600 pixels, about 50 a frame. The press alone raises no drag
// event, which is why the list is still empty at 0.1 s.
TEST_F(InputScriptPlayerTest, ADragPressesMovesTheWholeWayFrameByFrameAndReleasesAtItsEnd) {
    auto* const pad = MakeImage("Pad", canvas->transform(), {0, 300}, {800, 300})
                          ->gameObject()
                          ->AddComponent<DragRecorder>();
    InputScriptPlayer player(InputScript::Parse(R"([
        {"at": 0.1, "drag": {"from": [240, 1260], "to": [840, 1260], "seconds": 0.2}},
        {"at": 0.5, "drag": {"from": [5, 5], "to": [50, 5], "seconds": 0.1}}])"));
    player.Start();

    StepFrames(6);  // pressed at 0.1 s, not moved yet
    EXPECT_TRUE(pad->events.empty());
    StepFrames(14);
    ASSERT_GE(pad->events.size(), 3u);
    EXPECT_EQ(pad->events.front().first, "begin");
    EXPECT_EQ(pad->events.back().first, "end");
    EXPECT_EQ(pad->events.back().second, glm::vec2(840, 1260));
    // One move a frame for 0.2 s: about a dozen drag events, each further right.
    const auto drags = std::count_if(pad->events.begin(), pad->events.end(),
                                     [](const auto& event) { return event.first == "drag"; });
    EXPECT_GE(drags, 10);
    EXPECT_LE(drags, 13);
    // Starts at 2 to compare drag with drag, since index 0 is the "begin" event and index 1 the
    // first drag. It stops short of the last event, because "end" may repeat the position of the
    // drag before it.
    for (size_t i = 2; i + 1 < pad->events.size(); ++i) {
        EXPECT_GT(pad->events[i].second.x, pad->events[i - 1].second.x);
    }

    // A drag that begins where no control is counts as a missed tap.
    StepFrames(20);
    // The point (5, 5) lies below the joystick's area, which begins at y 10, and far below the
    // image, so the press lands on nothing.
    ASSERT_EQ(player.missedTaps().size(), 1u);
    EXPECT_NE(player.missedTaps()[0].find("the drag from (5, 5) hit no control"), std::string::npos);
}

// Deletes the old text one character at a time and then enters the new text whole. The field
// starts with "Player", six characters, so the listener hears six shortened texts, the sixth of
// them empty, and then the new one: seven changes. The listener is added after set_text so that
// the starting value is not counted.
TEST_F(InputScriptPlayerTest, ATextEntryEmptiesTheNamedFieldAndTypesAsAKeyboardDoes) {
    auto* const name =
        MakeImage("NameInput", canvas->transform(), {0, 300})->gameObject()->AddComponent<InputField>();
    name->set_text("Player");
    std::vector<std::string> changes;
    name->onValueChanged().AddListener([&](const std::string& text) { changes.push_back(text); });
    auto* const locked =
        MakeImage("Locked", canvas->transform(), {0, 0})->gameObject()->AddComponent<InputField>();
    locked->set_text("kept");
    locked->set_readOnly(true);
    LogCapture        log;
    InputScriptPlayer player(InputScript::Parse(R"([
        {"at": 0.1, "type": {"field": "Canvas/NameInput", "text": "Åda \"A\""}},
        {"at": 0.2, "type": {"field": "Locked", "text": "x"}},
        {"at": 0.3, "type": {"field": "Missing", "text": "x"}}])"));
    player.Start();
    StepFrames(20);

    EXPECT_EQ(name->text(), "Åda \"A\"");
    EXPECT_TRUE(name->isFocused());
    // Six backspaces, then the typed text in one go.
    ASSERT_EQ(changes.size(), 7u);
    EXPECT_EQ(changes[5], "");
    // A read-only field keeps its text and the attempt is listed as a missed tap. The script goes
    // on to the next entry, which names no object and is listed as well.
    EXPECT_EQ(locked->text(), "kept");
    ASSERT_EQ(player.missedTaps().size(), 2u);
    EXPECT_EQ(player.missedTaps()[0],
              "0.2 s: the text field 'Locked' takes no typing (not interactable or read-only)");
    EXPECT_EQ(player.missedTaps()[1], "0.3 s: no active object named 'Missing'");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input script entry 2: typing into 'Missing'"));
}

// One player is destroyed after two frames and the other is stopped but kept alive, both well
// before their tap at 0.5 s. The 60 frames that follow pass that time, so a player still driven by
// the frame loop would click the button.
TEST_F(InputScriptPlayerTest, StoppingOrDestroyingThePlayerStopsTheScript) {
    int   purchases = 0;
    auto* buy = MakeImage("Buy", canvas->transform(), {0, 300})->gameObject()->AddComponent<Button>();
    buy->onClick().AddListener([&] { ++purchases; });
    {
        InputScriptPlayer player(InputScript::Parse(R"([{"at": 0.5, "tap": "Buy"}])"));
        player.Start();
        StepFrames(2);
    }
    auto stopped = std::make_unique<InputScriptPlayer>(InputScript::Parse(R"([{"at": 0.5, "tap": "Buy"}])"));
    stopped->Start();
    stopped->Stop();
    EXPECT_FALSE(stopped->isPlaying());
    StepFrames(60);
    EXPECT_EQ(purchases, 0);
}

// In 60 frames a reading every quarter second gives four, or five if the first falls at the very
// start. While the step waits, it overrides the timed joystick action at 0 s and keeps the stick
// at rest. Once cash is 100, 15 frames are enough for the next reading, and the 0.5 s wait then
// takes 30 more.
TEST_F(InputScriptPlayerTest, AWaitForAFieldReadsItFourTimesASecondAndStandsStillMeanwhile) {
    int               reads = 0;
    double            cash = 0;
    InputScriptPlayer player(InputScript::Parse(R"([
        {"at": 0, "joystick": [0, 1]},
        {"wait_for": "cash", "value": 100, "limit": 10},
        {"wait": 0.5}])"),
                             [&](std::string_view field) -> std::optional<InputFieldValue> {
                                 // Counts every call, including any for another field. The lambda
                                 // refers to `reads` and `cash`, which are declared before the
                                 // player and so outlive it.
                                 ++reads;
                                 return field == "cash" ? std::optional<InputFieldValue>(cash) : std::nullopt;
                             });
    player.Start();
    StepFrames(60);
    EXPECT_EQ(walker->directions.back(), glm::vec2(0, 0));  // the step holds the joystick at rest
    EXPECT_GE(reads, 4);
    EXPECT_LE(reads, 5);
    cash = 100;
    StepFrames(15);  // read within a quarter second
    EXPECT_EQ(player.stepsDone(), 1u);
    StepFrames(31);
    EXPECT_TRUE(player.isFinished());
    EXPECT_FALSE(player.failed());
}

// Each script fails on its first step for a different reason: the target does not exist, the
// target exists but nothing is tagged "Player", or the player was built without a way to read
// fields. The key action at 0.5 s is there to show that timed actions end with the steps, as the
// 60 frames run past it.
TEST_F(InputScriptPlayerTest, AStepThatCannotBeginStopsTheScriptAtOnce) {
    struct Case {
        const char* script;
        const char* missed;
    };
    for (const Case& test : {
             Case{R"([{"walk_to": "Nowhere", "within": 1, "limit": 5}, {"at": 0.5, "key": "Space"}])",
                  "entry 0: walk_to no active object named 'Nowhere'"},
             Case{R"([{"walk_to": "Canvas", "within": 1, "limit": 5}, {"at": 0.5, "key": "Space"}])",
                  "entry 0: walk_to no active object tagged \"Player\""},
             Case{R"([{"wait_for": "cash", "value": 1, "limit": 5}, {"at": 0.5, "key": "Space"}])",
                  "entry 0: wait_for this run has no fields to read"},
         }) {
        LogCapture        log;
        InputScriptPlayer player(InputScript::Parse(test.script));
        // The Walker is shared by all the cases, so its count is cleared to keep one case from
        // affecting the next.
        walker->jumps = 0;
        player.Start();
        StepFrames(60);
        ASSERT_EQ(player.missedSteps().size(), 1u) << test.script;
        EXPECT_EQ(player.missedSteps()[0], test.missed);
        EXPECT_TRUE(player.failed());
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(walker->jumps, 0);  // the timed actions stopped with the script
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "the script stops"));
    }
}

// A field the test sets, read by name.
struct Fields {
    // The transparent comparison std::less<> lets find() take a string_view directly; with the
    // default one each lookup would need a std::string.
    std::map<std::string, double, std::less<>> values;
    InputScriptPlayer::FieldQuery              Query() {
                     // The lambda keeps a pointer to this object, so a Fields must stay where it
                     // is and outlive the player; the tests declare it first for that reason.
                     // Values are looked up at each call, so a test can change them while the
                     // script runs. A name not in the map gives nullopt, not 0.
                     return [this](std::string_view field) -> std::optional<InputFieldValue> {
            const auto it = values.find(field);
            return it != values.end() ? std::optional<InputFieldValue>(it->second) : std::nullopt;
        };
    }
};

// Counted flat, the steps are 0 repeat, 1 wait, 2 block end, 3 repeat, 4 wait_for, 5 block end and
// 6 wait, so the callback's 1 and 4 are the inner steps of the two blocks. "left" goes 3, 2, 1, 0
// and meets "at most 0" after the third pass, at about 0.6 s.
TEST_F(InputScriptPlayerTest, ABlockRunsItsStepsAgainUntilItsFieldReadsTheValueAtMostOnePassAFrame) {
    Fields fields;
    fields.values["left"] = 3;
    fields.values["ready"] = 1;
    InputScriptPlayer   player(InputScript::Parse(R"([
        {"repeat": [{"wait": 0.2}], "until": "left", "at_most": 0, "limit": 5},
        {"repeat": [{"wait_for": "ready", "value": 1, "limit": 1}], "until": "passes", "value": 4, "limit": 5},
        {"wait": 0.5}])"),
                               fields.Query());
    std::vector<size_t> done;
    // The callback has to run before the block reads its field. If it ran afterwards, the third
    // pass would still see 1 and a fourth would follow. The first increment of "passes" also
    // creates the entry, starting from 0.
    player.SetStepDone([&](size_t step) {
        done.push_back(step);
        if (step == 1) {
            fields.values["left"] -= 1;  // each pass of the first block counts down
        }
        if (step == 4) {
            fields.values["passes"] += 1;
        }
    });
    player.Start();
    StepFrames(40);  // three passes of 0.2 s
    EXPECT_EQ(std::count(done.begin(), done.end(), 1u), 3);
    ASSERT_TRUE(player.doneAt(0).has_value());
    EXPECT_NEAR(*player.doneAt(0), 0.6, 0.05);
    // The second block's pass is done the moment it begins, yet passes once a frame.
    const size_t before = done.size();
    // Nothing in this block takes time, so without a bound of one pass a frame it could run all
    // its passes within a single frame. Two frames may therefore add no more than two.
    StepFrames(2);
    EXPECT_LE(std::count(done.begin() + static_cast<std::ptrdiff_t>(before), done.end(), 4u), 2);
    StepFrames(40);
    EXPECT_TRUE(player.isFinished());
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(fields.values["passes"], 4);
}

TEST_F(InputScriptPlayerTest, ABlockPastItsLimitStopsTheScriptNamingItsField) {
    LogCapture        log;
    Fields            fields;
    InputScriptPlayer player(InputScript::Parse(R"([
        {"wait": 0.1},
        {"repeat": [{"wait": 0.1}], "until": "never", "value": 1, "limit": 1}])"),
                             fields.Query());
    // Set after the player is built but before it starts, which works because the query reads the
    // map only when called.
    fields.values["never"] = 0;
    player.Start();
    StepFrames(50);
    EXPECT_FALSE(player.failed());
    StepFrames(30);
    ASSERT_EQ(player.missedSteps().size(), 1u);
    EXPECT_EQ(player.missedSteps()[0], "entry 1: repeat 'never' did not reach 1 within 1 s (it reads 0)");
    EXPECT_FALSE(player.isPlaying());
}

// The last argument supplies the name of the popup on show. While it is "Results" the steps wait
// with their clocks stopped, so the 0.5 s limit survives 120 frames. The rule keeps trying its
// button and taps in the first frame the button can be clicked. The click clears the name, after
// which the steps resume.
TEST_F(InputScriptPlayerTest, APopupHoldsTheStepsAndTheirLimitsWhileItsRuleTapsOncePerShowing) {
    std::string popup = "Results";
    auto* const close =
        MakeImage("NoThanks", canvas->transform(), {0, 300})->gameObject()->AddComponent<Button>();
    int taps = 0;
    close->onClick().AddListener([&] {
        ++taps;
        popup.clear();
    });
    close->set_interactable(false);  // the popup's button is not clickable yet
    Fields fields;
    fields.values["cash"] = 0;
    InputScriptPlayer player(InputScript::Parse(R"([
        {"wait_for": "cash", "value": 1, "limit": 0.5},
        {"when_popup": "Results", "tap": "NoThanks"},
        {"when_popup": "Other", "tap": "Missing"}])"),
                             fields.Query(), [&] { return popup; });
    player.Start();
    StepFrames(120);  // two seconds under the popup: the half-second limit does not run
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(taps, 0);
    close->set_interactable(true);
    StepFrames(1);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(popup.empty());
    fields.values["cash"] = 1;
    StepFrames(20);
    EXPECT_TRUE(player.isFinished());
    EXPECT_FALSE(player.failed());

    // Shown again, it is tapped again; held on show with a click that keeps it, only once.
    close->onClick().RemoveAllListeners();
    // This listener counts but leaves the popup's name set, so the popup stays on show for all ten
    // frames and must still get just one tap. The script had already finished by then, so rules go
    // on working after the last step is done.
    close->onClick().AddListener([&] { ++taps; });
    popup = "Results";
    StepFrames(10);
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(player.missedTaps().empty());
}

// A "tap" without a time is a step that waits for its control. For 30 frames the button cannot be
// clicked and the step stays open; one frame after it can, the click is made and the step is done.
// The later frames check that it is not clicked again.
TEST_F(InputScriptPlayerTest, ATapStepTapsOnceItsControlCanBeClickedOrStopsPastItsLimit) {
    auto* const shopButton =
        MakeImage("ShopButton", canvas->transform(), {0, 300})->gameObject()->AddComponent<Button>();
    int taps = 0;
    shopButton->onClick().AddListener([&] { ++taps; });
    shopButton->set_interactable(false);
    {
        InputScriptPlayer player(InputScript::Parse(R"([{"tap": "ShopButton", "limit": 2}, {"wait": 0.1}])"));
        player.Start();
        StepFrames(30);
        EXPECT_EQ(taps, 0);
        EXPECT_EQ(player.stepsDone(), 0u);
        shopButton->set_interactable(true);
        StepFrames(1);
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(player.stepsDone(), 1u);
        StepFrames(10);
        EXPECT_TRUE(player.isFinished());
        EXPECT_EQ(taps, 1);
        EXPECT_FALSE(player.failed());
    }
    shopButton->set_interactable(false);
    LogCapture        log;
    InputScriptPlayer player(InputScript::Parse(R"([{"tap": "ShopButton", "limit": 0.5}])"));
    player.Start();
    StepFrames(40);
    ASSERT_EQ(player.missedSteps().size(), 1u);
    // Compares only the beginning, because the text in the brackets gives the reason the button
    // could not be clicked. A step past its limit goes into missedSteps, not missedTaps, and ends
    // the script.
    EXPECT_THAT(player.missedSteps()[0],
                ::testing::StartsWith("entry 0: tap 'ShopButton' could not be clicked "
                                      "within 0.5 s ("));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(taps, 1);
}

// The rule needs both its popup on show and gems equal to 100. While the popup stays up, the field
// is read about every quarter second, four or five times in 60 frames, so a change is noticed
// within 15 frames; the 16 used here leave one spare. The 5 s wait keeps the script from finishing
// during the 107 frames of the test.
TEST_F(InputScriptPlayerTest, AGatedRuleTapsOnlyWhileItsFieldHoldsReadFourTimesASecond) {
    std::string popup = "Store";
    auto* const close =
        MakeImage("StoreCloseButton", canvas->transform(), {0, 300})->gameObject()->AddComponent<Button>();
    int taps = 0;
    close->onClick().AddListener([&] {
        ++taps;
        popup.clear();
    });
    int               reads = 0;
    double            gems = 0;
    InputScriptPlayer player(
        InputScript::Parse(R"([
        {"wait": 5},
        {"when_popup": "Store", "tap": "StoreCloseButton", "if": "gems", "value": 100}])"),
        [&](std::string_view field) -> std::optional<InputFieldValue> {
            ++reads;
            return field == "gems" ? std::optional<InputFieldValue>(gems) : std::nullopt;
        },
        [&] { return popup; });
    player.Start();
    StepFrames(60);
    EXPECT_EQ(taps, 0);
    EXPECT_GE(reads, 4);
    EXPECT_LE(reads, 5);
    gems = 100;
    StepFrames(16);  // read within a quarter second
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(popup.empty());

    // A new showing reads the gate at once: the field no longer holds, so nothing is tapped.
    gems = 40;
    reads = 0;
    // The popup had closed, so this counts as a new showing. The count of exactly 1 after one
    // frame shows that the gate is read afresh, rather than reusing the earlier 100 or waiting out
    // the quarter second.
    popup = "Store";
    StepFrames(1);
    EXPECT_EQ(reads, 1);
    StepFrames(30);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(player.failed());
}

// From the origin the candidates are the Gem at 4 and the pool's active Coin at 6, so the Gem
// wins. The walk covers 4 - 0.3 = 3.7 units at 5 a second, about 0.74 s, and so ends inside the
// first 60 frames. The other two coins are nearer, but one is inactive and the other does not
// match the path "Pool/Coin".
TEST_F(InputScriptPlayerTest, AWalkToTheNearestPicksTheNearestActiveMatchAndEndsWhenItIsTaken) {
    walker->gameObject()->set_tag("Player");
    auto* const mover = walker->gameObject()->AddComponent<GroundMover>();
    mover->joystick.Reset(joystick);
    GameObject* const pool = GameObject::Create("Pool");
    const auto        place = [&](const char* name, glm::vec3 at, Transform* parent, bool active) {
        GameObject* const object = GameObject::Create(name, parent);
        object->transform()->set_position(at);
        object->SetActive(active);
        return object;
    };
    place("Coin", {1, 0, 0}, pool->transform(), false);  // nearer, but put away
    place("Coin", {-3, 0, 0}, nullptr, true);            // not under the pool: no match for the path
    GameObject* const far = place("Coin", {0, 0, 6}, pool->transform(), true);
    place("Gem", {4, 0, 0}, nullptr, true);
    InputScriptPlayer player(InputScript::Parse(R"([
        {"walk_to_nearest": ["Pool/Coin", "Gem"], "within": 0.3, "limit": 5},
        {"walk_to_nearest": ["Pool/Coin"], "within": 0.3, "limit": 5},
        {"walk_to_nearest": ["Pool/Coin"], "within": 0.3, "limit": 5}])"));
    player.Start();
    glm::vec3 arrived{0};
    // The position is captured at the moment the first walk is done, because the next walk starts
    // straight away and by frame 60 has moved the Walker on.
    player.SetStepDone([&](size_t step) {
        if (step == 0) {
            arrived = walker->transform()->position();
        }
    });
    StepFrames(60);
    EXPECT_EQ(player.stepsDone(), 1u);
    EXPECT_NEAR(arrived.x, 4, 0.35f);
    EXPECT_NEAR(arrived.z, 0, 0.01f);
    // The next walk heads for the coin; taken away (moved under another parent), the walk is done,
    // and with no active match left the last walk is done at once, in the same frame.
    StepFrames(30);
    EXPECT_EQ(player.stepsDone(), 1u);
    EXPECT_GT(walker->transform()->position().z, 0.5f);
    // The coin keeps its world position but its path no longer runs through Pool, so the target is
    // gone and both remaining walks are done in one frame. The inactive coin still under Pool
    // keeps the name known; a name that no object has would stop the script instead.
    far->transform()->SetParent(walker->transform(), true);
    StepFrames(1);
    EXPECT_EQ(player.stepsDone(), 3u);
    EXPECT_TRUE(player.isFinished());
    EXPECT_FALSE(player.failed());
}

// Each name in the list must belong to some object. "Coin" could be walked to, but "Gem" matches
// nothing, active or not, and that alone stops the script in its first frame.
TEST_F(InputScriptPlayerTest, AWalkToTheNearestOfANameNoObjectHasStopsTheScript) {
    walker->gameObject()->set_tag("Player");
    GameObject::Create("Coin");
    LogCapture        log;
    InputScriptPlayer player(
        InputScript::Parse(R"([{"walk_to_nearest": ["Coin", "Gem"], "within": 1, "limit": 5}])"));
    player.Start();
    StepFrames(1);
    ASSERT_EQ(player.missedSteps().size(), 1u);
    EXPECT_EQ(player.missedSteps()[0], "entry 0: walk_to_nearest no object named 'Gem'");
}

// A stand with its price label at "Sign/Price", showing `price`.
GameObject* PlaceStand(glm::vec3 at, const char* price, bool active = true) {
    GameObject* const stand = GameObject::Create("Stand");
    stand->transform()->set_position(at);
    GameObject* const sign = GameObject::Create("Sign", stand->transform());
    GameObject::Create("Price", sign->transform())->AddComponent<TextLabel>()->set_text(price);
    // Done last, so an inactive stand still has its sign and its label with a price. What keeps it
    // out of a walk is only that it is put away.
    stand->SetActive(active);
    return stand;
}

// Of the active stands "1.2K" counts as 1200 and "FREE" as no price, which leaves the two at 75,
// and the one 4 units away beats the one 5 away. Reading "1.2K" as 1.2 would send the Walker to x
// = 2. The walk takes about 0.74 s of the 1.5 s that 90 frames give it.
TEST_F(InputScriptPlayerTest, AWalkToTheCheapestHeadsForTheLowestPriceShownAndTheNearerOfEqualOnes) {
    walker->gameObject()->set_tag("Player");
    auto* const mover = walker->gameObject()->AddComponent<GroundMover>();
    mover->joystick.Reset(joystick);
    PlaceStand({2, 0, 0}, "1.2K");
    PlaceStand({1, 0, 0}, "FREE");        // no price: not for sale
    PlaceStand({-1, 0, 0}, "10", false);  // put away
    PlaceStand({0, 0, 5}, "75");
    PlaceStand({-4, 0, 0}, "75");  // as cheap, and nearer
    InputScriptPlayer player(InputScript::Parse(
        R"([{"walk_to_cheapest": ["Stand"], "price": "Sign/Price", "within": 0.3, "limit": 5}])"));
    glm::vec3         arrived{0};
    player.SetStepDone([&](size_t) { arrived = walker->transform()->position(); });
    player.Start();
    StepFrames(90);
    EXPECT_TRUE(player.isFinished());
    EXPECT_FALSE(player.failed());
    EXPECT_NEAR(arrived.x, -4, 0.35f);
    EXPECT_NEAR(arrived.z, 0, 0.01f);
}

// Finding no target is a failure here, whereas a walk to the nearest with no active match counts
// as done. One stand is active without a price and the other has a price but is inactive, so
// neither qualifies.
TEST_F(InputScriptPlayerTest, AWalkToTheCheapestWithNothingPricedStopsTheScript) {
    walker->gameObject()->set_tag("Player");
    PlaceStand({2, 0, 0}, "FREE");
    PlaceStand({3, 0, 0}, "40", false);
    LogCapture        log;
    InputScriptPlayer player(InputScript::Parse(
        R"([{"walk_to_cheapest": ["Stand"], "price": "Sign/Price", "within": 0.3, "limit": 5}])"));
    player.Start();
    StepFrames(1);
    ASSERT_EQ(player.missedSteps().size(), 1u);
    EXPECT_EQ(player.missedSteps()[0],
              "entry 0: walk_to_cheapest found nothing for sale: no active 'Stand' shows a price at "
              "'Sign/Price'");
}

// The wait ends at frame 6, so after 3 frames nothing has been asked of the application and after
// 8 it has. The end step counts as done, giving 2 with the wait, and the script stops without
// failing. The third step is never begun and so has no finishing time.
TEST_F(InputScriptPlayerTest, AnEndStepQuitsTheApplicationAndStopsTheScript) {
    InputScriptPlayer player(InputScript::Parse(R"([{"wait": 0.1}, {"end": true}, {"wait": 1}])"));
    player.Start();
    StepFrames(3);
    EXPECT_FALSE(Application::QuitRequested());
    StepFrames(5);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::QuitExitCode(), 0);
    EXPECT_EQ(player.stepsDone(), 2u);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.failed());
    EXPECT_TRUE(player.doneAt(1).has_value());
    EXPECT_FALSE(player.doneAt(2).has_value());
}

}  // namespace

// FileProblem describes what is wrong with a path without throwing, and Load turns the same cases
// into an IOException that names the path. Both are checked against every refused kind of file.
TEST(InputScriptLoadTest, OnlyARegularFileOfBoundedSizeIsReadAndAnythingElseIsRefusedAtOnce) {
    const TestSupport::TempFolder folder("script");
    const std::string             regular = (folder.Path() / "walk.json").string();
    std::ofstream(regular) << R"([{"at": 0, "key": "Space"}])";
    EXPECT_EQ(InputScript::FileProblem(regular), "");
    EXPECT_EQ(InputScript::Load(regular).actions().size(), 1u);

    // A pipe nobody writes to would block the read, a device never ends, a folder is no text, and
    // a file past the bound is not held in memory (a sparse file: nothing is written).
    const std::string pipe = (folder.Path() / "pipe").string();
    // Checked with ASSERT because a pipe that was not created would be a missing file, which Load
    // refuses as well, and the loop would pass without having tried a pipe.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = (folder.Path() / "huge.json").string();
    std::ofstream(huge).close();
    // One byte past the bound is the smallest size to be refused. resize_file works only on an
    // existing file, hence the empty one created just before.
    std::filesystem::resize_file(huge, static_cast<uintmax_t>(InputScript::kMaxFileBytes) + 1);
    for (const std::string& path : {std::string("/dev/zero"), pipe, folder.Path().string(), huge}) {
        EXPECT_NE(InputScript::FileProblem(path), "") << path;
        try {
            InputScript::Load(path);
            ADD_FAILURE() << "read " << path;
        } catch (const IOException& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(InputScriptParseTest, AFailureAtTheEndOfALongScriptNamesItsEntry) {
    // The entry is counted only once the parse has failed, in one pass over the text.
    constexpr int kSteps = 100000;
    std::string   json = "[";
    for (int i = 0; i < kSteps; ++i) {
        json += R"({"wait": 1}, )";
    }
    // Each piece ends in a comma and a space, so the last two characters are cut off to close the
    // list properly. This parse shows that the length alone is no error.
    const InputScript fine = InputScript::Parse(json.substr(0, json.size() - 2) + "]", "long.json");
    EXPECT_EQ(fine.steps().size(), static_cast<size_t>(kSteps));
    try {
        // Here the trailing comma stays and joins one more entry, whose 1e400 does not fit a
        // double. With 100,000 entries in front of it, counted from 0, its index equals kSteps.
        InputScript::Parse(json + R"({"wait": 1e400}])", "long.json");
        FAIL() << "expected a ContentException";
    } catch (const ContentException& error) {
        EXPECT_EQ(
            std::string(error.what()).rfind(fmt::format("long.json: not valid JSON: entry {}: ", kSteps), 0),
            0u)
            << error.what();
    }
}
