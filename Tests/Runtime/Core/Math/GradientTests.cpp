// Gradients: the new gradient, repair of read counts, the integer table and
// the stored field list.

#include "Runtime/Core/Math/Gradient.h"
#include "Tests/Runtime/Core/Math/RecordingTransfer.h"

#include <gtest/gtest.h>

using namespace Nuvra;

TEST(Gradient, NewGradientIsWhiteWithTwoKeysOfEachKind)
{
    const Gradient g;
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), g.m_Keys[0]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), g.m_Keys[1]);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), g.m_Keys[i]);
    EXPECT_EQ(0, g.m_ColorTimes[0]);
    EXPECT_EQ(65535, g.m_ColorTimes[1]);
    EXPECT_EQ(0, g.m_AlphaTimes[0]);
    EXPECT_EQ(65535, g.m_AlphaTimes[1]);
    EXPECT_EQ(0, g.m_ColorTimes[5]);
    EXPECT_EQ(2, g.m_NumColorKeys);
    EXPECT_EQ(2, g.m_NumAlphaKeys);
}

namespace
{
// A reader that hands back this gradient's fields with two counts replaced.
void ReadWithCounts(Gradient& g, uint8_t colorKeys, uint8_t alphaKeys)
{
    RecordingTransfer reader(true);
    for (int i = 0; i < 8; ++i)
        reader.m_Replacements.push_back(g.m_Keys[i].GetUInt32());
    for (int i = 0; i < 8; ++i)
        reader.m_Replacements.push_back(g.m_ColorTimes[i]);
    for (int i = 0; i < 8; ++i)
        reader.m_Replacements.push_back(g.m_AlphaTimes[i]);
    reader.m_Replacements.push_back(colorKeys);
    reader.m_Replacements.push_back(alphaKeys);
    g.Transfer(reader);
}
} // namespace

TEST(Gradient, ReadWithOneKeyGetsTwoEqualKeysAtTheEnds)
{
    Gradient g;
    g.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    g.m_Keys[1] = ColorRGBA32(99, 99, 99, 99);
    g.m_ColorTimes[0] = 500;
    g.m_AlphaTimes[0] = 700;
    ReadWithCounts(g, 1, 0);
    EXPECT_EQ(2, g.m_NumColorKeys);
    EXPECT_EQ(2, g.m_NumAlphaKeys);
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), g.m_Keys[1]);
    EXPECT_EQ(0, g.m_ColorTimes[0]);
    EXPECT_EQ(65535, g.m_ColorTimes[1]);
    EXPECT_EQ(0, g.m_AlphaTimes[0]);
    EXPECT_EQ(65535, g.m_AlphaTimes[1]);
}

TEST(Gradient, ReadCountsAboveTheSlotsAreLimited)
{
    Gradient g;
    ReadWithCounts(g, 200, 9);
    EXPECT_EQ(8, g.m_NumColorKeys);
    EXPECT_EQ(8, g.m_NumAlphaKeys);
}

TEST(Gradient, WritingLeavesCountsAlone)
{
    Gradient g;
    g.m_NumColorKeys = 1;
    RecordingTransfer writer;
    g.Transfer(writer);
    EXPECT_EQ(1, g.m_NumColorKeys);
    // Each key is a struct of four entries: open, version, word, close.
    ASSERT_EQ(8u * 4 + 8 * 2 + 2 + 1, writer.m_Fields.size());
    EXPECT_EQ("key0:ColorRGBA{", writer.m_Fields[0]);
    EXPECT_EQ("version=2", writer.m_Fields[1]);
    EXPECT_EQ("rgba:unsigned int=" + std::to_string(0xFFFFFFFFu), writer.m_Fields[2]);
    EXPECT_EQ("key7:ColorRGBA{", writer.m_Fields[28]);
    EXPECT_EQ("ctime0:UInt16=0", writer.m_Fields[32]);
    EXPECT_EQ("ctime1:UInt16=65535", writer.m_Fields[33]);
    EXPECT_EQ("atime0:UInt16=0", writer.m_Fields[40]);
    EXPECT_EQ("atime1:UInt16=65535", writer.m_Fields[41]);
    EXPECT_EQ("m_NumColorKeys:UInt8=1", writer.m_Fields[48]);
    EXPECT_EQ("m_NumAlphaKeys:UInt8=2", writer.m_Fields[49]);
    EXPECT_EQ("align", writer.m_Fields[50]);
    EXPECT_STREQ("GradientNEW", Gradient::kTypeName);
}

TEST(Gradient, OptimizedTableOfTwoKeys)
{
    // Colour from black to (200, 100, 50) across the whole range; alpha 255
    // down to 55 over the first half, then held.
    Gradient g;
    g.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    g.m_Keys[1] = ColorRGBA32(200, 100, 50, 55);
    g.m_ColorTimes[0] = 0;
    g.m_ColorTimes[1] = 65535;
    g.m_AlphaTimes[0] = 0;
    g.m_AlphaTimes[1] = 32768;

    OptimizedGradient o;
    Gradient::InitializeOptimized(g, o);

    // Times 0, 65535, 0, 32768: the repeated 0 goes, then sorted.
    ASSERT_EQ(3u, o.m_Count);
    EXPECT_EQ(0u, o.m_Times[0]);
    EXPECT_EQ(32768u, o.m_Times[1]);
    EXPECT_EQ(65535u, o.m_Times[2]);

    // At 0: the first keys.
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255).GetUInt32(), o.m_Colors[0]);
    // At 32768: colour f = ((32768 << 16) / 65535) >> 8 = 128, so each
    // channel moves 128/256 of the way: 100, 50, 25; alpha is at its second
    // key (f = 256): 55.
    EXPECT_EQ(ColorRGBA32(100, 50, 25, 55).GetUInt32(), o.m_Colors[1]);
    // At the end: the second colour key, alpha held at 55.
    EXPECT_EQ(ColorRGBA32(200, 100, 50, 55).GetUInt32(), o.m_Colors[2]);

    // 2^24 / (32768 − 0) + 1 and 2^24 / (65535 − 32768) + 1.
    EXPECT_EQ(513u, o.m_Reciprocals[1]);
    EXPECT_EQ(513u, o.m_Reciprocals[2]);
}

TEST(Gradient, OptimizedTableBlendsEveryChannelAndSortsManyTimes)
{
    Gradient g;
    g.m_NumColorKeys = 3;
    g.m_Keys[0] = ColorRGBA32(255, 0, 10, 0);
    g.m_Keys[1] = ColorRGBA32(0, 255, 20, 0);
    g.m_Keys[2] = ColorRGBA32(0, 0, 30, 0);
    g.m_ColorTimes[0] = 0;
    g.m_ColorTimes[1] = 16384;
    g.m_ColorTimes[2] = 65535;
    g.m_NumAlphaKeys = 1; // fewer than two: alpha comes from the colour blend
    g.m_AlphaTimes[0] = 49152;

    OptimizedGradient o;
    Gradient::InitializeOptimized(g, o);
    ASSERT_EQ(4u, o.m_Count);
    EXPECT_EQ(0u, o.m_Times[0]);
    EXPECT_EQ(16384u, o.m_Times[1]);
    EXPECT_EQ(49152u, o.m_Times[2]);
    EXPECT_EQ(65535u, o.m_Times[3]);

    EXPECT_EQ(ColorRGBA32(255, 0, 10, 0).GetUInt32(), o.m_Colors[0]);
    EXPECT_EQ(ColorRGBA32(0, 255, 20, 0).GetUInt32(), o.m_Colors[1]);
    // 49152 in segment 1: f = (((49152 − 16384) << 16) / 49151) >> 8 = 170.
    // Green 255 → 0: 255 − 170 = 85; blue 20 + (10·170 >> 8) = 26.
    EXPECT_EQ(ColorRGBA32(0, 85, 26, 0).GetUInt32(), o.m_Colors[2]);
    EXPECT_EQ(ColorRGBA32(0, 0, 30, 0).GetUInt32(), o.m_Colors[3]);
    EXPECT_EQ((1u << 24) / 16384u + 1u, o.m_Reciprocals[1]);
    EXPECT_EQ((1u << 24) / 32768u + 1u, o.m_Reciprocals[2]);
    EXPECT_EQ((1u << 24) / 16383u + 1u, o.m_Reciprocals[3]);
}
