#include "Runtime/Core/Math/Half.h"

namespace Nuvra
{
void HalfConversionTables::Init(HalfConversionTables& tables)
{
    constexpr int kExponentBias = 127;
    for (int e = 0; e < 256; ++e)
    {
        const int exponent = e - kExponentBias;
        uint16_t base;
        uint8_t shift;
        if (exponent <= -25)
        {
            // Below half the smallest subnormal: zero.
            base = 0;
            shift = 24;
        }
        else if (exponent <= -15)
        {
            // Subnormal halves: the implicit bit shifts into the mantissa.
            base = static_cast<uint16_t>(0x400 >> (-exponent - 14));
            shift = static_cast<uint8_t>(-exponent - 1);
        }
        else if (exponent <= 15)
        {
            base = static_cast<uint16_t>((exponent + 15) << 10);
            shift = 13;
        }
        else if (exponent <= 127)
        {
            // Too large: infinity.
            base = 0x7C00;
            shift = 24;
        }
        else
        {
            // Infinity and NaN keep their upper mantissa bits.
            base = 0x7C00;
            shift = 13;
        }
        tables.m_Base[e] = base;
        tables.m_Shift[e] = shift;
    }
    tables.m_Initialised = 1;
}
} // namespace Nuvra
