// The text reader over raw bytes: lines with and without skipping control
// bytes, comma-separated records with quotes, doubled quotes, fields over
// several lines and trailing commas, key = value lines, text that is not
// well-formed UTF-8; and the game's composite format over data texts.

#include "Game/Core/Support/CompositeFormat.h"
#include "Game/World/Text/TextReader.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// The array length is the text's size, so the C++ terminator never reaches the reader and input
// can end in the middle of a line, a quote or a UTF-8 sequence.
System::ArrayOf<uint8_t>* Bytes(const std::string& text)
{
    auto* bytes = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(text.size()));
    // Empty text leaves a zero-length array and needs no copy.
    if (!text.empty())
        std::memcpy(bytes->GetData(), text.data(), text.size());
    return bytes;
}

// A null string turns into a visible marker, so a failed comparison can tell "no line" from an
// empty line.
std::string Utf8(System::String* text)
{
    return text == nullptr ? "<null>" : Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// Every record as its cells joined by "|".
std::vector<std::string> Records(const std::string& text)
{
    std::vector<std::string> records;
    TextReader* reader = TextReader::New(Bytes(text));
    // ReadCSV returns null at the end of the text, which ends the loop; text without any record
    // gives an empty vector.
    while (TextReader::Cells* cells = reader->ReadCSV())
    {
        std::string joined;
        for (int32_t i = 0; i < cells->GetCount(); ++i)
            joined += (i > 0 ? "|" : "") + Utf8((*cells)[i]);
        records.push_back(joined);
    }
    return records;
}

TEST(TextReaderTest, ReadsRecordsInTheTableFormat)
{
    struct Case
    {
        const char* m_What;
        std::string m_Text;
        std::vector<std::string> m_Records;
    };
    // In the doubled-quote row, the three quotes after hi are a pair, which yields one literal
    // quote, and then the quote that closes the field. A last record without a line break still
    // counts, as z,1 shows. An unclosed quote costs only its own record: a,1 before it is still
    // returned.
    const Case cases[] = {
        {"CR LF pairs and empty lines vanish between records", "a,1\r\n\r\n\nb,2\r\n", {"a|1", "b|2"}},
        {"a quoted comma stays in its field", "k,\"one, two\",x\n", {"k|one, two|x"}},
        {"a doubled quote does not end the field", "k,\"say \"\"hi\"\"\"\n", {"k|say \"hi\""}},
        {"a quoted field over two lines joins them with the line separator", "k,\"first\nsecond\",x\nz,1",
         {"k|first\nsecond|x", "z|1"}},
        {"a CR LF inside a quoted field is one line break", "k,\"first\r\nsecond\"\r\n", {"k|first\nsecond"}},
        {"a trailing comma adds no empty cell", "key,text,\n", {"key|text"}},
        {"empty cells inside a record stay", "key,,b\n", {"key||b"}},
        {"the escape text becomes a line break", "k,one\\ntwo\n", {"k|one\ntwo"}},
        {"text before an opening quote is dropped", "k,ab\"cd\"\n", {"k|cd"}},
        {"a quoted section open at the end drops the record", "a,1\nb,\"never closed\nstill open", {"a|1"}},
        {"nothing but control bytes is no record", "\r\n\t\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Records(c.m_Text), c.m_Records) << c.m_What;
}

TEST(TextReaderTest, ReadsLinesWithAndWithoutSkippingControlBytes)
{
    // One reader serves all the calls, so each result depends on where the previous call stopped.
    // A line ends at a single control byte, which makes the CR and LF of a pair two separate ends
    // unless the skipping call passes over the leftover one.
    TextReader* reader = TextReader::New(Bytes("\r\nfirst\r\n\tsecond"));
    EXPECT_EQ(Utf8(reader->ReadLine(false)), "");        // up to the CR
    EXPECT_EQ(Utf8(reader->ReadLine(true)), "first");    // the LF skipped first
    EXPECT_EQ(Utf8(reader->ReadLine(false)), "");        // between CR and LF
    EXPECT_EQ(Utf8(reader->ReadLine(false)), "\tsecond"); // the tab kept
    // The end of the text is null, not an empty string, in both modes.
    EXPECT_EQ(reader->ReadLine(false), nullptr);
    EXPECT_EQ(reader->ReadLine(true), nullptr);
    EXPECT_EQ(TextReader::New(static_cast<System::ArrayOf<uint8_t>*>(nullptr))->ReadLine(true), nullptr);
}

TEST(TextReaderTest, IllFormedUtf8ReadsAsReplacementCharacters)
{
    // A stray continuation byte inside, and a three-byte sequence cut off at the end.
    TextReader* reader = TextReader::New(Bytes("a\x80" "b\nc\xE2\x82"));
    // The literals are split before b because b is a hex digit and would otherwise be read as part
    // of the escape. The three expected bytes are U+FFFD in UTF-8.
    EXPECT_EQ(Utf8(reader->ReadLine(true)), "a\xEF\xBF\xBD" "b");
    // The two bytes of the cut-off sequence together give one replacement character, not one each.
    EXPECT_EQ(Utf8(reader->ReadLine(true)), "c\xEF\xBF\xBD");
    EXPECT_EQ(Records("k,\xC3"), std::vector<std::string>{"k|\xEF\xBF\xBD"});
}

TEST(TextReaderTest, ReadsKeyValueLines)
{
    // Eight lines leave three keys: the comment, the line without a separator, the empty value and
    // the empty key are all dropped. Spaces around the separator are trimmed, otherwise "title "
    // and "title" would count as two keys.
    TextReader::Pairs* pairs = TextReader::New(Bytes("// a comment = not a key\n"
                                                     "title = Hello\r\n"
                                                     "formula=a=b\n"
                                                     "no separator here\n"
                                                     "empty=\n"
                                                     "=nokey\n"
                                                     "lines = one\\ntwo\n"
                                                     "title=Again\n"))
                                   ->ReadDictionary();
    EXPECT_EQ(pairs->get_Count(), 3);
    System::String* value = nullptr;
    ASSERT_TRUE(pairs->TryGetValue(Nuvra::Vorpex::NewString("title"), value));
    EXPECT_EQ(Utf8(value), "Again"); // a repeated key overwrites
    ASSERT_TRUE(pairs->TryGetValue(Nuvra::Vorpex::NewString("formula"), value));
    // Only the first equals sign separates; later ones belong to the value.
    EXPECT_EQ(Utf8(value), "a=b");
    ASSERT_TRUE(pairs->TryGetValue(Nuvra::Vorpex::NewString("lines"), value));
    EXPECT_EQ(Utf8(value), "one\ntwo");
    // The comment line contains an equals sign, so it would become an entry if the reader did not
    // recognise comments.
    EXPECT_FALSE(pairs->ContainsKey(Nuvra::Vorpex::NewString("// a comment")));
}

System::Object* BoxInt(int32_t value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value);
}

// The position in the list is the index a format item uses: with Args({a, b}), {1} means b.
System::ArrayOf<System::Object*>* Args(std::initializer_list<System::Object*> values)
{
    auto* args = Nuvra::Vorpex::NewArray<System::Object*>(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (System::Object* value : values)
        (*args)[i++] = value;
    return args;
}

TEST(CompositeFormatTest, FormatsItemsWithAlignmentAndFormats)
{
    System::ArrayOf<System::Object*>* args =
        Args({BoxInt(7), Nuvra::Vorpex::NewString("ab"), NuvraEngine::BoxFloat(2.5f)});
    struct Case
    {
        const char* m_Format;
        const char* m_Text;
    };
    // A positive width pads on the left and a negative one on the right, so "ab" in width 4 gets
    // two spaces on either side. In {{{0}}} the outer pairs are literal braces around the item
    // {0}. Arguments that no item names are ignored.
    const Case cases[] = {
        {"{0} of {1}", "7 of ab"},
        {"[{1,4}]", "[  ab]"},
        {"[{1,-4}]", "[ab  ]"},
        {"{2:F2}", "2.50"},
        {"{{{0}}}", "{7}"},
        {"no items", "no items"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(CompositeFormat::Format(Nuvra::Vorpex::NewString(c.m_Format), args)), c.m_Text) << c.m_Format;
}

// A format text from data never reads past the arguments: it raises.
TEST(CompositeFormatTest, BadFormatsRaiseTheFormatException)
{
    // With one argument, {1} is the first index out of range. The others are unclosed, a lone
    // closing brace, or lack a usable index or width.
    const char* formats[] = {"{1}", "{0", "text {", "}", "{x}", "{0,}", "{-1}"};
    for (const char* format : formats)
    {
        try
        {
            CompositeFormat::Format(Nuvra::Vorpex::NewString(format), Args({BoxInt(1)}));
            // Reached only when nothing was raised; the failure is not fatal, so the remaining
            // formats still run.
            ADD_FAILURE() << format << " formatted";
        }
        catch (const Nuvra::Vorpex::ManagedException& raised)
        {
            // The catch takes any managed exception, so the class name is what tells a format
            // error from, say, an index error.
            EXPECT_EQ(raised.GetException()->GetScriptingClass()->m_Name, "FormatException") << format;
        }
    }
}
} // namespace
} // namespace Game::Testing
