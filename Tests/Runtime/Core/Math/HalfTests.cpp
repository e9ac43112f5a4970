#include "Runtime/Core/Math/Half.h"

#include <gtest/gtest.h>

#include <cpuid.h>
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Nuvra;

namespace
{
float FromBits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

uint32_t ToBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

bool IsHalfNaN(uint16_t h)
{
    return (h & 0x7C00) == 0x7C00 && (h & 0x03FF) != 0;
}

// The processor's own conversion, truncating toward zero like the tables.
__attribute__((target("f16c"))) uint16_t HardwareFloatToHalfTruncated(float value)
{
    return static_cast<uint16_t>(_cvtss_sh(value, _MM_FROUND_TO_ZERO));
}

// The conversion instructions need the processor's F16C bit and an operating
// system that saves the vector registers they use (OSXSAVE, then XCR0's SSE
// and AVX state bits).
bool HasF16C()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    if ((ecx & bit_F16C) == 0 || (ecx & bit_OSXSAVE) == 0)
        return false;
    unsigned int xcr0Low = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    return (xcr0Low & 0x6) == 0x6;
}

constexpr float kLargestHalf = 65504.0f;
} // namespace

TEST(HalfConversion, TablesFollowTheExponentRanges)
{
    HalfConversionTables tables = {};
    HalfConversionTables::Init(tables);
    EXPECT_EQ(1, tables.m_Initialised);
    // e = 127 + E.
    EXPECT_EQ(0, tables.m_Base[127 - 25]);
    EXPECT_EQ(24, tables.m_Shift[127 - 25]);
    EXPECT_EQ(0x001, tables.m_Base[127 - 24]);
    EXPECT_EQ(23, tables.m_Shift[127 - 24]);
    EXPECT_EQ(0x200, tables.m_Base[127 - 15]);
    EXPECT_EQ(14, tables.m_Shift[127 - 15]);
    EXPECT_EQ(0x0400, tables.m_Base[127 - 14]);
    EXPECT_EQ(13, tables.m_Shift[127 - 14]);
    EXPECT_EQ(0x7800, tables.m_Base[127 + 15]);
    EXPECT_EQ(0x7C00, tables.m_Base[127 + 16]);
    EXPECT_EQ(24, tables.m_Shift[127 + 16]);
    EXPECT_EQ(0x7C00, tables.m_Base[255]);
    EXPECT_EQ(13, tables.m_Shift[255]);
}

TEST(HalfConversion, ConvertsByTruncation)
{
    struct Case
    {
        float value;
        uint16_t expected;
    };
    const Case cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {kLargestHalf, 0x7BFF},
        {65535.0f, 0x7BFF}, // still exponent 15: truncated, not infinity
        {65536.0f, 0x7C00}, // exponent 16: infinity
        {-1e10f, 0xFC00},
        {1.0f + 1.0f / 1024.0f, 0x3C01},
        {FromBits(ToBits(1.0f + 1.0f / 1024.0f) - 1), 0x3C00}, // would round up to 0x3C01
        {std::ldexp(1.0f, -14), 0x0400},                       // smallest normal
        {std::ldexp(1.0f, -15), 0x0200},                       // subnormals
        {std::ldexp(1.0f, -24), 0x0001},
        {1e-7f, 0x0001},                 // 1.68 units of 2^-24, truncated
        {std::ldexp(1.9f, -25), 0x0000}, // below the smallest subnormal
        {std::numeric_limits<float>::denorm_min(), 0x0000},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
    };
    FloatToHalfConverter converter;
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, converter.Convert(c.value)) << std::hexfloat << c.value;
}

// Regression: a NaN whose upper ten mantissa bits are zero used to come out
// as infinity.
TEST(HalfConversion, EveryNaNStaysNaN)
{
    FloatToHalfConverter converter;
    const uint32_t nanBits[] = {0x7F800001, 0x7F801FFF, 0xFF800001, 0x7FC00000, 0x7F802000, 0xFFFFFFFF};
    for (uint32_t bits : nanBits)
    {
        const uint16_t h = converter.Convert(FromBits(bits));
        EXPECT_TRUE(IsHalfNaN(h)) << std::hex << bits << " -> " << h;
        EXPECT_EQ((bits >> 16) & 0x8000, h & 0x8000u);
    }
    // Upper mantissa bits that survive are kept.
    EXPECT_EQ(0x7E01, converter.Convert(FromBits(0x7F802000)));
}

TEST(HalfConversion, AgreesWithTheProcessorUpToTheLargestHalf)
{
    if (!HasF16C())
        GTEST_SKIP() << "no F16C instructions on this processor";

    FloatToHalfConverter converter;
    // A stride through every float bit pattern, both signs, every exponent.
    constexpr uint32_t kStride = 4099;
    int compared = 0;
    for (uint64_t pattern = 0; pattern <= 0xFFFFFFFFull; pattern += kStride)
    {
        const uint32_t bits = static_cast<uint32_t>(pattern);
        const float value = FromBits(bits);
        const uint16_t table = converter.Convert(value);
        const uint16_t hardware = HardwareFloatToHalfTruncated(value);
        if (std::isnan(value) || std::fabs(value) <= kLargestHalf)
        {
            ASSERT_EQ(hardware, table) << std::hex << "float bits " << bits;
            ++compared;
        }
        else if (std::fabs(value) >= 65536.0f)
        {
            // Truncating hardware saturates at the largest finite half; the
            // tables give infinity.
            ASSERT_EQ(0x7BFF, hardware & 0x7FFF);
            ASSERT_EQ(0x7C00, table & 0x7FFF);
        }
    }
    EXPECT_GT(compared, 400000);

    // Every subnormal half and its neighbourhood, densely.
    for (uint32_t bits = ToBits(std::ldexp(1.0f, -26)); bits <= ToBits(std::ldexp(1.0f, -13)); bits += 37)
        ASSERT_EQ(HardwareFloatToHalfTruncated(FromBits(bits)), converter.Convert(FromBits(bits)))
            << std::hex << bits;
}
