/*
 * Exercises a save document through its public calls: typed values set and read by key, counts
 * held to a range, and the JSON text the content is turned into and read back from. Where a hidden
 * write would matter, a test fills a document, sets its announcement counter back to zero, makes
 * the calls under test and then checks the counter along with the result. Warnings are checked
 * through a log capture that has to be alive before the call that logs. The typed getters and the
 * JSON value kinds run as parameterized suites, one table row per case, and the row's name becomes
 * part of the test's name.
 */
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace SaveTests {
namespace {

using QuorVella::SavedData;
using QuorVella::SaveDictionary;
using QuorVella::SaveValue;

// A document that counts its change announcements.
struct CountedDocument {
    CountedDocument() {
        // The handler captures this, so a CountedDocument has to stay at the address it was built
        // at; the tests hold it as a local and pass only references.
        document.OnDataChanged.Subscribe([this] { ++changes; });
    }
    SavedData document;
    int       changes = 0;
};

TEST(SavedDataTest, SetDataAddsOrReplacesInPlaceAndAnnouncesEveryCallEvenForTheSameValue) {
    CountedDocument counted;
    SavedData&      document = counted.document;
    document.SetData("b", 1);
    document.SetData("a", std::string("x"));
    document.SetData("b", 2);
    document.SetData("b", 2);

    // The last SetData stores the 2 that is already there and still counts, which makes four.
    EXPECT_EQ(counted.changes, 4);
    // Replacing "b" keeps its first position; removing and appending it would give "a", "b".
    EXPECT_EQ(document.Data().Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(document.Data().At("b"), SaveValue(2));
}

TEST(SavedDataTest, GetDataGivesTheValueOrNoneAndNeverWrites) {
    CountedDocument counted;
    counted.document.SetData("Level", 3);
    // Drops the announcement made by the setup, so the zero checked at the end speaks for GetData
    // alone.
    counted.changes = 0;

    // Starts out filled with a value that no lookup gives, so a hit has to overwrite it and the
    // later miss has to clear it, not leave the 3 behind.
    std::optional<SaveValue> value = SaveValue(99);
    EXPECT_TRUE(counted.document.GetData("Level", value));
    EXPECT_EQ(value, SaveValue(3));
    EXPECT_FALSE(counted.document.GetData("level", value));  // keys are case-sensitive
    EXPECT_FALSE(value.has_value());
    EXPECT_EQ(counted.changes, 0);
    EXPECT_EQ(counted.document.Data().Count(), 1);
}

// Counters saved by other builds may be 32- or 64-bit or a number; anything else reads as none,
// and nothing is written.
TEST(SavedDataTest, FindWholeNumberReadsEveryKindOfNumberAndWritesNothing) {
    CountedDocument counted;
    counted.document.SetData("Small", 3);
    // Past 2147483647, so it can only be held as a 64-bit integer.
    counted.document.SetData("Large", int64_t{5000000000});
    counted.document.SetData("Real", 7.9);
    counted.document.SetData("Text", std::string("4"));
    counted.changes = 0;

    EXPECT_EQ(counted.document.FindWholeNumber("Small"), 3);
    EXPECT_EQ(counted.document.FindWholeNumber("Large"), 5000000000);
    // The fraction is cut off, not rounded: 7.9 gives 7, not 8.
    EXPECT_EQ(counted.document.FindWholeNumber("Real"), 7);
    // Text made of digits is still text and is not parsed.
    EXPECT_EQ(counted.document.FindWholeNumber("Text"), std::nullopt);
    EXPECT_EQ(counted.document.FindWholeNumber("Missing"), std::nullopt);
    EXPECT_EQ(counted.changes, 0);
    EXPECT_EQ(counted.document.Data().Count(), 4);
}

// A number past 64 bits (a hand-edited 1e300) is held to the 64-bit ends, not cast out of range.
TEST(SavedDataTest, FindWholeNumberHoldsANumberPast64BitsToTheNearestEnd) {
    SavedData document;
    document.SetData("Huge", 1e300);
    document.SetData("Tiny", -1e300);
    document.SetData("NotANumber", std::numeric_limits<double>::quiet_NaN());
    // Casting a double that is out of range to an integer is undefined in C++, so the limit has to
    // be applied before the cast.
    EXPECT_EQ(document.FindWholeNumber("Huge"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(document.FindWholeNumber("Tiny"), std::numeric_limits<int64_t>::min());
    // NaN compares false with both ends, so comparing with the limits alone would not catch it. It
    // reads as 0, which is a value and not none.
    EXPECT_EQ(document.FindWholeNumber("NotANumber"), 0);
}

// A count read back from a damaged or edited save: held to its range (and written back so), or
// the default for a value that is no number, with a warning naming the key; a count in range is
// taken as it stands and announces nothing.
TEST(SavedDataTest, GetCountHoldsASavedCountToItsRangeWithAWarningNamingTheKey) {
    // One saved value and what GetCount makes of it, with a default of 3 and a range of 0 to 100
    // in every row.
    struct Case {
        std::optional<SaveValue> stored;   // none: the key is missing
        int32_t                  read;     // what the count reads as
        std::optional<SaveValue> after;    // what the document then holds
        const char*              warning;  // empty: none
    };
    // The 64-bit 9 is in range but is stored again as a 32-bit 9, so it announces a change without
    // a warning, as 12.75 does when cut to 12. 1e300 is first held to the 64-bit end, which is why
    // its warning shows 9223372036854775807. Text and bool give the default but stay in the
    // document as they were.
    const std::vector<Case> cases = {
        {SaveValue(7), 7, SaveValue(7), ""},
        {std::nullopt, 3, SaveValue(3), ""},
        {SaveValue(int64_t{9}), 9, SaveValue(9), ""},
        {SaveValue(-5), 0, SaveValue(0), "The saved \"Count\" of -5 is outside 0 to 100; 0 is used."},
        {SaveValue(int64_t{5000000000}), 100, SaveValue(100), "\"Count\" of 5000000000 is outside 0 to 100"},
        {SaveValue(1e300), 100, SaveValue(100), "\"Count\" of 9223372036854775807 is outside 0 to 100"},
        {SaveValue(12.75), 12, SaveValue(12), ""},
        {SaveValue(std::string("x")), 3, SaveValue(std::string("x")),
         "The saved \"Count\" is text, not a count; the default 3 is used."},
        {SaveValue(true), 3, SaveValue(true), "The saved \"Count\" is a bool, not a count"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a warning from an earlier row can't satisfy or spoil this
        // one.
        const Engine::LogCapture log;
        CountedDocument          counted;
        if (c.stored) {
            counted.document.SetData("Count", *c.stored);
        }
        counted.changes = 0;
        // Taken before GetCount runs, since that call may rewrite the value and the label should
        // show the input.
        const std::string label = c.stored ? SavedData::ToJson(counted.document.Data()) : "missing";
        EXPECT_EQ(counted.document.GetCount("Count", 3, 0, 100), c.read) << label;
        // Find is asked first so that At is only called for a key that is there.
        EXPECT_EQ(counted.document.Data().Find("Count") ? std::optional(counted.document.Data().At("Count"))
                                                        : std::nullopt,
                  c.after)
            << label;
        if (*c.warning != '\0') {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning)) << label;
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u) << label;
        }
        // The comparison covers the kind as well as the number: a 64-bit 9 that becomes a 32-bit 9
        // counts as one change, kept text as none, and a missing key that gains the default as
        // one.
        EXPECT_EQ(counted.changes, c.stored == c.after ? 0 : 1) << label;
    }
}

TEST(SavedDataTest, FindCountHoldsTheSavedCountToItsRangeAndWritesNothing) {
    const Engine::LogCapture log;
    CountedDocument          counted;
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would not
    // have the type int.
    counted.document.SetData("Stars", -2147483647 - 1);
    // The 1 is widened before the shift, as moving a 32-bit int by 40 places is undefined; the
    // result is 1099511627776.
    counted.document.SetData("Level", int64_t{1} << 40);
    counted.document.SetData("Name", std::string("x"));
    counted.document.SetData("Day", 4);
    counted.changes = 0;
    EXPECT_EQ(counted.document.FindCount("Stars", 0, SavedData::CounterLimit), 0);
    // The limit is 2147483646, one below the largest 32-bit integer, so a count held to it can
    // still go up by one without overflowing.
    EXPECT_EQ(counted.document.FindCount("Level", 0, SavedData::CounterLimit), SavedData::CounterLimit);
    EXPECT_EQ(counted.document.FindCount("Name", 0, 10), std::nullopt);
    EXPECT_EQ(counted.document.FindCount("Day", 0, 10), 4);
    EXPECT_EQ(counted.document.FindCount("Missing", 0, 10), std::nullopt);
    EXPECT_EQ(counted.changes, 0);
    // Unlike GetCount, the held value is only returned; the document still has the number that was
    // out of range.
    EXPECT_EQ(counted.document.Data().At("Stars"), SaveValue(-2147483647 - 1));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "The saved \"Stars\" of -2147483648 is outside 0 to 2147483646; 0 is used."));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "\"Level\" of 1099511627776 is outside 0 to 2147483646"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "The saved \"Name\" is text, not a count; it reads as missing."));
    // One each for "Stars", "Level" and "Name"; a count in range and a missing key log nothing.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 3u);
}

TEST(SavedDataTest, LoadDataTakesTheNewContentWholeWithoutAnnouncingIt) {
    CountedDocument counted;
    counted.document.SetData("old", 1);
    counted.changes = 0;

    SaveDictionary next;
    next.Set("new", std::string("yes"));
    counted.document.LoadData(std::move(next));

    EXPECT_EQ(counted.changes, 0);
    // The content is replaced, not merged key by key.
    EXPECT_FALSE(counted.document.Data().ContainsKey("old"));
    EXPECT_EQ(counted.document.Data().At("new"), SaveValue(std::string("yes")));
}

// One typed getter, read through a small adapter so every kind runs the same checks.
struct GetterCase {
    // Used as the test name's suffix, so it has to be unique in the suite and made of letters and
    // digits.
    const char*                                            name;
    // Has to hold the kind that the row's adapter unpacks, and has to differ from the stored
    // value, or the test could not tell a read from a fallback.
    SaveValue                                              defaultValue;
    SaveValue                                              stored;     // a value of the getter's own kind
    SaveValue                                              wrongKind;  // a value it refuses
    std::function<SaveValue(SavedData&, const SaveValue&)> get;
};

class SavedDataGetterTest : public ::testing::TestWithParam<GetterCase> {};

TEST_P(SavedDataGetterTest, AMissingKeyIsWrittenWithTheDefaultAndAStoredOneIsReadAsItIs) {
    const GetterCase& c = GetParam();
    CountedDocument   counted;

    // The document is still empty here, so this call takes the path for a missing key.
    EXPECT_EQ(c.get(counted.document, c.defaultValue), c.defaultValue);
    EXPECT_EQ(counted.changes, 1) << "the default is written through SetData";
    EXPECT_EQ(counted.document.Data().At("key"), c.defaultValue);

    counted.document.SetData("key", c.stored);
    counted.changes = 0;
    EXPECT_EQ(c.get(counted.document, c.defaultValue), c.stored);
    EXPECT_EQ(counted.changes, 0) << "reading a stored key writes nothing";
}

TEST_P(SavedDataGetterTest, AStoredValueOfAnotherKindThrowsAndIsKept) {
    const GetterCase& c = GetParam();
    SavedData         document;
    document.SetData("key", c.wrongKind);
    // The default is of the right kind, so the adapter unpacks it without trouble and the
    // exception comes from the getter.
    EXPECT_THROW(c.get(document, c.defaultValue), Engine::InvalidOperationException);
    // A refused value must not be overwritten by the default.
    EXPECT_EQ(document.Data().At("key"), c.wrongKind);
}

// The refused values mark where conversion stops: 5000000000 is not cut down to 32 bits, 1.5 is
// not cut to a whole number, and bools and numbers do not stand in for each other. The String row
// stores an empty string to show that it counts as a value and not as a missing key.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SavedDataGetterTest,
    ::testing::Values(GetterCase{"Int", SaveValue(0), SaveValue(42), SaveValue(std::string("42")),
                                 [](SavedData& d, const SaveValue& v) {
                                     return SaveValue(d.GetInt("key", std::get<int32_t>(v)));
                                 }},
                      GetterCase{"IntOfTooWideNumber", SaveValue(-1), SaveValue(7),
                                 SaveValue(int64_t{5'000'000'000}),
                                 [](SavedData& d, const SaveValue& v) {
                                     return SaveValue(d.GetInt("key", std::get<int32_t>(v)));
                                 }},
                      GetterCase{"Long", SaveValue(int64_t{-1}), SaveValue(int64_t{5'000'000'000}),
                                 SaveValue(1.5),
                                 [](SavedData& d, const SaveValue& v) {
                                     return SaveValue(d.GetLong("key", std::get<int64_t>(v)));
                                 }},
                      GetterCase{"Double", SaveValue(0.25), SaveValue(2.5), SaveValue(true),
                                 [](SavedData& d, const SaveValue& v) {
                                     return SaveValue(d.GetDouble("key", std::get<double>(v)));
                                 }},
                      GetterCase{"Bool", SaveValue(false), SaveValue(true), SaveValue(1),
                                 [](SavedData& d, const SaveValue& v) {
                                     return SaveValue(d.GetBool("key", std::get<bool>(v)));
                                 }},
                      GetterCase{"String", SaveValue(std::string("default_character")),
                                 SaveValue(std::string("")), SaveValue(3),
                                 [](SavedData& d, const SaveValue& v) {
                                     return SaveValue(d.GetString("key", std::get<std::string>(v)));
                                 }}),
    [](const ::testing::TestParamInfo<GetterCase>& info) { return std::string(info.param.name); });

TEST(SavedDataTest, WiderGettersReadNarrowerNumbers) {
    SavedData document;
    document.SetData("small", 5);
    document.SetData("wide", int64_t{12});
    // GetInt goes by whether the number fits, not by its stored width: a 64-bit 12 is read, while
    // the 5000000000 in the table above is refused.
    EXPECT_EQ(document.GetInt("wide", 0), 12);
    EXPECT_EQ(document.GetLong("small", 0), 5);
    EXPECT_EQ(document.GetDouble("small", 0.0), 5.0);
    EXPECT_EQ(document.GetDouble("wide", 0.0), 12.0);
}

TEST(SavedDataJsonTest, EveryKindRoundTripsInOrder) {
    SaveDictionary data;
    data.Set("SaveDate", int64_t{1767225600});
    data.Set("Wide", int64_t{-5'000'000'000});
    data.Set("Level", -3);
    data.Set("Ratio", 0.5);
    // Has to be written as 2.0, since a bare 2 would come back as an integer.
    data.Set("Whole", 2.0);
    data.Set("Flag", true);
    // Text that happens to be JSON has to be escaped and come back as text, not as a list.
    data.Set("List", std::string(R"(["a","b"])"));

    const std::string text = SavedData::ToJson(data);
    EXPECT_EQ(text, R"({"SaveDate":1767225600,"Wide":-5000000000,"Level":-3,"Ratio":0.5,"Whole":2.0,)"
                    R"("Flag":true,"List":"[\"a\",\"b\"]"})");
    const SaveDictionary back = SavedData::FromJson(text);
    EXPECT_EQ(back.Keys(), data.Keys());
    // A stamp that fits comes back as a 32-bit integer, which is how the reader gives whole numbers.
    EXPECT_EQ(back.At("SaveDate"), SaveValue(int32_t{1767225600}));
    // "SaveDate" is left out because its kind changes from 64 to 32 bits on the way.
    for (const char* key : {"Wide", "Level", "Ratio", "Whole", "Flag", "List"}) {
        EXPECT_EQ(back.At(key), data.At(key)) << key;
    }
}

struct ReadCase {
    const char* name;
    const char* json;
    SaveValue   expected;
};

class SavedDataReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SavedDataReadTest, ReadsTheValueAsItsKind) {
    const SaveDictionary data = SavedData::FromJson(GetParam().json);
    // Stops the test here when the key is missing, before At is called for it.
    ASSERT_TRUE(data.ContainsKey("v"));
    EXPECT_EQ(data.At("v"), GetParam().expected);
}

// The integer rows sit on each side of the 32-bit ends: 2147483647 stays 32-bit and 2147483648
// becomes 64-bit. A whole number past 64 signed bits becomes a double, and so does 1e3, whole as
// it is. The escaped letter turns into its two UTF-8 bytes, and a nested list or object is kept as
// compact JSON text, without the spaces of the source.
INSTANTIATE_TEST_SUITE_P(
    Values, SavedDataReadTest,
    ::testing::Values(ReadCase{"Int32Top", R"({"v": 2147483647})", SaveValue(int32_t{2147483647})},
                      ReadCase{"Int32Bottom", R"({"v": -2147483648})", SaveValue(int32_t{-2147483647 - 1})},
                      ReadCase{"PastInt32", R"({"v": 2147483648})", SaveValue(int64_t{2147483648})},
                      ReadCase{"BelowInt32", R"({"v": -2147483649})", SaveValue(int64_t{-2147483649})},
                      ReadCase{"PastInt64", R"({"v": 18446744073709551615})",
                               SaveValue(18446744073709551615.0)},
                      ReadCase{"Fraction", R"({"v": 12.5})", SaveValue(12.5)},
                      ReadCase{"Exponent", R"({"v": 1e3})", SaveValue(1000.0)},
                      ReadCase{"Text", R"({"v": "ab\u00e9"})", SaveValue(std::string("ab\xc3\xa9"))},
                      ReadCase{"ListAsText", R"({"v": [1, "x"]})", SaveValue(std::string(R"([1,"x"])"))},
                      ReadCase{"ObjectAsText", R"({"v": {"k": 1}})", SaveValue(std::string(R"({"k":1})"))}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(SavedDataJsonTest, ANullIsLeftOutWithAWarning) {
    Engine::LogCapture   log;
    const SaveDictionary data = SavedData::FromJson(R"({"a": 1, "gone": null, "b": 2})");
    // Only the null entry is lost; its neighbours keep their values' places in the order.
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "'gone'"));
}

TEST(SavedDataJsonTest, ANonFiniteNumberIsWrittenAsNullAndSoDroppedWhenRead) {
    SaveDictionary data;
    data.Set("bad", std::numeric_limits<double>::infinity());
    data.Set("good", 1);
    Engine::LogCapture log;
    // JSON has no notation for infinity, so the key survives writing as a null and is lost on
    // reading.
    EXPECT_EQ(SavedData::FromJson(SavedData::ToJson(data)).Keys(), (std::vector<std::string>{"good"}));
}

TEST(SavedDataJsonTest, TextThatIsNoJsonObjectIsRefused) {
    // The list, the number and the quoted text are valid JSON but not objects; the others do not
    // parse at all.
    for (const char* text : {"", "[]", "5", "\"text\"", "{\"a\": 1", "not json"}) {
        EXPECT_THROW(SavedData::FromJson(text), Engine::FormatException) << text;
    }
    // A value nested past the parser's limit (its JSON text could not be written back without
    // overflowing the stack) and a number beyond a double are refused the same way.
    const std::string deep = "{\"a\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
    for (const std::string& text : {deep, std::string("{\"a\": 1e999}")}) {
        // Only the start is shown on failure, as the nested text runs to more than 120000
        // characters.
        EXPECT_THROW(SavedData::FromJson(text), Engine::FormatException) << text.substr(0, 20);
    }
}

}  // namespace
}  // namespace SaveTests
