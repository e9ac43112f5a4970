// The save store's JSON documents: the node model, the writer's exact text,
// the parser's state table with its lenient cases and its failures, and the
// pair's round trip, including documents nested far deeper than the machine
// stack would allow a recursive walk.

#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::ManagedException;
using Nuvra::Vorpex::New;

// Passes the length along, so a zero byte inside the text does not cut it short.
System::String* S(const std::string& utf8)
{
    return Nuvra::Vorpex::NewString(utf8.c_str(), utf8.size());
}

// Takes UTF-16 units as they are. The lone surrogate in the round-trip test needs this, since it
// has no valid UTF-8 form.
System::String* S16(const std::u16string& units)
{
    return Nuvra::Vorpex::NewStringFromUtf16(units.data(), units.size());
}

// A null string becomes "<missing>", which keeps it apart from an empty one in the expected
// results.
std::string Utf8(const System::String* text)
{
    return text == nullptr ? std::string("<missing>") : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// Compares text unit by unit without a conversion that could alter it. Unlike Utf8, it gives the
// same answer for null and for an empty string.
std::u16string Units(const System::String* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

// Keeps the messages of error entries in logged order. Other log types are left out, so a warning
// does not disturb the counts.
std::vector<std::string> Errors(const Nuvra::LogCapture& log)
{
    std::vector<std::string> errors;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == Nuvra::kLogTypeError)
            errors.push_back(entry.m_Message);
    return errors;
}

// Parses and writes back; a failure answers "fail: <the error line>" after
// checking that exactly one error was logged and a plain System.Exception
// raised.
std::string Reparse(const std::string& text)
{
    // Both captures are declared outside the try block, so the catch block can still read what was
    // logged before the exception.
    Nuvra::ConsoleCapture console;
    Nuvra::LogCapture log;
    try
    {
        // Parse can answer null without raising: an empty text gives "<missing>" here and no
        // error.
        JsonObjectNode* parsed = JsonObjectNode::Parse(S(text));
        EXPECT_TRUE(Errors(log).empty()) << text;
        return parsed == nullptr ? "<missing>" : Utf8(parsed->ToString());
    }
    catch (const ManagedException& raised)
    {
        // The class is compared for identity, so an exception of a derived class fails too.
        EXPECT_EQ(raised.GetException()->GetScriptingClass(), Nuvra::Vorpex::ClassOf<System::Exception>()) << text;
        const std::vector<std::string> errors = Errors(log);
        EXPECT_EQ(errors.size(), 1u) << text;
        // front() on an empty vector is undefined, so a failure that logged nothing answers a bare
        // "fail: ".
        return "fail: " + (errors.empty() ? std::string() : errors.front());
    }
}

// Covers each kind of value, then the empty containers, then nodes built from null references.
// Members come out in the order they were set, with no spaces between them.
TEST(JsonWriter, WritesTheShortestTextOfEachKind)
{
    JsonObjectNode* object = New<JsonObjectNode>();
    object->Set(S("a"), JsonValueNode::FromNumber(1));
    JsonArrayNode* array = New<JsonArrayNode>();
    array->Add(JsonValueNode::FromBool(true));
    array->Add(JsonValueNode::Make(JsonNodeKind::Null));
    array->Add(JsonValueNode::FromText(S("x")));
    object->Set(S("b"), JsonValueNode::FromArray(array));
    EXPECT_EQ(Utf8(object->ToString()), R"({"a":1,"b":[true,null,"x"]})");

    EXPECT_EQ(Utf8(New<JsonObjectNode>()->ToString()), "{}");
    EXPECT_EQ(Utf8(New<JsonArrayNode>()->ToString()), "[]");
    // Null references do not all write alike: a null object or array becomes null, while a null
    // text becomes an empty string. Kind 9, cast from a plain number, is written as null instead
    // of raising.
    JsonObjectNode* holder = New<JsonObjectNode>();
    holder->Set(S("k"), JsonValueNode::FromArray(New<JsonArrayNode>()));
    holder->Set(S("none"), JsonValueNode::FromObject(nullptr));
    holder->Set(S("gone"), JsonValueNode::FromArray(nullptr));
    holder->Set(S("blank"), JsonValueNode::FromText(nullptr));
    holder->Set(S("odd"), JsonValueNode::Make(static_cast<JsonNodeKind>(9)));
    EXPECT_EQ(Utf8(holder->ToString()), R"({"k":[],"none":null,"gone":null,"blank":"","odd":null})");

    // A container node whose reference was cleared raises and writes nothing.
    JsonValueNode* broken = JsonValueNode::FromObject(New<JsonObjectNode>());
    // Differs from the FromObject(nullptr) member above, which is written as null. This node was
    // made around a real object and lost it afterwards, and writing it must raise.
    broken->set_ObjectNode(nullptr);
    holder->Set(S("broken"), broken);
    try
    {
        holder->ToString();
        // Reached only when ToString returns. The try block is used in place of EXPECT_THROW
        // because the exact exception class inside the wrapper is checked as well.
        ADD_FAILURE() << "a cleared object reference was written";
    }
    catch (const ManagedException& raised)
    {
        EXPECT_EQ(raised.GetException()->GetScriptingClass(), Nuvra::Vorpex::ClassOf<System::NullReferenceException>());
    }
}

// Pins where the exponent form begins and how it looks: a capital E, a sign and at least two
// digits. 0.0001 is still plain while 0.00001 becomes 1E-05, and fifteen nines are plain while
// 1e15 becomes 1E+15.
TEST(JsonWriter, NumbersUseFifteenDigitsAndTheStoredExponentForm)
{
    struct Case
    {
        double m_Value;
        const char* m_Text;
    };
    // For the largest double, rounding to 15 digits would give 1.79769313486232E+308, which is
    // above the range of a double. The writer therefore ends in 31, and the parser can read the
    // number back.
    const Case cases[] = {
        {1, "1"},
        {0.5, "0.5"},
        {-3.25, "-3.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e15, "1E+15"},
        {999999999999999.0, "999999999999999"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {-2.5e-300, "-2.5E-300"},
        {1e100, "1E+100"},
        {0, "0"},
        // No JSON form: the parser would refuse the whole document.
        {std::nan(""), "null"},
        {INFINITY, "null"},
        {-INFINITY, "null"},
        // Rounded to 15 digits the largest doubles would read back as too
        // large; they are written just below instead.
        {1.7976931348623157e308, "1.79769313486231E+308"},
        {-1.7976931348623157e308, "-1.79769313486231E+308"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(JsonValueNode::FromNumber(c.m_Value)->ToString()), c.m_Text) << c.m_Value;
}

TEST(JsonWriter, StringsThatWouldBreakTheTextAreEscapedAndEveryOtherIsKept)
{
    struct Case
    {
        std::u16string m_Text;
        std::u16string m_Written;
    };
    // The fifth row holds a real backslash followed by u0041. If that backslash were not escaped,
    // the parser would read the six characters as the letter A.
    const Case cases[] = {
        {u"plain", u"\"plain\""},
        {u"caf\u00e9 \u2603 \U0001F600", u"\"caf\u00e9 \u2603 \U0001F600\""},
        {u"say \"hi\"", u"\"say \\u0022hi\\u0022\""},
        {u"C:\\saves\\", u"\"C:\\u005Csaves\\u005C\""},
        {u"a\\u0041", u"\"a\\u005Cu0041\""},
        {u"tab\tline\n", u"\"tab\\u0009line\\u000A\""},
        {std::u16string(1, u'\0'), u"\"\\u0000\""},
    };
    for (const Case& c : cases)
    {
        // Compared as UTF-16 units, so the zero character and the surrogate pair are checked
        // exactly.
        EXPECT_EQ(Units(JsonValueNode::FromText(S16(c.m_Text))->ToString()), c.m_Written);
        // Keys the same way, and both read back as they were.
        JsonObjectNode* object = New<JsonObjectNode>();
        object->Set(S16(c.m_Text), JsonValueNode::FromText(S16(c.m_Text)));
        // Parses the written object, so one pass covers the escaping of a key and of a value.
        JsonObjectNode* back = JsonObjectNode::Parse(object->ToString());
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->get_Count(), 1);
        EXPECT_EQ(Units(back->GetKeyAt(0)), c.m_Text);
        EXPECT_EQ(Units(back->GetValueAt(0)->get_Text()), c.m_Text);
    }
}

TEST(JsonObject, MembersKeepTheirPlaceAndGettersAnswerByField)
{
    JsonObjectNode* object = New<JsonObjectNode>();
    object->Set(S("a"), JsonValueNode::FromNumber(1));
    object->Set(S("b"), JsonValueNode::FromText(S("two")));
    object->Set(S("c"), JsonValueNode::FromBool(true));
    // Setting a key that exists replaces its value and leaves it in second place, as the text
    // below shows. A new key goes to the end.
    object->Set(S("b"), JsonValueNode::FromNumber(2));
    EXPECT_EQ(Utf8(object->ToString()), R"({"a":1,"b":2,"c":true})");
    object->Set(S("B"), nullptr); // keys are case-sensitive; a missing value is null
    EXPECT_EQ(Utf8(object->ToString()), R"({"a":1,"b":2,"c":true,"B":null})");

    // From here on, a typed getter on a member of another kind answers 0, null or false and logs
    // nothing. Only an absent key counts as an error for these getters.
    Nuvra::LogCapture log;
    object->Set(S("t"), JsonValueNode::FromText(S("x")));
    EXPECT_EQ(object->GetNumber(S("t")), 0.0);
    EXPECT_EQ(object->GetText(S("a")), nullptr);
    EXPECT_FALSE(object->GetBool(S("a")));
    EXPECT_EQ(object->GetArray(S("a")), nullptr);
    EXPECT_TRUE(object->GetBool(S("c")));
    // GetValue and ContainsKey are the quiet ways to ask for a key that may be absent: null or
    // false, with no error and no exception.
    EXPECT_EQ(object->GetValue(S("absent")), nullptr);
    EXPECT_FALSE(object->ContainsKey(S("absent")));
    EXPECT_TRUE(Errors(log).empty());

    // An absent key through a typed getter: one error naming it, then the
    // exception; the text getter has its own wording.
    for (int getter = 0; getter < 2; ++getter)
    {
        // Cleared in each round, so the count of one belongs to this getter alone.
        log.Clear();
        Nuvra::ConsoleCapture console;
        // Both branches are cast to void because the two getters return different types and the
        // conditional operator needs a common one.
        EXPECT_THROW(getter == 0 ? (void)object->GetText(S("score")) : (void)object->GetNumber(S("score")),
                     ManagedException);
        const std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with a start position of 0 can match only at the beginning, so this is a test for
        // the prefix.
        EXPECT_EQ(errors[0].rfind("score is not a member", 0), 0u) << errors[0];
        // The word "text" must appear for GetText and must not appear for GetNumber.
        EXPECT_EQ(errors[0].find("text") != std::string::npos, getter == 0) << errors[0];
    }

    // Removing a member closes the gap and keeps the order of the rest. Removing an absent key
    // changes nothing and does not raise.
    object->Remove(S("b"));
    object->Remove(S("nothing"));
    EXPECT_EQ(Utf8(object->ToString()), R"({"a":1,"c":true,"B":null,"t":"x"})");
    object->Clear();
    EXPECT_EQ(Utf8(object->ToString()), "{}");
}

// Mixes replacing, removing and adding at a size where lookup and order could drift apart. Of 600
// keys 120 are removed, and "late" makes the final count 481.
TEST(JsonObject, LargeObjectsFindReplaceAndRemoveThroughTheirIndex)
{
    JsonObjectNode* object = New<JsonObjectNode>();
    constexpr int kCount = 600;
    for (int i = 0; i < kCount; ++i)
        object->Set(S("key" + std::to_string(i)), JsonValueNode::FromNumber(i));
    for (int i = 0; i < kCount; i += 7)
        object->Set(S("key" + std::to_string(i)), JsonValueNode::FromNumber(-i));
    // Removes the keys whose number leaves 1 when divided by 5. Some had been replaced just
    // before, such as key21, so a replaced member must be removable too.
    for (int i = 1; i < kCount; i += 5)
        object->Remove(S("key" + std::to_string(i)));
    object->Set(S("late"), JsonValueNode::FromNumber(1));
    // Counts the survivors so far, which is also the position the next one must have: key0 is at
    // 0, key1 is gone, so key2 is at 1.
    int members = 0;
    for (int i = 0; i < kCount; ++i)
    {
        const bool removed = i % 5 == 1;
        JsonValueNode* value = object->GetValue(S("key" + std::to_string(i)));
        ASSERT_EQ(value == nullptr, removed) << i;
        if (!removed)
        {
            // A replaced survivor holds its negated number: key14 gives -14, while key2 still
            // gives 2.
            EXPECT_EQ(value->get_Number(), i % 7 == 0 ? -i : i) << i;
            EXPECT_EQ(Utf8(object->GetKeyAt(members)), "key" + std::to_string(i));
            ++members;
        }
    }
    // After the loop members is 480, the position of "late". It was set after the removals and so
    // has to come last.
    EXPECT_EQ(object->get_Count(), members + 1);
    EXPECT_EQ(Utf8(object->GetKeyAt(members)), "late");
}

TEST(JsonArray, ElementsCopiesAndSharing)
{
    JsonArrayNode* left = New<JsonArrayNode>();
    left->Add(JsonValueNode::FromText(S("l")));
    JsonArrayNode* right = New<JsonArrayNode>();
    JsonValueNode* shared = JsonValueNode::FromText(S("r"));
    right->Add(shared);
    // The same node is added twice on purpose, so one later change has to show in both places.
    right->Add(shared);
    // The sum treats its two sides differently. The left elements are copied, so changing "l"
    // afterwards does not reach the sum. The right elements are shared, so both entries of the
    // changed node show the new text.
    JsonArrayNode* sum = JsonArrayNode::op_Addition(left, right);
    shared->set_Text(S("changed"));
    left->get_Item(0)->set_Text(S("left changed"));
    EXPECT_EQ(Utf8(sum->ToString()), R"(["l","changed","changed"])");
    EXPECT_EQ(sum->get_Item(1), shared);
    // Neither adding a null array nor copying one is taken as empty: both raise.
    EXPECT_THROW(JsonArrayNode::op_Addition(left, nullptr), ManagedException);
    EXPECT_THROW(JsonArrayNode::Copy(nullptr), ManagedException);

    Nuvra::LogCapture log;
    Nuvra::ConsoleCapture console;
    // The nearest positions outside the valid range of 0 to 2, one on each side. The error must
    // name both the position and the length.
    for (int position : {-1, 3})
    {
        log.Clear();
        EXPECT_THROW(sum->Remove(position), ManagedException);
        const std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::to_string(position)), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("length 3"), std::string::npos) << errors[0];
    }
    // The refused removals must leave the array as it was.
    EXPECT_EQ(sum->get_Length(), 3);
    try
    {
        sum->get_Item(3);
        ADD_FAILURE() << "read past the array";
    }
    catch (const ManagedException& raised)
    {
        // Reading past the end raises its own exception class, which EXPECT_THROW on the wrapper
        // alone would not show.
        EXPECT_EQ(raised.GetException()->GetScriptingClass(), Nuvra::Vorpex::ClassOf<System::ArgumentOutOfRangeException>());
    }
    sum->Remove(0);
    EXPECT_EQ(Utf8(sum->ToString()), R"(["changed","changed"])");

    // A deep copy shares nothing and keeps no parent link.
    JsonObjectNode* source = JsonObjectNode::Parse(S(R"({"a":{"b":[1,{"c":"d"}]},"e":false})"));
    ASSERT_NE(source, nullptr);
    JsonObjectNode* copy = JsonObjectNode::Copy(source);
    // Changes the deepest object of the source. If the copy shared a container anywhere on this
    // path, its text would show 5 in place of "d".
    source->GetObject(S("a"))->GetArray(S("b"))->get_Item(1)->get_ObjectNode()->Set(S("c"), JsonValueNode::FromNumber(5));
    EXPECT_EQ(Utf8(copy->ToString()), R"({"a":{"b":[1,{"c":"d"}]},"e":false})");
    EXPECT_EQ(copy->GetValue(S("a"))->get_Parent(), nullptr);
    // Copying a null object gives an empty one, unlike the array's Copy, which raises on null.
    EXPECT_EQ(Utf8(JsonObjectNode::Copy(nullptr)->ToString()), "{}");
}

// Each text goes through Reparse, so a row that parses must log nothing and a row that fails must
// log exactly one error and raise.
TEST(JsonParser, TextsParseAsTheTableSaysOrFailWithOneError)
{
    struct Case
    {
        const char* m_Text;
        const char* m_Result; // the text written back, or "fail: ..." with the error line
    };
    // Text after the closing brace is ignored, and a trailing comma is accepted. A repeated key
    // keeps its first place with its last value. A number too small for a double becomes 0, while
    // one too large fails. Positions count from 0, and a bad number is reported where it starts:
    // in {"n":1 2} the 1 is at position 5. An unclosed string is reported at its first character,
    // so {"abc names position 2.
    const Case cases[] = {
        {"", "<missing>"},
        {"{}", "{}"},
        {"  {\n  \"a\" : 1 \n}  ", R"({"a":1})"},
        {R"({"a":1}xyz)", R"({"a":1})"},
        {R"({"a":1,})", R"({"a":1})"},
        {R"({"a":[1,2,]})", R"({"a":[1,2]})"},
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"s":"x\"y"})", "{\"s\":\"x\\u005C\\u0022y\"}"},
        {R"({"s":"\u0041\u00e9"})", "{\"s\":\"A\xC3\xA9\"}"},
        {R"({"s":"a\nb"})", "{\"s\":\"a\\u005Cnb\"}"},
        {R"({"s":"\u005Cu0041"})", "{\"s\":\"\\u005Cu0041\"}"},
        {R"({"n":-1.5e3})", R"({"n":-1500})"},
        {R"({"n":007})", R"({"n":7})"},
        {R"({"n":1 })", R"({"n":1})"},
        {R"({"n":1e-400})", R"({"n":0})"},
        {R"({"a":[{"b":[]},{}],"c":{"d":{"e":null}}})", R"({"a":[{"b":[]},{}],"c":{"d":{"e":null}}})"},
        // A closing bracket of the other kind is accepted; the container
        // it closes becomes null.
        {R"({"a":[1}})", R"({"a":null})"},
        {"[1]", "fail: JSON parse error: { expected at position 0"},
        {R"({"a":1)", "fail: JSON parse error: the text ended before the document"},
        {"{\"a\":true  ", "fail: JSON parse error: the text ended before the document"},
        {R"({"n":1 2})", "fail: JSON parse error: no valid number at position 5"},
        {R"({"n":1e999})", "fail: JSON parse error: no valid number at position 5"},
        {R"({"n":-})", "fail: JSON parse error: no valid number at position 5"},
        {R"({"n":1.2.3})", "fail: JSON parse error: no valid number at position 5"},
        {R"({"n":+1})", "fail: JSON parse error: no value starts at position 5"},
        {R"({"n":.5})", "fail: JSON parse error: no value starts at position 5"},
        {R"({"n":Infinity})", "fail: JSON parse error: no value starts at position 5"},
        {R"({"b":tru})", "fail: JSON parse error: true expected at position 5"},
        {R"({"b":fals})", "fail: JSON parse error: false expected at position 5"},
        {R"({"b":nul})", "fail: JSON parse error: null expected at position 5"},
        {R"({"a":]})", "fail: JSON parse error: \"]\" outside an array at position 5"},
        {R"({"a" 1})", "fail: JSON parse error: : expected at position 5"},
        {R"({"a":1;"b":2})", "fail: JSON parse error: no valid number at position 5"},
        {R"({"a":true;})", "fail: JSON parse error: no separator at position 9"},
        {R"({a:1})", "fail: JSON parse error: \" expected at position 1"},
        {R"({"abc)", "fail: JSON parse error: \" expected at position 2"},
        {"{\"s\":\"x\\\"}", "fail: JSON parse error: \" expected at position 6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reparse(c.m_Text), c.m_Result) << c.m_Text;
}

TEST(JsonParser, ArrayTextsParseInsideAWrappingObject)
{
    // The array's own Parse takes a bare array, a text that the object's Parse refuses with "{
    // expected at position 0".
    JsonArrayNode* array = JsonArrayNode::Parse(S("[1,true]"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(Utf8(array->ToString()), "[1,true]");
    // An object text is valid but holds no array, so the answer is null with no exception. An
    // empty text raises here, although the object's Parse answers null for it.
    EXPECT_EQ(JsonArrayNode::Parse(S("{}")), nullptr);
    Nuvra::ConsoleCapture console;
    EXPECT_THROW(JsonArrayNode::Parse(S("")), ManagedException);
}

// Builds a document the way game code does, writes it, parses the text
// and writes again: the two texts are the same, whatever the strings hold.
TEST(JsonParser, WhatTheWriterProducesReadsBackToTheSameDocument)
{
    // Picked to upset a parser: quotes and backslashes at the end of a text, control characters, a
    // spelled-out escape, a lone surrogate and strings that look like JSON themselves. Each is
    // used as a key and as a value.
    const std::u16string strings[] = {u"", u"x", u"\"", u"\\", u"\\\"", u"end\\", u"\u0001\u001F", u"\\u0041",
                                      u"\u00e9\u4e2d", u"\xD800", u"{\"a\":1}", u"[,]", u" "};
    // Includes negative zero, the largest double and the smallest one above zero. There are ten
    // numbers for thirteen strings, so the last three entries use the first three numbers again.
    const double numbers[] = {0, -0.0, 1, -1, 0.1, 1e-5, 1e15, 1.7976931348623157e308, 4.9e-324, 123456.789};
    JsonObjectNode* root = New<JsonObjectNode>();
    JsonArrayNode* list = New<JsonArrayNode>();
    int index = 0;
    for (const std::u16string& text : strings)
    {
        JsonObjectNode* entry = New<JsonObjectNode>();
        // Set first, so it is member 0 when the result is read back. A string equal to "n" or "b"
        // must not join the list, because the Sets below would replace its value.
        entry->Set(S16(text), JsonValueNode::FromText(S16(text)));
        entry->Set(S("n"), JsonValueNode::FromNumber(numbers[index % 10]));
        entry->Set(S("b"), JsonValueNode::FromBool(index % 2 == 0));
        list->Add(JsonValueNode::FromObject(entry));
        ++index;
    }
    root->Set(S("entries"), JsonValueNode::FromArray(list));
    root->Set(S("empty"), JsonValueNode::FromArray(New<JsonArrayNode>()));
    System::String* written = root->ToString();
    JsonObjectNode* parsed = JsonObjectNode::Parse(written);
    ASSERT_NE(parsed, nullptr);
    // Compares texts and not doubles, because fifteen digits do not hold every double exactly. The
    // largest one reads back slightly smaller, yet is written the same way again.
    EXPECT_EQ(Units(parsed->ToString()), Units(written));
    JsonArrayNode* back = parsed->GetArray(S("entries"));
    ASSERT_NE(back, nullptr);
    // Equal texts alone could hide a fault that the writer and parser share, so the parsed strings
    // are also compared with the originals.
    for (int i = 0; i < back->get_Length(); ++i)
        EXPECT_EQ(Units(back->get_Item(i)->get_ObjectNode()->GetValueAt(0)->get_Text()), strings[i]) << i;
}

TEST(JsonParser, DeepNestingParsesWritesAndCopiesWithoutRecursion)
{
    // A collection before every allocation (the stress run) makes each
    // level cost a full collection; the walk is the same at any depth.
    const int kDepth = std::getenv("NUVRA_GC_STRESS") != nullptr ? 300 : 100000;
    std::string text;
    // A pair of levels takes 8 characters, 6 to open and 2 to close, so this reserve is more than
    // enough and the text grows without reallocation.
    text.reserve(kDepth * 8 + 16);
    text += "{\"d\":";
    // Even levels open an array and odd ones an object, so both kinds of container are nested. A
    // depth of 3 gives {"d":[{"k":[1]}]}.
    for (int i = 0; i < kDepth; ++i)
        text += i % 2 == 0 ? "[" : "{\"k\":";
    text += "1";
    // Runs backwards, because the innermost container has to be closed first and each bracket must
    // match the one its level opened.
    for (int i = kDepth - 1; i >= 0; --i)
        text += i % 2 == 0 ? "]" : "}";
    text += "}";
    JsonObjectNode* parsed = JsonObjectNode::Parse(S(text));
    ASSERT_NE(parsed, nullptr);
    // The text was built in the writer's own form, without spaces, so the output can be compared
    // with it directly. Parsing, writing and the copy below each have to manage the full depth.
    EXPECT_EQ(Utf8(parsed->ToString()), text);
    EXPECT_EQ(Utf8(JsonObjectNode::Copy(parsed)->ToString()), text);
}
} // namespace
} // namespace Game::Testing
