// Packed bit vectors: the bit layout of integers, quantised floats and
// quaternions, their stored form, and the refusal to unpack data that does
// not hold what its count and bit size promise.

#include "Runtime/Serialize/PackedBitVector.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& data)
{
    return std::vector<uint8_t>(data.begin(), data.end());
}

TEST(PackedIntVector, BitSizeFollowsTheLargestValueAndItemsCrossBytes)
{
    struct Case
    {
        std::vector<uint32_t> values;
        uint8_t bitSize;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, {}},
        {{5, 1}, 3, {0x0D}},
        {{1}, 1, {0x01}},
        {{3}, 2, {0x03}},
        {{255}, 8, {0xFF}},
        {{256}, 9, {0x00, 0x01}},
        // 3 bits each: 7 | 0 << 3 | 5 << 6 spills the top bit of 5 into byte 1.
        {{7, 0, 5}, 3, {0x47, 0x01}},
        {{}, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.values));
        PackedIntVector vector;
        vector.PackInts(c.values.data(), c.values.size());
        EXPECT_EQ(vector.m_NumItems, c.values.size());
        EXPECT_EQ(vector.m_BitSize, c.bitSize);
        EXPECT_EQ(Bytes(vector.m_Data), c.data);
        std::vector<uint32_t> wide(c.values.size(), 99);
        ASSERT_TRUE(vector.UnpackInts(wide.data()));
        EXPECT_EQ(wide, c.values);
    }

    // The 16-bit forms pack the same bits.
    const uint16_t narrow[] = {5, 1, 40000};
    PackedIntVector vector;
    vector.PackInts(narrow, 3);
    EXPECT_EQ(vector.m_BitSize, 16);
    uint16_t back[3] = {};
    ASSERT_TRUE(vector.UnpackInts(back));
    EXPECT_EQ(back[2], 40000);
}

TEST(PackedFloatVector, QuantisesOverTheRangeOfItsValues)
{
    // Equal values: no bits, no data, every item the start.
    PackedFloatVector equal;
    const float twos[] = {2.0f, 2.0f};
    equal.PackFloats(twos, 1, 4, 2, 8, false);
    EXPECT_EQ(equal.m_BitSize, 0);
    EXPECT_EQ(equal.m_Start, 2.0f);
    EXPECT_TRUE(equal.m_Data.empty());
    float decoded[2] = {};
    ASSERT_TRUE(equal.UnpackFloats(decoded, 1, 4));
    EXPECT_EQ(decoded[0], 2.0f);
    EXPECT_EQ(decoded[1], 2.0f);

    // The ends of the range come back exactly.
    PackedFloatVector ends;
    const float unit[] = {0.0f, 1.0f};
    ends.PackFloats(unit, 1, 4, 2, 8, false);
    EXPECT_EQ(Bytes(ends.m_Data), (std::vector<uint8_t>{0, 255}));
    ASSERT_TRUE(ends.UnpackFloats(decoded, 1, 4));
    EXPECT_EQ(decoded[0], 0.0f);
    EXPECT_EQ(decoded[1], 1.0f);

    // The bit size adjusts by ceil(log2(range)), both ways.
    struct Case
    {
        float high;
        int bitSize;
        uint8_t expected;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    for (const Case& c :
         {Case{4.0f, 8, 10}, Case{0.5f, 8, 7}, Case{1.0e6f, 20, 32}, Case{0.001f, 2, 0}, Case{infinity, 8, 32}})
    {
        SCOPED_TRACE(c.high);
        PackedFloatVector adjusted;
        const float values[] = {0.0f, c.high};
        adjusted.PackFloats(values, 1, 4, 2, c.bitSize, true);
        EXPECT_EQ(adjusted.m_BitSize, c.expected);
    }
}

// A NaN item has no place in the range: it is stored as the start.
TEST(PackedFloatVector, ANaNItemIsStoredAsTheStart)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), 1.0f, 3.0f};
    PackedFloatVector vector;
    vector.PackFloats(values, 1, 4, 3, 8, false);
    float decoded[3] = {};
    ASSERT_TRUE(vector.UnpackFloats(decoded, 1, 4));
    EXPECT_EQ(decoded[0], 1.0f);
    EXPECT_EQ(decoded[2], 3.0f);
}

TEST(PackedFloatVector, PacksAndUnpacksOneComponentOfAnInterleavedArray)
{
    // Vertices of (x, y, z); only y is packed, 12 bits each.
    const float vertices[] = {9, -1.0f, 9, 9, 0.25f, 9, 9, 3.0f, 9, 9, 1.5f, 9};
    PackedFloatVector ys;
    ys.PackFloats(vertices + 1, 1, 3 * sizeof(float), 4, 12, false);
    EXPECT_EQ(ys.m_NumItems, 4u);
    EXPECT_EQ(ys.m_Data.size(), 6u);
    float out[12] = {};
    // Items 1 and 2 into the y slots of the first two vertices.
    ASSERT_TRUE(ys.UnpackFloats(out + 1, 1, 3 * sizeof(float), 1, 2));
    const float step = 4.0f / 4095.0f;
    EXPECT_NEAR(out[1], 0.25f, step);
    EXPECT_EQ(out[4], 3.0f);
    EXPECT_EQ(out[0], 0.0f); // the other components are left alone
    EXPECT_EQ(out[7], 0.0f); // and nothing past the chunks asked for
    // Items that are not there.
    EXPECT_FALSE(ys.UnpackFloats(out, 1, 4, 3, 2));
}

TEST(PackedQuatVector, StoresTheLargestComponentByCodeAndRebuildsIt)
{
    const float quaternions[] = {
        0, 0, 0, 1,                      // identity: code 3
        0, 0, 0, -1,                     // code 7, w negative
        0.5f, 0.5f, 0.5f, 0.5f,          // ties keep x: code 0
        0.1f, -0.7f, 0.1f, 0.7f,         // |y| = |w|: y, negative: code 5
        0.36f, 0.48f, -0.64f, 0.48f,     // z largest and negative: code 6
    };
    const uint32_t codes[] = {3, 7, 0, 5, 6};
    PackedQuatVector vector;
    vector.PackQuats(quaternions, 5);
    ASSERT_EQ(vector.m_Data.size(), 20u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(vector.m_Data[size_t(4 * i)] & 7u, codes[i]) << i;

    float out[20] = {};
    ASSERT_TRUE(vector.UnpackQuats(out));
    // The identity's small components decode one step below zero.
    EXPECT_FLOAT_EQ(out[0], -1.0f / 511.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f / 1023.0f);
    EXPECT_FLOAT_EQ(out[2], -1.0f / 1023.0f);
    EXPECT_NEAR(out[3], 0.999997f, 1e-6f);
    EXPECT_LT(out[7], -0.99f);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(out[i], quaternions[i], 0.01f) << i;
}

TEST(PackedBitVector, InconsistentDataIsNeverUnpacked)
{
    PackedIntVector ints;
    const uint32_t values[] = {5, 1, 7, 3};
    ints.PackInts(values, 4);
    ints.m_NumItems = 6; // 18 bits: more than the 2 bytes hold
    uint32_t out[6] = {};
    EXPECT_FALSE(ints.IsConsistent());
    EXPECT_FALSE(ints.UnpackInts(out));
    ints.m_NumItems = 4;
    ints.m_BitSize = 40;
    EXPECT_FALSE(ints.UnpackInts(out));

    PackedFloatVector floats;
    floats.m_NumItems = 3;
    floats.m_BitSize = 8;
    floats.m_Data.resize(2);
    float decoded[3] = {};
    EXPECT_FALSE(floats.UnpackFloats(decoded, 1, 4));
    floats.m_BitSize = 33;
    floats.m_Data.resize(64);
    EXPECT_FALSE(floats.UnpackFloats(decoded, 1, 4));

    PackedQuatVector quats;
    quats.m_NumItems = 2;
    quats.m_Data.resize(7);
    float rotations[8] = {};
    EXPECT_FALSE(quats.UnpackQuats(rotations));
}

TEST(PackedBitVector, StoredFormsOfTheFloatAndQuaternionVectors)
{
    PackedFloatVector floats;
    const float values[] = {0.0f, 1.0f, 0.5f};
    floats.PackFloats(values, 1, 4, 3, 8, false);
    StoredData stored = StoreWithTree(floats, "PackedBitVector");
    // m_NumItems, m_Range, m_Start, the data (count, 3 bytes, padding), the
    // bit size and padding.
    ASSERT_EQ(stored.m_Bytes.size(), 4u + 4 + 4 + 4 + 4 + 4);
    EXPECT_EQ(stored.m_Bytes[12], 3);
    EXPECT_EQ(stored.m_Bytes[16 + 1], 255);
    EXPECT_EQ(stored.m_Bytes[20], 8);
    const std::vector<std::string> floatTree = {
        "0 PackedBitVector Base -1 0 1 0x8000",
        "1 unsigned int m_NumItems 4 0 1 0x0",
        "1 float m_Range 4 0 1 0x0",
        "1 float m_Start 4 0 1 0x0",
        "1 vector m_Data -1 0 1 0x4000",
        "2 Array Array -1 1 1 0x0",
        "3 int size 4 0 1 0x0",
        "3 UInt8 data 1 0 1 0x0",
        "1 UInt8 m_BitSize 1 0 1 0x4000",
    };
    EXPECT_EQ(DescribeTree(stored.m_Tree), floatTree);
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap);
        StoredData data = StoreWithTree(floats, "PackedBitVector", swap);
        PackedFloatVector read;
        ASSERT_TRUE(ReadGuided(data, read, "PackedBitVector", swap ? kTransferSwapEndian : kTransferNoFlags));
        float decoded[3] = {};
        ASSERT_TRUE(read.UnpackFloats(decoded, 1, 4));
        EXPECT_EQ(decoded[1], 1.0f);
        EXPECT_NEAR(decoded[2], 0.5f, 1.0f / 255.0f);
    }

    PackedQuatVector quats;
    const float identity[] = {0, 0, 0, 1};
    quats.PackQuats(identity, 1);
    const StoredData quatData = StoreWithTree(quats, "PackedBitVector");
    EXPECT_EQ(quatData.m_Bytes.size(), 12u);
    EXPECT_EQ(quatData.m_Tree.GetNodeCount(), 6u); // Base, m_NumItems, m_Data, Array, size, data
}
} // namespace
} // namespace Nuvra
