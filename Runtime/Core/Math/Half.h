#pragma once
// Float to half-float (IEEE binary16) conversion through two 256-entry tables
// indexed by the float's exponent byte. The mantissa is truncated, not
// rounded; values from 65536 up become infinity; NaNs stay NaN.
//
//   FloatToHalfConverter converter;             // owned by the caller
//   uint16_t h = converter.Convert(1.0f);       // 0x3C00

#include <cstdint>
#include <cstring>

namespace Nuvra
{
struct HalfConversionTables
{
    uint16_t m_Base[256];  // sign-less half bits for the exponent
    uint8_t m_Shift[256];  // right shift of the 23-bit mantissa
    uint8_t m_Initialised; // 1 once Init has run

    static void Init(HalfConversionTables& tables);
};

class FloatToHalfConverter
{
public:
    // The tables are filled on the first conversion. One converter belongs to
    // one thread at a time.
    uint16_t Convert(float value)
    {
        if (m_Tables.m_Initialised == 0)
            HalfConversionTables::Init(m_Tables);
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        const uint32_t exponent = (bits >> 23) & 0xFF;
        uint32_t half = m_Tables.m_Base[exponent] | ((bits >> 16) & 0x8000) |
                        ((bits & 0x7FFFFF) >> m_Tables.m_Shift[exponent]);
        // A NaN whose upper ten mantissa bits are all zero would come out as
        // infinity; the quiet bit keeps every NaN a NaN.
        if ((bits & 0x7FFFFFFF) > kFloatInfinityBits)
            half |= kHalfQuietNaNBit;
        return static_cast<uint16_t>(half);
    }

private:
    static constexpr uint32_t kFloatInfinityBits = 0x7F800000;
    static constexpr uint32_t kHalfQuietNaNBit = 0x0200;

    HalfConversionTables m_Tables = {};
};
} // namespace Nuvra
