// The client's JSON reader and writer: values, failures with their
// snippet, word tokens, the writer's character rules and the nesting bound.
#include "Game/Analytics/Client/AnalyticsJson.h"
#include "Game/Analytics/Client/AnalyticsSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace Game
{
namespace
{
// Feeds short literal texts to the JSON reader, the writer and the settings loader, and compares
// the results with hand-worked values. Parse returns its value but leaves the success flag, error
// index and snippet in static state, which the next Parse replaces, so each check of them has to
// come before another Parse. A failed Parse returns a Null value, just as a valid null would, and
// only the flag tells the two apart. The writer and the settings loader report failure through
// their own results instead: a missing value, or a null pointer with a message.
TEST(AnalyticsJson, ArrayOfMixedValues)
{
    const AnalyticsValue value = AnalyticsJson::Parse("[1, \"a\", true, null]");
    ASSERT_TRUE(AnalyticsJson::get_LastParseSucceeded());
    ASSERT_EQ(value.kind, AnalyticsValue::Kind::List);
    ASSERT_EQ(value.list->size(), 4u);
    // The reader has one number kind: even the integer 1 arrives as a Double.
    EXPECT_EQ((*value.list)[0].kind, AnalyticsValue::Kind::Double);
    EXPECT_EQ((*value.list)[0].number, 1.0);
    EXPECT_EQ((*value.list)[1].text, "a");
    EXPECT_EQ((*value.list)[2].kind, AnalyticsValue::Kind::Bool);
    EXPECT_TRUE((*value.list)[2].boolean);
    EXPECT_EQ((*value.list)[3].kind, AnalyticsValue::Kind::Null);
}

TEST(AnalyticsJson, ObjectsKeepOrderEscapesAndNumbers)
{
    // The first value of b, -2.5e1, only has to be read without an error; the later table under
    // the same key takes its place, so two entries remain from three pairs.
    const AnalyticsValue value =
        AnalyticsJson::Parse("{\"b\": -2.5e1, \"a\": \"x\\n\\\"y\\u00e9\", \"b\": {\"c\": []}}");
    ASSERT_TRUE(AnalyticsJson::get_LastParseSucceeded());
    ASSERT_EQ(value.kind, AnalyticsValue::Kind::Table);
    const auto& entries = value.table->Entries();
    ASSERT_EQ(entries.size(), 2u);
    // A repeated key replaces the value in the first key's place.
    EXPECT_EQ(entries[0].first, "b");
    EXPECT_EQ(entries[0].second.kind, AnalyticsValue::Kind::Table);
    // The line break and the quote are decoded, but the u00e9 escape stays in the text as its six
    // typed characters.
    EXPECT_EQ(entries[1].second.text, "x\n\"y\\u00e9");
}

TEST(AnalyticsJson, FailureIndexAndSnippet)
{
    // The last key has its colon but no value: the reader stops at the brace.
    const std::string text = "{\"alpha\":1,\"beta\":}";
    EXPECT_TRUE(AnalyticsJson::Parse(text).IsNull());
    EXPECT_FALSE(AnalyticsJson::get_LastParseSucceeded());
    const int index = AnalyticsJson::get_LastErrorIndex();
    // The closing brace is character 18 counted from 0, and the snippet starts at 18 - 5 = 13, the
    // e of beta.
    EXPECT_EQ(index, 18);
    // Five characters before the index, up to fifteen after (cut at the end).
    EXPECT_EQ(AnalyticsJson::GetLastErrorSnippet(), "eta\":}");

    // The question mark is at index 10. The full window is 5 characters before it, itself and 15
    // after, which gives the 21 characters from index 5.
    const std::string longer = "[1, 2, 3, ?, 4, 5, 6, 7, 8, 9, 10, 11]";
    AnalyticsJson::Parse(longer);
    EXPECT_EQ(AnalyticsJson::get_LastErrorIndex(), 10);
    EXPECT_EQ(AnalyticsJson::GetLastErrorSnippet(), longer.substr(5, 21));

    AnalyticsJson::Parse("[]");
    EXPECT_EQ(AnalyticsJson::GetLastErrorSnippet(), "");
}

TEST(AnalyticsJson, CutOffAndMalformedTextsFail)
{
    // These cover lists and objects cut off before their end, a missing colon, a minus without
    // digits, a letter after a number, a key that is not a string, an open string and a half word.
    for (const char* text : {"[1, 2", "{\"a\": 1", "{\"a\" 1}", "[-]", "[1x]", "{1: 2}", "\"open", "fals", ""})
    {
        SCOPED_TRACE(text);
        EXPECT_TRUE(AnalyticsJson::Parse(text).IsNull());
        EXPECT_FALSE(AnalyticsJson::get_LastParseSucceeded());
    }
    // The cast gives the null a pointer type, so the overload for C strings is the one called.
    EXPECT_TRUE(AnalyticsJson::Parse(static_cast<const char*>(nullptr)).IsNull());
}

TEST(AnalyticsJson, WordTokensNeedTheWholeWord)
{
    EXPECT_EQ(AnalyticsJson::PeekToken("fals"), AnalyticsJson::kTokenNone);
    EXPECT_EQ(AnalyticsJson::PeekToken("false"), AnalyticsJson::kTokenFalse);
    // Blanks before the word are skipped before it is compared.
    EXPECT_EQ(AnalyticsJson::PeekToken("  true"), AnalyticsJson::kTokenTrue);
    EXPECT_EQ(AnalyticsJson::PeekToken("nul"), AnalyticsJson::kTokenNone);
    EXPECT_EQ(AnalyticsJson::PeekToken("null"), AnalyticsJson::kTokenNull);
}

TEST(AnalyticsJson, DeepNestingFailsAtTheBoundInsteadOfOverflowing)
{
    // Brackets are numbered from 0, so the one at index kMaxNestingDepth is the first that would
    // open one level too many, and the error index points at it.
    const int deep = 100000;
    const std::string text = std::string(deep, '[') + std::string(deep, ']');
    EXPECT_TRUE(AnalyticsJson::Parse(text).IsNull());
    EXPECT_FALSE(AnalyticsJson::get_LastParseSucceeded());
    EXPECT_EQ(AnalyticsJson::get_LastErrorIndex(), AnalyticsJson::kMaxNestingDepth);

    // Exactly kMaxNestingDepth levels still pass; the bound itself is allowed.
    const int allowed = AnalyticsJson::kMaxNestingDepth;
    AnalyticsJson::Parse(std::string(allowed, '[') + std::string(allowed, ']'));
    EXPECT_TRUE(AnalyticsJson::get_LastParseSucceeded());
}

TEST(AnalyticsJson, WriterCharacterRulesAndUnsupportedValues)
{
    // The two bytes of the accented letter are dropped without a replacement, while the tab, quote
    // and backslash are written as escapes.
    EXPECT_EQ(AnalyticsJson::Serialize(AnalyticsValue::Text("caf\xC3\xA9\t\"\\")), "\"caf\\t\\\"\\\\\"");
    EXPECT_EQ(AnalyticsJson::Serialize(AnalyticsValue::Char('M')), "\"M\"");

    auto table = MakeAnalyticsTable();
    table->Set("f", AnalyticsValue::Float(1.5f));
    auto list = std::make_shared<AnalyticsList>();
    list->push_back(AnalyticsValue::Bool(false));
    list->push_back(AnalyticsValue::Float(1e10f));
    table->Set("l", AnalyticsValue::List(list));
    EXPECT_EQ(AnalyticsJson::Serialize(AnalyticsValue::Table(table)), "{\"f\":1.5,\"l\":[false,1E+10]}");

    // Numbers that are not floats, and nulls, make the whole write fail.
    table->Set("d", AnalyticsValue::Double(2.0));
    // The same table was written successfully just before, so the added Double alone causes the
    // failure.
    EXPECT_FALSE(AnalyticsJson::Serialize(AnalyticsValue::Table(table)).has_value());
    EXPECT_FALSE(AnalyticsJson::Serialize(AnalyticsValue::Null()).has_value());
}

TEST(AnalyticsSettingsText, ReadsTheBannerSwitchesKeepsTheirDefaultsAndRefusesValuesOfTheWrongKind)
{
    std::string error;
    const auto defaults = AnalyticsSettings::FromText("{}", error);
    ASSERT_NE(defaults, nullptr) << error;
    EXPECT_TRUE(defaults->bannersEnabled && defaults->bannerArmByCall && defaults->bannerOnStart);
    EXPECT_FALSE(defaults->bannerArmByPlayTime || defaults->bannerArmByLaunches || defaults->bannerOnArm);
    EXPECT_EQ(defaults->bannerPlayTimeSeconds, 300);
    EXPECT_EQ(defaults->bannerLaunchThreshold, 1);
    EXPECT_EQ(defaults->bannerSeconds, 10.0f);

    // Position 12 is written as an integer and 34.5 as a fraction; both are accepted where floats
    // are stored.
    const auto read = AnalyticsSettings::FromText(
        R"({"bannersEnabled": false, "bannerLayout": -1, "bannerPosition": [12, 34.5], "bannerSeconds": 2.5,
            "bannerEventTriggers": [{"eventClass": 1, "eventId": "shop:open"}, {"eventClass": 0, "eventId": "run:won"}]})",
        error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_FALSE(read->bannersEnabled);
    EXPECT_EQ(read->bannerLayout, -1);
    EXPECT_EQ(read->bannerPosition[0], 12.0f);
    EXPECT_EQ(read->bannerPosition[1], 34.5f);
    EXPECT_EQ(read->bannerSeconds, 2.5f);
    ASSERT_EQ(read->bannerEventTriggers.size(), 2u);
    EXPECT_EQ(read->bannerEventTriggers[0].eventClass, 1);
    EXPECT_EQ(read->bannerEventTriggers[1].eventId, "run:won");

    struct Case
    {
        const char* text;
        const char* key;
    };
    // Each text breaks one rule: a fraction for an integer, a string for a number, a negative
    // duration, a position with one coordinate, a trigger without its class, an object instead of
    // a list, a number for a switch. For a bad trigger the message has to name the outer key.
    const Case refused[] = {
        {R"({"bannerLaunchThreshold": 1.5})", "bannerLaunchThreshold"},
        {R"({"bannerType": "1"})", "bannerType"},
        {R"({"bannerSeconds": -1})", "bannerSeconds"},
        {R"({"bannerPosition": [1]})", "bannerPosition"},
        {R"({"bannerEventTriggers": [{"eventId": "x"}]})", "bannerEventTriggers"},
        {R"({"bannerEventTriggers": {"eventClass": 0, "eventId": "x"}})", "bannerEventTriggers"},
        {R"({"bannerOnArm": 1})", "bannerOnArm"},
    };
    for (const Case& c : refused)
    {
        // Cleared for each case, so that a key left over from an earlier message cannot satisfy
        // the search below.
        error.clear();
        EXPECT_EQ(AnalyticsSettings::FromText(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.key), std::string::npos) << c.text << ": " << error;
    }
}
} // namespace
} // namespace Game
