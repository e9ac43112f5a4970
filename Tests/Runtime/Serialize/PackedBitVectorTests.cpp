// Packed bit vectors: the bit layout of integers, quantised floats and
// quaternions, their stored form, and the refusal to unpack data that does
// not hold what its count and bit size promise.

#include "Runtime/Serialize/PackedBitVector.h"

#include "Runtime/Serialize/BitRunForms.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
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

// Item i of bitSize bits read one bit at a time: what every unpacker must
// agree with, whatever path it takes through the array.
uint32_t ReferenceItem(const dynamic_array<uint8_t>& data, uint32_t bitSize, uint64_t i)
{
    uint32_t value = 0;
    for (uint32_t b = 0; b < bitSize; ++b)
    {
        const uint64_t bit = i * bitSize + b;
        value |= uint32_t((data[size_t(bit / 8)] >> (bit % 8)) & 1u) << b;
    }
    return value;
}

// Long arrays of every bit size, the data exactly as long as the items need:
// the items near the end (whose eight-byte windows would overrun the array)
// and those after a start that is not on a byte or group boundary read the
// same as the ones in between.
TEST(PackedBitVector, EveryBitSizeUnpacksLikeABitByBitRead)
{
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    const auto next = [&seed]
    {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (uint32_t bitSize = 1; bitSize <= 32; ++bitSize)
    {
        for (uint32_t count : {1u, 7u, 8u, 9u, 1031u})
        {
            SCOPED_TRACE(testing::Message() << bitSize << " bits, " << count << " items");
            PackedIntVector ints;
            ints.m_NumItems = count;
            ints.m_BitSize = uint8_t(bitSize);
            ints.m_Data.resize((uint64_t(count) * bitSize + 7) / 8);
            for (uint8_t& byte : ints.m_Data)
                byte = uint8_t(next());
            ASSERT_TRUE(ints.IsConsistent());

            std::vector<uint32_t> all(count);
            ASSERT_TRUE(ints.UnpackInts(all.data()));
            for (uint32_t i = 0; i < count; ++i)
                ASSERT_EQ(all[i], ReferenceItem(ints.m_Data, bitSize, i)) << "item " << i;
            if (bitSize <= 16)
            {
                std::vector<uint16_t> narrow(count);
                ASSERT_TRUE(ints.UnpackInts(narrow.data()));
                for (uint32_t i = 0; i < count; ++i)
                    ASSERT_EQ(narrow[i], all[i]) << "item " << i;
            }
            // A run from an odd item on to the end.
            const uint32_t first = count / 3 | 1u;
            if (first < count)
            {
                std::vector<uint32_t> run(count - first, 0xDEADBEEF);
                ASSERT_TRUE(ints.UnpackInts(run.data(), first, count - first));
                for (uint32_t i = first; i < count; ++i)
                    ASSERT_EQ(run[i - first], all[i]) << "item " << i;
            }

            // The same bits as quantised floats: two and three to a chunk,
            // five floats apart, and straight into a contiguous array.
            PackedFloatVector floats;
            floats.m_NumItems = count;
            floats.m_BitSize = uint8_t(bitSize);
            floats.m_Start = -3.5f;
            floats.m_Range = 7.25f;
            floats.m_Data = ints.m_Data;
            const double step = 7.25 / double(bitSize == 32 ? 0xFFFFFFFFu : (1u << bitSize) - 1u);
            const auto expected = [&](uint32_t i) { return float(step * double(all[i]) + -3.5); };
            std::vector<float> contiguous(count);
            ASSERT_TRUE(floats.UnpackFloats(contiguous.data(), 1, sizeof(float)));
            std::vector<uint32_t> quantised(count);
            ASSERT_TRUE(floats.UnpackQuantised(quantised.data(), 0, count));
            for (uint32_t i = 0; i < count; ++i)
            {
                ASSERT_EQ(contiguous[i], expected(i)) << "item " << i;
                ASSERT_EQ(floats.Dequantise(quantised[i]), expected(i)) << "item " << i;
            }
            for (uint32_t perChunk : {2u, 3u})
            {
                const uint32_t chunks = (count - 1) / perChunk;
                if (chunks == 0)
                    continue;
                std::vector<float> strided(size_t(chunks) * 5, 42.0f);
                ASSERT_TRUE(floats.UnpackFloats(strided.data(), int(perChunk), 5 * sizeof(float), 1, int(chunks)));
                for (uint32_t c = 0; c < chunks; ++c)
                {
                    for (uint32_t k = 0; k < perChunk; ++k)
                        ASSERT_EQ(strided[c * 5 + k], expected(1 + c * perChunk + k))
                            << perChunk << " a chunk, chunk " << c;
                    for (uint32_t k = perChunk; k < 5; ++k) // the gap is left alone
                        ASSERT_EQ(strided[c * 5 + k], 42.0f) << perChunk << " a chunk, chunk " << c;
                }
            }
        }
    }
}

// Bytes that end exactly where an inaccessible page begins, so a form that
// reads one byte past its array stops the test instead of passing on what
// happened to lie there.
class GuardedBytes
{
public:
    explicit GuardedBytes(const dynamic_array<uint8_t>& bytes)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        m_Mapped = (bytes.size() + page - 1) / page * page + page;
        m_Base = static_cast<uint8_t*>(mmap(nullptr, m_Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (m_Base == MAP_FAILED)
        {
            m_Base = nullptr;
            return;
        }
        mprotect(m_Base + m_Mapped - page, page, PROT_NONE);
        m_Data = m_Base + m_Mapped - page - bytes.size();
        if (!bytes.empty())
            std::memcpy(m_Data, bytes.data(), bytes.size());
    }
    ~GuardedBytes()
    {
        if (m_Base != nullptr)
            munmap(m_Base, m_Mapped);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const uint8_t* data() const { return m_Data; }

private:
    uint8_t* m_Base = nullptr;
    uint8_t* m_Data = nullptr;
    size_t m_Mapped = 0;
};

// Every form the processor runs against the bit-by-bit read: each bit size
// 0-32, runs starting on and off byte and group boundaries, lengths around
// the groups of eight, and arrays ending right after the last item, where the
// wide form's 16-byte loads must give way to narrower reads.
TEST(PackedBitVector, EveryFormUnpacksAndScalesLikeTheBitByBitRead)
{
    std::vector<BitRunForm> forms = {BitRunForm::kPortable};
    if (HasBitRunForm(BitRunForm::kWide))
        forms.push_back(BitRunForm::kWide);
#if defined(__x86_64__)
    // The vectors use the widest form the processor has.
    EXPECT_EQ(ChosenBitRunForm(), __builtin_cpu_supports("avx2") ? BitRunForm::kWide : BitRunForm::kPortable);
#endif
    uint64_t seed = 0xD1B54A32D192ED03ull;
    const auto next = [&seed]
    {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (uint32_t bitSize = 0; bitSize <= 32; ++bitSize)
    {
        for (uint32_t count : {1u, 7u, 8u, 9u, 16u, 17u, 23u, 24u, 25u, 64u, 65u, 1031u})
        {
            for (uint32_t first : {0u, 1u, 5u, 8u})
            {
                const uint32_t total = first + count;
                dynamic_array<uint8_t> bytes(kMemTempAlloc);
                bytes.resize_uninitialized(size_t((uint64_t(total) * bitSize + 7) / 8));
                for (uint8_t& byte : bytes)
                    byte = uint8_t(next());
                const GuardedBytes guarded(bytes);
                ASSERT_NE(guarded.data(), nullptr);
                std::vector<uint32_t> expected(count);
                for (uint32_t i = 0; i < count; ++i)
                    expected[i] = ReferenceItem(bytes, bitSize, first + i);
                const double step = bitSize == 0 ? 2.5 : 2.5 / double(bitSize == 32 ? 0xFFFFFFFFu : (1u << bitSize) - 1u);
                for (BitRunForm form : forms)
                {
                    SCOPED_TRACE(testing::Message() << "form " << int(form) << ", " << bitSize << " bits, items "
                                                    << first << "+" << count);
                    std::vector<uint32_t> wide(count, 0xDEADBEEF);
                    UnpackBitRun(form, guarded.data(), bytes.size(), uint64_t(first) * bitSize, bitSize, count,
                                 wide.data());
                    ASSERT_EQ(wide, expected);
                    std::vector<uint16_t> narrow(count, 0xBEEF);
                    UnpackBitRun(form, guarded.data(), bytes.size(), uint64_t(first) * bitSize, bitSize, count,
                                 narrow.data());
                    for (uint32_t i = 0; i < count; ++i)
                        ASSERT_EQ(narrow[i], uint16_t(expected[i])) << "item " << i;
                    std::vector<float> scaled(count, 42.0f);
                    ScaleQuantisedItems(form, expected.data(), count, bitSize, step, -1.25, scaled.data());
                    for (uint32_t i = 0; i < count; ++i)
                        ASSERT_EQ(scaled[i], float(step * double(expected[i]) + -1.25)) << "item " << i;
                }
            }
        }
    }
}

// The runs asked for by their first item: beyond the items there are, or in
// an array its count and bit size do not fit, nothing is written.
TEST(PackedBitVector, RunsOutsideTheItemsAreRefused)
{
    PackedIntVector ints;
    const uint32_t values[] = {5, 1, 7, 3, 2};
    ints.PackInts(values, 5);
    uint32_t out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_TRUE(ints.UnpackInts(out, 3, 2));
    EXPECT_EQ(out[0], 3u);
    EXPECT_EQ(out[1], 2u);
    out[0] = out[1] = 9;
    EXPECT_FALSE(ints.UnpackInts(out, 3, 3));
    EXPECT_FALSE(ints.UnpackInts(out, 0xFFFFFFFFu, 2)); // the end does not wrap round
    ints.m_NumItems = 9;                                 // more than the bytes hold
    EXPECT_FALSE(ints.UnpackInts(out, 0, 1));
    EXPECT_EQ(out[0], 9u);

    PackedFloatVector floats;
    const float unit[] = {0.0f, 1.0f, 0.5f};
    floats.PackFloats(unit, 1, 4, 3, 8, false);
    uint32_t quantised[4] = {7, 7, 7, 7};
    EXPECT_FALSE(floats.UnpackQuantised(quantised, 2, 2));
    floats.m_BitSize = 33;
    EXPECT_FALSE(floats.UnpackQuantised(quantised, 0, 1));
    EXPECT_EQ(quantised[0], 7u);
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
