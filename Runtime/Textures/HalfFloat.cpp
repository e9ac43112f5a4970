#include "Runtime/Textures/HalfFloat.h"

#include <cstring>

namespace Nuvra
{
namespace
{
struct HalfTables
{
    float m_HalfToFloat[65536];
    // Half exponent bases indexed by the float's sign and biased exponent;
    // 0 marks the exponents that take the slow path.
    uint16_t m_ExponentBase[512];

    HalfTables()
    {
        for (uint32_t h = 0; h < 65536; ++h)
            m_HalfToFloat[h] = Decode(static_cast<uint16_t>(h));
        for (uint32_t i = 0; i < 512; ++i)
        {
            const uint32_t e = i & 0xFF;
            uint16_t base = 0;
            if (e >= 113 && e <= 141)
                base = static_cast<uint16_t>(((e - 112) << 10) | ((i & 0x100) ? 0x8000 : 0));
            m_ExponentBase[i] = base;
        }
    }

    static float Decode(uint16_t half)
    {
        const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
        const uint32_t exponent = (half >> 10) & 0x1F;
        uint32_t mantissa = half & 0x3FF;
        uint32_t bits;
        if (exponent == 0)
        {
            if (mantissa == 0)
                bits = sign;
            else
            {
                // A subnormal half is a normal float: shift the mantissa up
                // until its leading one becomes the hidden bit.
                int32_t e = 113;
                while ((mantissa & 0x400) == 0)
                {
                    mantissa <<= 1;
                    --e;
                }
                bits = sign | (static_cast<uint32_t>(e) << 23) | ((mantissa & 0x3FF) << 13);
            }
        }
        else if (exponent == 31)
            bits = sign | 0x7F800000 | (mantissa << 13);
        else
            bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

const HalfTables& GetHalfTables()
{
    // Built on first use; a function-local static is initialised exactly once
    // even when several threads convert at the same time.
    static const HalfTables* const tables = new HalfTables();
    return *tables;
}
} // namespace

const float* GetHalfToFloatTable()
{
    return GetHalfTables().m_HalfToFloat;
}

const uint16_t* GetFloatExponentTable()
{
    return GetHalfTables().m_ExponentBase;
}

uint16_t FloatToHalf(float value)
{
    if (value == 0.0f)
        return 0;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint16_t base = GetHalfTables().m_ExponentBase[bits >> 23];
    // The rounding carry may step into the exponent, which is the right
    // result up to the largest finite half.
    if (base != 0)
        return static_cast<uint16_t>(base + (((bits & 0x7FFFFF) + 0x1000) >> 13));
    return FloatBitsToHalf(bits);
}

uint16_t FloatBitsToHalf(uint32_t bits)
{
    const uint32_t sign = (bits >> 16) & 0x8000;
    const uint32_t e = (bits >> 23) & 0xFF;
    uint32_t mantissa = bits & 0x7FFFFF;
    if (e <= 112)
    {
        // Subnormal or zero: below 2^-25 nothing is left to round up.
        if (e < 102)
            return static_cast<uint16_t>(sign);
        uint32_t shifted = (mantissa | 0x800000) >> (113 - e);
        if (shifted & 0x1000)
            shifted += 0x2000;
        return static_cast<uint16_t>(sign | (shifted >> 13));
    }
    if (e == 255)
    {
        if (mantissa == 0)
            return static_cast<uint16_t>(sign | 0x7C00);
        uint32_t payload = mantissa >> 13;
        // A NaN whose top ten mantissa bits are zero keeps the quiet bit so
        // it stays a NaN rather than turning into infinity.
        if (payload == 0)
            payload = 0x200;
        return static_cast<uint16_t>(sign | 0x7C00 | payload);
    }
    uint32_t halfExponent = e - 112;
    if (mantissa & 0x1000)
    {
        mantissa += 0x2000;
        if (mantissa & 0x800000)
        {
            mantissa = 0;
            ++halfExponent;
        }
    }
    if (halfExponent >= 31)
        return static_cast<uint16_t>(sign | 0x7C00);
    return static_cast<uint16_t>(sign | (halfExponent << 10) | (mantissa >> 13));
}
} // namespace Nuvra
