/*
 * Pins down how the JSON layer turns structs into text and back. Each struct lists its keys in one
 * Reflect method that serves both writing and reading, so the key names cannot drift apart. The
 * tests go from typed structs through refused input and its messages to loose objects, whose
 * values are held in std::any. They share the types below but no data.
 */
#include "platform/kit/backend/Json.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace JsonTests {

enum class Operator { Add = 0, Multiply = 1, Set = 2 };

// The parameter carries the type alone; its value is unused. A name absent from this table is
// refused on reading, as "Divide" is below.
constexpr std::array<MetaKit::JsonEnumName<Operator>, 3> JsonEnumNames(Operator) {
    return {{{Operator::Add, "Add"}, {Operator::Multiply, "Multiply"}, {Operator::Set, "Set"}}};
}

// The tests fill this struct by position, so the order of its fields matters to them. With
// non-zero defaults, a reader that left them in place is noticed.
struct Modifier {
    std::string                EnergyId;
    Operator                   Op = Operator::Set;
    int64_t                    Value = 99;  // a constructor default the reader must not keep
    std::optional<int64_t>     DurationSec;
    std::optional<std::string> Note;

    void Reflect(MetaKit::JsonFields& json) {
        json("energy_id", EnergyId);
        json("operator", Op);
        json("value", Value);
        json("duration_sec", DurationSec);
        json("note", Note);
    }
};

struct Request {
    std::vector<Modifier>                          Modifiers;
    std::map<std::string, int64_t>                 Resources{{"default", 1}};
    Engine::Dictionary<std::string, std::string>   Properties;
    Engine::Dictionary<int32_t, std::vector<bool>> Flags;
    std::string                                    Unnamed = "kept";  // no wire name

    void Reflect(MetaKit::JsonFields& json) {
        json("modifiers", Modifiers);
        json("resources", Resources);
        json("properties", Properties);
        json("flags", Flags);
    }
};

struct Numbers {
    int32_t Small = 0;
    uint8_t Byte = 0;
    float   Ratio = 0.0f;
    double  Precise = 0.0;
    bool    On = false;

    void Reflect(MetaKit::JsonFields& json) {
        json("small", Small);
        json("byte", Byte);
        json("ratio", Ratio);
        json("precise", Precise);
        json("on", On);
    }
};

TEST(BackendJsonTest, WritesMembersInDeclarationOrderWithoutBlanksAndLeavesOutEmptyOptionals) {
    Request request;
    request.Resources = {};
    // A duration of 0 is a value and is written, while the second modifier's missing duration
    // drops its key entirely.
    request.Modifiers = {{"city_center_energy", Operator::Add, 5000, 0, std::nullopt},
                         {"city_center_energy", Operator::Multiply, 6000, std::nullopt, "x"}};

    EXPECT_EQ(
        MetaKit::Json::Write(request),
        R"({"modifiers":[{"energy_id":"city_center_energy","operator":"Add","value":5000,"duration_sec":0},)"
        R"({"energy_id":"city_center_energy","operator":"Multiply","value":6000,"note":"x"}],)"
        R"("resources":{},"properties":{},"flags":{}})");
}

TEST(BackendJsonTest, AbsentKeysLeaveMembersEmptyWhateverTheConstructorSet) {
    const Request request =
        MetaKit::Json::Parse<Request>(R"({"modifiers":[{"energy_id":"e"}],"unknown":[1,2]})");

    ASSERT_EQ(request.Modifiers.size(), 1u);
    const Modifier& modifier = request.Modifiers[0];
    EXPECT_EQ(modifier.EnergyId, "e");
    EXPECT_EQ(modifier.Op, Operator::Add);  // zero, not the constructor's Set
    EXPECT_EQ(modifier.Value, 0);
    EXPECT_FALSE(modifier.DurationSec.has_value());
    EXPECT_TRUE(request.Resources.empty());
    EXPECT_EQ(request.Unnamed, "kept");
}

TEST(BackendJsonTest, ReadingAndWritingRoundTripEveryMemberKind) {
    Request request;
    request.Modifiers = {{"e", Operator::Set, -7, 3600, std::nullopt}};
    // A std::map iterates in key order, cash_map01 before gem, while the Dictionary keeps
    // insertion order, so z stays ahead of a.
    request.Resources = {{"gem", 50}, {"cash_map01", -3}};
    request.Properties["z"] = "last";
    request.Properties["a"] = "first";
    request.Flags[2] = {true, false};

    const std::string text = MetaKit::Json::Write(request);
    const Request     back = MetaKit::Json::Parse<Request>(text);

    EXPECT_EQ(MetaKit::Json::Write(back), text);
    EXPECT_EQ(back.Modifiers[0].DurationSec, 3600);
    EXPECT_EQ(back.Properties.begin()->first, "z");  // document order kept
    EXPECT_EQ(back.Flags.At(2), (std::vector<bool>{true, false}));
}

TEST(BackendJsonTest, EnumerationsReadByNameOrNumber) {
    EXPECT_EQ(MetaKit::Json::Parse<Modifier>(R"({"operator":"Multiply"})").Op, Operator::Multiply);
    EXPECT_EQ(MetaKit::Json::Parse<Modifier>(R"({"operator":2})").Op, Operator::Set);
    EXPECT_THROW(MetaKit::Json::Parse<Modifier>(R"({"operator":"Divide"})"), MetaKit::JsonException);
}

TEST(BackendJsonTest, NumbersAreCheckedForKindAndRangeAndFloatsWriteShortest) {
    // A whole number spelled 5.0 may fill an integer, and a double of 2 is written back as 2.0.
    // The ratio is a float: widened to double it would print as 0.10000000149, so it needs its own
    // precision.
    const Numbers numbers =
        MetaKit::Json::Parse<Numbers>(R"({"small":-5,"byte":5.0,"ratio":0.1,"precise":2,"on":true})");
    EXPECT_EQ(numbers.Small, -5);
    EXPECT_EQ(numbers.Byte, 5);
    EXPECT_TRUE(numbers.On);
    EXPECT_EQ(MetaKit::Json::Write(numbers), R"({"small":-5,"byte":5,"ratio":0.1,"precise":2.0,"on":true})");

    // 2147483648 is one past the largest int32_t. The others leave the range of an unsigned byte,
    // lose a fraction or offer one kind for another: text is not turned into numbers, nor 1 into
    // true.
    const char* refused[] = {R"({"small":2147483648})", R"({"byte":-1})", R"({"small":1.5})",
                             R"({"small":"1"})",        R"({"on":1})",    R"({"ratio":"0.1"})"};
    for (const char* text : refused) {
        EXPECT_THROW(MetaKit::Json::Parse<Numbers>(text), MetaKit::JsonException) << text;
    }
}

TEST(BackendJsonTest, AFailureNamesWhereItHappened) {
    try {
        // Array positions in the path count from 0: the empty first modifier reads without error,
        // and the second, index 1, fails.
        MetaKit::Json::Parse<Request>(R"({"modifiers":[{},{"value":"ten"}]})");
        FAIL() << "expected a JsonException";
    } catch (const MetaKit::JsonException& error) {
        EXPECT_EQ(error.Path(), "modifiers[1].value");
        EXPECT_STREQ(error.what(), "modifiers[1].value: expected a whole number, found text");
    }
    EXPECT_THROW(MetaKit::Json::Parse<Request>("{\"modifiers\":"), MetaKit::JsonException);
}

// One input for each case: 100000 nested arrays, a number beyond the range of double, and an
// unbroken token of 10001 characters.
TEST(BackendJsonTest, DeepNestingHugeNumbersAndLongTokensAreRefusedShortly) {
    // ParseAny walks what it reads recursively: nesting past the limit is refused at the parse.
    const std::string cases[] = {std::string(100000, '[') + std::string(100000, ']'), "[1e999]",
                                 "[" + std::string(10000, '7') + "x]"};
    for (const std::string& text : cases) {
        try {
            MetaKit::Json::ParseAny(text);
            ADD_FAILURE() << "accepted " << text.substr(0, 20);
        } catch (const MetaKit::JsonException& error) {
            // Finding the text at position 0 is a starts-with test. The bound below keeps a
            // message from quoting the whole input.
            EXPECT_EQ(std::string(error.what()).rfind("the text is not valid JSON", 0), 0u) << error.what();
            EXPECT_LT(std::string(error.what()).size(), 300u) << error.what();
        }
    }
}

TEST(BackendJsonTest, LooseObjectsReadWholeNumbersAsInt32AndWriteBack) {
    const Engine::Dictionary<std::string, std::any> data =
        MetaKit::Json::ParseObject(R"({"SaveDate":1767225600,"Big":5000000000,"Ratio":0.5,"Name":"x",)"
                                   R"("On":true,"List":[1,"a"],"None":null})");

    // any_cast needs the exact type, so these lines fix the chosen type as well as the value:
    // 1767225600 is below 2147483647 and becomes an int32_t, 5000000000 is above it and becomes an
    // int64_t.
    EXPECT_EQ(std::any_cast<int32_t>(data.At("SaveDate")), 1767225600);
    EXPECT_EQ(std::any_cast<int64_t>(data.At("Big")), 5000000000);
    EXPECT_EQ(std::any_cast<double>(data.At("Ratio")), 0.5);
    EXPECT_EQ(std::any_cast<std::string>(data.At("Name")), "x");
    EXPECT_FALSE(data.At("None").has_value());
    EXPECT_EQ(data.begin()->first, "SaveDate");

    Engine::Dictionary<std::string, std::any> copy = data;
    // Assigning to an existing key keeps its place, so SaveDate is still written first; an int64_t
    // is written the same way as the int32_t it replaces.
    copy["SaveDate"] = int64_t{1767225601};
    const std::string expected = R"({"SaveDate":1767225601,"Big":5000000000,"Ratio":0.5,"Name":"x",)"
                                 R"("On":true,"List":[1,"a"],"None":null})";
    EXPECT_EQ(MetaKit::Json::Write(copy), expected);
    EXPECT_THROW(MetaKit::Json::ParseObject("[1]"), MetaKit::JsonException);
}

TEST(BackendJsonTest, ValuesOfUnknownTypesAreRefusedWhenWritten) {
    Engine::Dictionary<std::string, std::any> data;
    // std::any accepts the pair here, so the mismatch comes up at writing, as an ArgumentException
    // and not the JsonException used for bad text.
    data["point"] = std::pair<int, int>(1, 2);

    EXPECT_THROW(MetaKit::Json::Write(data), Engine::ArgumentException);
}

}  // namespace JsonTests
