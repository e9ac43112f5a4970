// The native style records: their defaults, copies and stored form.

#include "Runtime/IMGUI/GUIStyle.h"

#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Checks that a GUIStyle starts with known defaults, copies by value and survives a round trip
// through its stored form. The same Transfer method writes and reads, driven by a stream writer or
// reader over a byte array, so both directions have to agree on field order. A last read from
// truncated bytes checks that the error is flagged and logged while the fields before the cut are
// kept.
TEST(GUIStyle, DefaultsAndCopies)
{
    GUIStyle style;
    EXPECT_TRUE(style.m_Name.empty());
    EXPECT_TRUE(style.m_RichText);
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
    EXPECT_FALSE(style.m_WordWrap);
    for (const GUIStyleState& state : style.m_States)
    {
        EXPECT_EQ(state.m_Background, 0);
        EXPECT_EQ(state.m_TextColor.a, 1.0f);
        EXPECT_EQ(state.m_TextColor.r, 0.0f);
    }
    EXPECT_EQ(style.GetPadding().left, 0);

    style.m_Name = "button";
    style.GetMargin().top = 4;
    style.m_States[2].m_Background = 12;
    const GUIStyle copy(style);
    // Changing the original after the copy shows that the two share no name.
    style.m_Name = "changed";
    EXPECT_EQ(copy.m_Name, "button");
    // The margin was set through GetMargin and is read here as m_Offsets[1], which pins the
    // accessor to that slot.
    EXPECT_EQ(copy.m_Offsets[1].top, 4);
    EXPECT_EQ(copy.m_States[2].m_Background, 12);
}

TEST(GUIStyle, StoredFormReadsBackAndReportsShortData)
{
    GUIStyle style;
    style.m_Name = "label";
    style.m_States[5].m_TextColor = ColorRGBA(0.5f, 0.25f, 1.0f, 0.0f);
    style.GetBorder().right = 9;
    style.m_Font = 31;
    style.m_FontStyle = 2;
    // Like stretch height below, set to the opposite of its default, so a field that is not stored
    // would read back wrong.
    style.m_RichText = false;
    style.m_ImagePosition = 3;
    style.m_ContentOffset = Vector2f(-1.0f, 1.0f);
    style.m_StretchHeight = true;
    style.m_ClipOffset = Vector2f(5.0f, 5.0f); // set by scripts, never stored

    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    style.Transfer(writer);
    // Finish comes before the size check so that what the writer still caches reaches bytes.
    writer.GetCachedWriter().Finish();
    // The sum is 356. A field added to or dropped from Transfer changes it.
    EXPECT_EQ(bytes.size(), 12u + 8 * 28 + 4 * 16 + 12 + 12 + 4 + 8 + 16 + 4);

    GUIStyle read;
    MemoryCacheReader source(bytes);
    BinaryStreamReader reader;
    reader.GetCachedReader().Open(&source, 0, bytes.size());
    read.Transfer(reader);
    reader.GetCachedReader().Close();
    EXPECT_FALSE(reader.GetCachedReader().HasError());
    EXPECT_EQ(read.m_Name, "label");
    EXPECT_EQ(read.m_States[5].m_TextColor.g, 0.25f);
    EXPECT_EQ(read.GetBorder().right, 9);
    EXPECT_EQ(read.m_Font, 31);
    EXPECT_EQ(read.m_FontStyle, 2);
    EXPECT_FALSE(read.m_RichText);
    EXPECT_EQ(read.m_ImagePosition, 3);
    EXPECT_EQ(read.m_ContentOffset.x, -1.0f);
    EXPECT_TRUE(read.m_StretchHeight);
    // Still the default of a new style, since the 5 set above never entered the stream.
    EXPECT_EQ(read.m_ClipOffset.x, 0.0f);

    // Cut short: the stream is reported corrupted and the rest reads as zeros.
    dynamic_array<uint8_t> shortBytes(kMemSerialization);
    // By the sum above, 40 bytes hold the 12 of the name and the first block of 28, so the name
    // survives and the font, stored later, reads as 0.
    shortBytes.assign(bytes.begin(), bytes.begin() + 40);
    LogCapture log;
    GUIStyle partial;
    MemoryCacheReader shortSource(shortBytes);
    BinaryStreamReader shortReader;
    shortReader.GetCachedReader().Open(&shortSource, 0, shortBytes.size());
    partial.Transfer(shortReader);
    shortReader.GetCachedReader().Close();
    EXPECT_TRUE(shortReader.GetCachedReader().HasError());
    EXPECT_EQ(partial.m_Name, "label");
    EXPECT_EQ(partial.m_Font, 0);
    // One report per failing range check of the read that crossed the end.
    ASSERT_FALSE(log.Entries().empty());
    for (const LogCapture::Entry& entry : log.Entries())
        EXPECT_NE(entry.m_Message.find("' is corrupted! Remove it and launch nuvra again!\n[Position out of bounds!]"),
                  std::string::npos);
}
} // namespace
} // namespace Nuvra
