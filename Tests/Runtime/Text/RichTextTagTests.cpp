// The rich-text tag scan: which markup makes records, when the whole list
// is dropped, how values read, and what records do to the format stack.

#include "Runtime/Text/RichTextTags.h"
#include "Tests/Runtime/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
constexpr uint16_t kClose = kRichTextClosing;

RichTextTagList Parse(const char* text)
{
    const std::vector<uint16_t> units = Utf16(text);
    RichTextTagList tags;
    tags.push_back(RichTextTag()); // a stale record is replaced
    ParseRichTextTags(units.data(), units.size(), tags);
    return tags;
}

using Span = std::tuple<int, int, int>; // kind, start, length

std::vector<Span> Spans(const RichTextTagList& tags)
{
    std::vector<Span> spans;
    for (const RichTextTag& tag : tags)
        spans.emplace_back(tag.m_Kind, tag.m_Start, tag.m_Length);
    return spans;
}

TEST(RichTextTags, WhichMarkupMakesRecords)
{
    struct Case
    {
        const char* m_Text;
        std::vector<Span> m_Spans;
    };
    const Case cases[] = {
        {"<b>x</b>", {{1, 0, 3}, {1 | kClose, 4, 4}}},            // seven markup units around x
        {"<B>x</b>", {{1, 0, 3}, {1 | kClose, 4, 4}}},            // names ignore ASCII case
        {"<I>x</i>", {{2, 0, 3}, {2 | kClose, 4, 4}}},
        {"<b>x", {}},                                             // left open
        {"<b><i>x</b></i>", {}},                                  // crossed
        {"x</b>", {}},                                            // closed without opening
        {"a<x>b", {}},                                            // a quad attribute as a tag
        {"<b>a</b><y=2>", {}},
        {"<br> a<", {}},                                          // no name, and '<' as the last unit
        {"<b", {}},                                               // a name with nothing after it
        {"</color=red>", {}},                                     // closing tags take no value
        {"<color=red><size=30>x</size></color>",
         {{4, 0, 11}, {8, 11, 9}, {8 | kClose, 21, 7}, {4 | kClose, 28, 8}}},
        {"<quad size=20></quad>", {}},                            // an image closes itself
        {"ab<quad size=20", {{32 | 8, 2, 13}, {32 | kClose, 2, 0}}}, // no '>': the markup ends with the text
        {"<size=4<b>x</b>", {}},                                  // the value runs to the first '>': unbalanced
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Text);
        const RichTextTagList tags = Parse(test.m_Text);
        EXPECT_EQ(Spans(tags), test.m_Spans);
    }
}

TEST(RichTextTags, Values)
{
    struct Case
    {
        const char* m_Text;
        uint32_t m_Colour;
        int32_t m_Size;
        int32_t m_Material;
    };
    const Case cases[] = {
        {"<color=#FF000080>x</color>", 0x800000FFu, 0, 0}, // eight digits carry alpha (RGBA32 word, r low)
        {"<color=#0f0>x</color>", 0xFF00FF00u, 0, 0},
        {"<color='red'>x</color>", 0xFF0000FFu, 0, 0},     // quoted names
        {"<color=\"Navy\">x</color>", 0xFF800000u, 0, 0},
        {"<color=nosuch>x</color>", 0xFFFFFFFFu, 0, 0},    // unknown: white
        {"<color=\"red'>x</color>", 0xFFFFFFFFu, 0, 0},    // mismatched quotes stay
        {"<size=>x</size>", 0xFFFFFFFFu, 0, 0},            // no digits: 0
        {"<size=12px>x</size>", 0xFFFFFFFFu, 12, 0},       // leading digits
        {"<material=3>x</material>", 0xFFFFFFFFu, 0, 3},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Text);
        const RichTextTagList tags = Parse(test.m_Text);
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].m_Colour, test.m_Colour);
        EXPECT_EQ(tags[0].m_Size, test.m_Size);
        EXPECT_EQ(tags[0].m_Material, test.m_Material);
    }
}

TEST(RichTextTags, QuadRecordsCarryTheirAttributes)
{
    const RichTextTagList tags = Parse("<quad material=1 size=20 x=0.5 y=0 width=0.5 height=1 b=2>");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].m_Kind, kRichTextQuad | kRichTextSize | kRichTextMaterial);
    EXPECT_EQ(tags[0].m_Material, 1);
    EXPECT_EQ(tags[0].m_Size, 20);
    EXPECT_EQ(tags[0].m_X, 0.5f);
    EXPECT_EQ(tags[0].m_Y, 0.0f);
    EXPECT_EQ(tags[0].m_Width, 0.5f);
    EXPECT_EQ(tags[0].m_Height, 1.0f);
    EXPECT_EQ(tags[0].m_Length, 58);
    EXPECT_EQ(Spans({tags[1]}), (std::vector<Span>{{32 | kClose, 0, 0}}));

    // Without attributes the rectangle is the whole texture.
    const RichTextTagList plain = Parse("<QUAD >");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].m_Kind, kRichTextQuad);
    EXPECT_EQ(plain[0].m_Width, 1.0f);
    EXPECT_EQ(plain[0].m_Height, 1.0f);
}

TEST(RichTextTags, RecordsPushAndPopTheFormatStack)
{
    TextFormatStack stack(-1, 16, 0);
    const RichTextTagList tags =
        Parse("<b><color=#00FF00><size=30><material=2><i><quad size=8 color=red></i></material></size></color></b>");
    ASSERT_EQ(tags.size(), 12u);
    for (size_t i = 0; i < 6; ++i)
        ApplyTagToFormatStack(stack, tags[i]);
    const TextFormatEntry& image = stack.GetTop();
    EXPECT_EQ(image.GetStyle(), 3u);
    EXPECT_EQ(image.GetColour(), 0xFF0000FFu) << "the quad's own colour";
    EXPECT_EQ(image.GetSize(), 8);
    EXPECT_EQ(image.GetMaterial(), 2) << "kept from the enclosing tag";
    ApplyTagToFormatStack(stack, tags[6]); // the image's own closing record
    ApplyTagToFormatStack(stack, tags[7]); // </i>
    EXPECT_EQ(stack.GetTop().GetStyle(), 1u);
    EXPECT_EQ(stack.GetTop().GetSize(), 30);
    EXPECT_EQ(stack.GetTop().GetColour(), 0xFF00FF00u);
    for (size_t i = 8; i < tags.size(); ++i)
        ApplyTagToFormatStack(stack, tags[i]);
    EXPECT_EQ(stack.GetDepth(), 1u);
    EXPECT_EQ(stack.GetTop().GetSize(), 16);
    EXPECT_EQ(stack.GetTop().GetColour(), 0xFFFFFFFFu);
}
} // namespace
} // namespace Nuvra::Testing
